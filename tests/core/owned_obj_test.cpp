// The scope owner: it frees what it holds quietly, so neither reset nor the end of its scope
// raises, even with the interrupt due at the next poll; a released record is the caller's.
#include "core/owned_obj.h"

#include <utility>

#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using OwnedObjTest = test::ObjectTest;

uint32_t Live() { return GetObjPoolStats().liveHandles; }

// +(a, +(b, c, d), e): freeing it reaches the polls of a record with several children.
ObjHandle Tree() {
  ObjHandle inner = NewSum3(NewName("b"), NewName("c"), NewName("d"));
  return NewSum3(NewName("a"), inner, NewName("e"));
}

TEST_F(OwnedObjTest, ResetAndTheScopeEndFreeWithoutPolling) {
  uint32_t live = Live();
  PollState& poll = Poll();
  bool suppressed = std::exchange(poll.suppressed, false);
  poll.failAfterPolls = 1;  // the next poll raises 594
  ObjHandle kept = kNoObj;
  {
    OwnedObj owner(Tree());
    EXPECT_NO_THROW(owner.reset(Tree()));
    OwnedObj other(Tree());
    EXPECT_NO_THROW(other = std::move(owner));  // frees other's tree, takes owner's
    EXPECT_FALSE(owner);
    OwnedObj released(Tree());
    kept = released.release();
    EXPECT_NO_THROW(released.reset());
  }
  EXPECT_EQ(poll.failAfterPolls, 1u) << "a free polled";
  poll.failAfterPolls = 0;
  poll.suppressed = suppressed;
  EXPECT_EQ(test::Describe(kept), "+('a,+('b,'c,'d),'e)");
  DisposeObj(kept);
  EXPECT_EQ(Live(), live);
}

TEST_F(OwnedObjTest, ResettingToTheRecordHeldKeepsIt) {
  uint32_t live = Live();
  OwnedObj owner(Tree());
  owner.reset(owner.get());
  EXPECT_EQ(test::Describe(owner.get()), "+('a,+('b,'c,'d),'e)");
  owner.reset();
  EXPECT_EQ(Live(), live);
}

}  // namespace
}  // namespace zv
