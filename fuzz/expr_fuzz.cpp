// libFuzzer target of the linear-text reader, Simplify and the writers together: each input is
// read as an expression ("x^2+2*x*y"), written with the notebook's Text writer, simplified, and
// the result printed back and written again. Simplify runs with a budget of polls, so that a
// slow input ends with the interrupt 594 rather than a timeout; an input may end with a NUL
// byte and a poll number, which raises the interrupt at that poll instead, so interruptions at
// every point of a computation are explored. After each input every record must be back in the
// pool: a leak aborts, as does a crash, a hang or a stopped program. Failures raised by the
// engine and text the reader refuses are the expected outcomes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "algebra/integral.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/dup_dispose.h"
#include "core/objects.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "derive/engine_startup.h"
#include "exprtext/expr_text.h"
#include "fuzz/fuzz_host.h"

namespace {

// Polls a simplification may take before it is interrupted: enough for what the short
// expressions of a fuzz input need, few enough that a run stays well under a second.
constexpr uint32_t kPollBudget = 200000;

bool Prepare() {
  static zv::fuzz::FuzzHost host;
  zv::SetHost(&host);
  if (!zv::StartEngine(false)) std::abort();
  zv::SetAutoSimplify(true);
  return true;
}

// The Text writer's output of expr, dropped: only its not failing wrongly matters here.
void WriteText(zv::ObjHandle expr) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  zv::RunGuarded([&] { zv::WriteObjText(buffer, expr, {}); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Prepare();
  (void)ready;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view text = input.substr(0, input.find('\0'));
  uint32_t failAt = kPollBudget;
  if (text.size() + 2 < input.size()) {
    failAt = 1 + (static_cast<uint32_t>(data[text.size() + 1]) |
                  static_cast<uint32_t>(data[text.size() + 2]) << 8);
  }
  uint32_t liveAtStart = zv::GetObjPoolStats().liveHandles;

  zv::ObjHandle expr = zv::kNoObj;
  try {
    expr = zv::test::Parse(text);
  } catch (const zv::test::ParseError&) {
  }
  if (expr) {
    WriteText(expr);
    (void)zv::test::Print(expr);
    zv::PollState& poll = zv::Poll();
    poll.suppressed = false;
    poll.count = 0;
    poll.failAfterPolls = failAt;
    int failure = zv::RunGuarded([&] { expr = zv::AutoSimplify(expr); });
    poll = zv::PollState{};
    if (failure == 0) {
      WriteText(expr);
      (void)zv::test::Print(expr);
      zv::DisposeObj(expr);
    }
  }
  zv::test::ResetTestNames();
  // The copy kept of the last integrand refused (so that its alert is not repeated) is the
  // engine's, not a leak: dropped with the other leftovers of a computation.
  zv::ForgetRefusedIntegrand();
  zv::ClearAlertObj();
  zv::ClearFailing();
  uint32_t live = zv::GetObjPoolStats().liveHandles;
  if (live != liveAtStart) {
    std::fprintf(stderr, "records leaked: %u before, %u after\n", liveAtStart, live);
    std::abort();
  }
  return 0;
}
