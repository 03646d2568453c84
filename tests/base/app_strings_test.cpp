/*
 * Checks the string table and the cache in front of it. LoadAppString hands out pointers, so equal
 * pointers show that an entry stayed in place, and an unchanged StringTableReads count shows that
 * the cache answered. Each test starts with a fresh cache and frees it afterwards.
 */
#include "base/app_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/alerts.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

class AppStringsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitStringCache(); }
  void TearDown() override { FreeStringCache(); }
};

TEST_F(AppStringsTest, KnownIds) {
  struct Case {
    int id;
    const char* text;
  } cases[] = {{2, "Information"},
               {583, "Zorvanta"},
               {594, "Canceled by User Interrupt"},
               {604, "Runaway recursion - out of stack space"},
               {615, "Sorry, that feature is unimplemented in this version."}};
  for (auto c : cases) {
    const char* text = LoadAppString(c.id);
    ASSERT_NE(text, nullptr) << c.id;
    EXPECT_STREQ(text, c.text);
  }
}

TEST_F(AppStringsTest, TableIsSortedWithOneTextPerId) {
  auto all = AllStringResources();
  // Strict less-than covers both claims: two entries with id 583 would fail just as a descending
  // pair would.
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].id, all[i].id);
}

TEST_F(AppStringsTest, SecondRequestComesFromTheCache) {
  const char* first = LoadAppString(594);
  int reads = StringTableReads();
  EXPECT_EQ(LoadAppString(594), first);
  EXPECT_EQ(StringTableReads(), reads);
}

// A null result is remembered as well, so asking again for an absent id costs no second table
// read.
TEST_F(AppStringsTest, MissIsCachedToo) {
  EXPECT_EQ(LoadAppString(64999), nullptr);
  int reads = StringTableReads();
  EXPECT_EQ(LoadAppString(64999), nullptr);
  EXPECT_EQ(StringTableReads(), reads);
}

TEST_F(AppStringsTest, FullCacheFallsBackToOneOffLoadsAndKeepsEarlierEntries) {
  const char* early = LoadAppString(583);
  // Fill the text area with every entry until a load no longer lands in the cache block.
  const char* alertBuffer = LoadAlertText(kStrAppName);
  const char* oneOff = nullptr;
  int oneOffId = 0;
  for (const auto& entry : AllStringResources()) {
    const char* text = LoadAppString(entry.id);
    if (text == alertBuffer) {  // the shared alert buffer: not cached
      oneOff = text;
      oneOffId = entry.id;
      break;
    }
  }
  if (oneOff == nullptr) GTEST_SKIP() << "string table too small to fill the cache";
  // Sampled after the filling loop, so the increase below comes from the repeated request alone.
  int reads = StringTableReads();
  EXPECT_NE(LoadAppString(oneOffId), nullptr);
  EXPECT_GT(StringTableReads(), reads);  // not cached: read again
  EXPECT_EQ(LoadAppString(583), early);
  EXPECT_STREQ(early, "Zorvanta");
}

}  // namespace
}  // namespace zv
