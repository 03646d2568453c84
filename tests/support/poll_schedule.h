// The polls a fault-injection loop interrupts. Running an operation once per poll costs the
// square of its poll count, so by default a loop stops at every poll up to kEveryPollUpTo and,
// beyond it, at a sample drawn from a fixed seed whose density falls as the polls grow: about
// kSamplesPerDoubling samples between n and 2n, the gaps random so that no stride lines up with
// a loop inside the operation. A leak that stays open across a stretch of polls wider than the
// local gap (n / kSamplesPerDoubling on average) is always found; a narrower one with a
// probability of its width over the gap.
//
// ZV_EXHAUSTIVE_FAULTS=1 (set by `make test-all`) stops at every poll; ZV_FAULT_SEED=<number>
// draws another sample.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>

namespace zv::test {

class PollSchedule {
 public:
  static constexpr uint32_t kEveryPollUpTo = 96;
  static constexpr uint32_t kSamplesPerDoubling = 48;

  PollSchedule()
      : exhaustive_(EnvironmentNumber("ZV_EXHAUSTIVE_FAULTS", 0) != 0),
        random_(static_cast<uint32_t>(EnvironmentNumber("ZV_FAULT_SEED", 20261216))) {}

  // The first poll to interrupt.
  static constexpr uint32_t First() { return 1; }

  // The poll after n to interrupt.
  uint32_t Next(uint32_t n) {
    if (exhaustive_ || n < kEveryPollUpTo) return n + 1;
    const uint32_t meanGap = n / kSamplesPerDoubling;  // at least 2 past kEveryPollUpTo
    return n + 1 + static_cast<uint32_t>(random_() % (2 * meanGap - 1));
  }

  bool Exhaustive() const { return exhaustive_; }

 private:
  static unsigned long EnvironmentNumber(const char* name, unsigned long otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : otherwise;
  }

  bool exhaustive_;
  std::minstd_rand random_;
};

}  // namespace zv::test
