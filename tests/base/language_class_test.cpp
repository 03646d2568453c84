#include "base/language_class.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(LanguageClassTest, TheFirstTwoLettersOfTheCodeChooseTheClass) {
  struct Case {
    const char* code;
    char expected;
  } cases[] = {
      {"gbl", 'r'}, {"en", 'r'}, {"ms", 'r'}, {"fr", 'w'}, {"de", 'w'}, {"qb", 'w'},
      {"ja", 'j'},  {"jp", 'w'}, {"ko", 'a'}, {"zh", 'a'}, {"ru", 'x'}, {"sl", 'x'},
      {"zz", 'w'},  {"g", 'w'},  {"", 'w'},   {nullptr, 'w'},
      {"ne", 'w'},  // pairs are matched whole, never across two pairs ("en" + "gb")
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageClassOfCode(c.code), c.expected) << (c.code ? c.code : "null");
  EXPECT_EQ(GetLanguageClass(), 'r');  // the program's own code is "gbl"
}

}  // namespace
}  // namespace zv
