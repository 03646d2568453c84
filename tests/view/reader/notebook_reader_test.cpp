#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/view/reader/reader_fixture.h"

namespace zv::test {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ZV_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ReaderTest, GoldenNotebooksAreFixedPoints) {
  for (const char* name : {"notebook_assumptions.zvn", "notebook_default.zvn"}) {
    std::string text = Fixture(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(RoundTrip(text), text) << name;
  }
}

// The header of a new notebook's file: everything before its end record.
std::string Header() {
  std::string text = Fixture("notebook_default.zvn");
  return text.substr(0, text.rfind("~e"));
}

std::string Notebook(const std::string& body) { return Header() + body + "~e\r\n"; }

TEST_F(ReaderTest, PropositionRecordsAreFixedPoints) {
  std::string text = Notebook(Fixture("text_propositions.txt"));
  EXPECT_EQ(RoundTrip(text), text);
}

}  // namespace
}  // namespace zv::test
