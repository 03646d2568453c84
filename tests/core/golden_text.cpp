/*
 * Compares text with a stored fixture, or rewrites the fixture when the environment asks for it.
 * Equality is decided on the whole byte strings; only after a mismatch are both sides cut into
 * lines and made printable for the failure message. Files are opened in binary mode so that no
 * line end is translated.
 */
#include "tests/core/golden_text.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace zv::test {
namespace {

std::string FixturePath(const std::string& name) { return ZV_FIXTURES_DIR "/" + name; }

std::vector<std::string> Lines(const std::string& bytes) {
  // Starting with one empty line means text that ends in a line feed gets an empty last line.
  std::vector<std::string> lines(1);
  for (char c : bytes) {
    lines.back() += c;
    if (c == '\n') lines.emplace_back();
  }
  return lines;
}

std::string Visible(const std::string& line) {
  std::string text;
  // Read as unsigned, so a high byte prints as \xFF and not as a sign-extended value.
  for (unsigned char c : line) {
    if (c == '\r') text += "\\r";
    else if (c == '\n') text += "\\n";
    else if (c < ' ' || c >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual) {
  std::string path = FixturePath(name);
  const char* update = std::getenv("ZV_UPDATE_GOLDEN");
  if (update && update[0] == '1') {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return ::testing::AssertionFailure() << "missing golden file " << path;
  std::stringstream contents;
  contents << file.rdbuf();
  std::string expected = contents.str();
  if (expected == actual) return ::testing::AssertionSuccess();

  std::vector<std::string> want = Lines(expected), got = Lines(actual);
  auto failure = ::testing::AssertionFailure();
  failure << name << " differs (expected " << expected.size() << " bytes, written "
          << actual.size() << "):\n";
  int shown = 0;
  // Lines are paired by number, so one inserted line can make those after it differ too; the limit
  // of 8 counts reported differences.
  for (size_t i = 0; i < std::max(want.size(), got.size()) && shown < 8; ++i) {
    std::string a = i < want.size() ? want[i] : "", b = i < got.size() ? got[i] : "";
    if (a == b) continue;
    failure << "  line " << i + 1 << "\n    expected: " << Visible(a) << "\n    written:  "
            << Visible(b) << "\n";
    ++shown;
  }
  return failure;
}

}  // namespace zv::test
