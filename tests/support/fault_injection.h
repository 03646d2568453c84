// Fault injection in the way SQLite tests faults: an operation runs again and again with the
// interrupt raised at its first poll, then its second, and so on until a run completes (every
// poll, or a sample of the later ones: see PollSchedule); after every run the test checks that
// nothing leaked and the data it worked on is intact.
#pragma once

#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/objects.h"
#include "tests/support/poll_schedule.h"

namespace zv::test {

struct InjectionRun {
  uint32_t poll;  // the poll that raised, counted from 1
  int failure;    // the id the run failed with, 0 when it completed
};

// Runs op (under its own error frame) with 594 raised at the polls PollSchedule gives, from the
// first, until a run reaches no further poll; check(run) follows every run and returns false to
// stop early. Returns the number of runs that were interrupted. Polls are live during the runs and
// as they were afterwards.
template <class Op, class Check>
uint32_t InjectInterrupts(Op&& op, Check&& check) {
  PollState& poll = Poll();
  bool suppressed = poll.suppressed;
  poll.suppressed = false;
  uint32_t interrupted = 0;
  PollSchedule schedule;
  for (uint32_t n = schedule.First();; n = schedule.Next(n)) {
    poll.count = 0;
    poll.failAfterPolls = n;
    int failure = RunGuarded(op);
    bool reached = poll.failAfterPolls == 0;
    poll.failAfterPolls = 0;
    if (!check(InjectionRun{n, failure}) || !reached) break;
    ++interrupted;
  }
  poll.suppressed = suppressed;
  return interrupted;
}

// The records in use in the pool.
inline uint32_t LiveRecords() { return GetObjPoolStats().liveHandles; }

// Whether every record under root is live and names its parent and slot rightly.
inline bool TreeIntact(ObjHandle root) {
  std::vector<ObjHandle> pending{root};
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    if (!IsLiveHandle(obj)) return false;
    for (int i = FirstChildIndex(obj), count = ChildCount(obj); i < count; ++i) {
      ObjHandle child = ChildAt(obj, i);
      if (!child) continue;
      if (!IsLiveHandle(child) || ParentOf(child) != obj || Hdr(child).indexInParent != i)
        return false;
      pending.push_back(child);
    }
  }
  return true;
}

}  // namespace zv::test
