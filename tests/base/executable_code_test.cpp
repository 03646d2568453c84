#include "base/executable_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace zv {
namespace {

// Code that gives its argument plus one: the pages run, and a moved holder runs the same code.
TEST(ExecutableCode, RunsWhatItHoldsAndMovesItsPages) {
#if defined(__x86_64__)
  const std::vector<uint8_t> addOne = {0x8D, 0x47, 0x01, 0xC3};  // lea eax, [rdi + 1]; ret
  ExecutableCode code(addOne);
  ASSERT_NE(code.entry(), nullptr);
  using Entry = int (*)(int);
  EXPECT_EQ(reinterpret_cast<Entry>(const_cast<void*>(code.entry()))(41), 42);
  const void* entry = code.entry();
  ExecutableCode moved(std::move(code));
  EXPECT_EQ(code.entry(), nullptr);
  EXPECT_EQ(moved.entry(), entry);
  EXPECT_EQ(reinterpret_cast<Entry>(const_cast<void*>(moved.entry()))(-1), 0);
  moved = ExecutableCode(addOne);
  EXPECT_NE(moved.entry(), nullptr);
#endif
  EXPECT_EQ(ExecutableCode(std::vector<uint8_t>{}).entry(), nullptr);
}

}  // namespace
}  // namespace zv
