// Trees a million levels deep: copied, walked, scanned and freed without deepening the C++
// stack; the writer stops at its depth bound with 604.
#include <algorithm>

#include "base/errors.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/notebook_writer.h"
#include "core/numbers.h"
#include "core/text_output.h"
#include "tests/core/notebook_test_support.h"
#include "tests/core/text_test_support.h"

namespace zv::test {
namespace {

constexpr int kDeep = 1000000;

using DeepTreeTest = NotebookTest;

// 3!!!...! with `depth` operators.
ObjHandle FactorialChain(int depth) {
  // Built from the inside out without recursion. The integer is a node too, so depth operators
  // give depth + 1 nodes: 2 gives (3!)! with three.
  ObjHandle e = NewInt(3);
  for (int i = 0; i < depth; ++i) e = NewUnary('!', e);
  return e;
}

TEST_F(DeepTreeTest, AMillionLevelChainCopiesWalksScansAndFrees) {
  {
    ObjHandle chain = FactorialChain(kDeep);
    ObjHandle copy = DupObj(chain);
    int nodes = 0, depth = 0, deepest = 0;
    WalkTree(
        copy,
        [&](ObjHandle) {
          // In a chain without branches the node count and the greatest depth agree, both 1000001.
          // The depth is right only if the leaving callback runs after the children and not
          // straight after entry.
          ++nodes;
          deepest = std::max(deepest, ++depth);
        },
        [&](ObjHandle) { --depth; });
    EXPECT_EQ(nodes, kDeep + 1);
    EXPECT_EQ(deepest, kDeep + 1);
    EXPECT_FALSE(ScanFormatFeatures(copy));
    DisposeObj(copy);
    DisposeObj(chain);
  }
}

TEST_F(DeepTreeTest, TheWriterStopsAtItsDepthBoundWith604) {
  // With the integer counted, kMaxTextDepth operators are one level too many, while one operator
  // fewer makes exactly kMaxTextDepth levels and is written.
  for (int depth : {kDeep, kMaxTextDepth}) {
    ObjHandle chain = FactorialChain(depth);
    EXPECT_EQ(RunGuarded([&] { TextOf(chain); }), kErrRunawayRecursion);
    // A failed write leaves the chain with its caller.
    DisposeObj(chain);
  }
  ObjHandle deepest = FactorialChain(kMaxTextDepth - 1);
  EXPECT_EQ(RunGuarded([&] { TextOf(deepest); }), 0);
  DisposeObj(deepest);
}

}  // namespace
}  // namespace zv::test
