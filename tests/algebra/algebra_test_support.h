// Shared fixture of the algebra tests: a scripted host, expressions from linear text, and a
// check that every test frees each record it made.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "algebra/integral.h"
#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/objects.h"
#include "derive/engine_startup.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"
#include "tests/support/fault_injection.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

// Milliseconds the scripted clock moves on so that a busy stretch has lasted long enough for the
// interrupt poll to look at the keys.
constexpr uint32_t kLongAgo = 1000000;

// A table row of the suites: an expression in linear text and the text it must give.
struct TextCase {
  const char* input;
  const char* expected;
};

class AlgebraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEngine(false));
    SetAutoSimplify(true);
    gAutoCasingOn = 0;  // a test before may have left it on; integrals then add constants
    liveAtStart_ = GetObjPoolStats().liveHandles;
  }
  void TearDown() override {
    // The integral table and its working copies are kept for the run; a test's end frees them.
    FreeIntegralTables();
    ForgetRefusedIntegrand();
    ResetTestNames();
    ClearAlertObj();  // the fault expression's copy
    EXPECT_EQ(GetObjPoolStats().liveHandles, liveAtStart_) << "records leaked";
    ClearFailing();
    StopEngine();
  }

  // The step on the parsed text, printed; "fail <id>" when it raised.
  std::string Run(const std::string& text, ObjHandle (*step)(ObjHandle)) {
    ObjHandle e = Parse(text);
    std::string printed;
    int id = RunGuarded([&] {
      e = step(e);
      printed = Print(e);
      DisposeObj(e);
    });
    return id == 0 ? printed : "fail " + std::to_string(id);
  }
  // The text simplified by AutoSimplify (or one pass), printed; "fail <id>" when it raised.
  std::string Simplify(const std::string& text) { return Run(text, AutoSimplify); }
  std::string SimplifyOnce(const std::string& text) { return Run(text, SimpOne); }

  ScriptedHost host;

 private:
  uint32_t liveAtStart_ = 0;
};

// An operation on an expression, the input it runs on, and a name for the test's output.
struct FaultCase {
  const char* name;
  ObjHandle (*operation)(ObjHandle);
  const char* input;
};

inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name << " " << c.input; }

// The printed result of operation on a fresh parse of input, or "fail <id>". The copy an alert
// keeps of its expression is dropped, so that only the operation's records count.
inline std::string PrintedOutcome(ObjHandle (*operation)(ObjHandle), const char* input) {
  ObjHandle e = Parse(input);
  std::string printed;
  int id = RunGuarded([&] {
    e = operation(e);
    printed = Print(e);
    DisposeObj(e);
  });
  ClearAlertObj();
  return id == 0 ? printed : "fail " + std::to_string(id);
}

// Runs operation on input with the interrupt raised at every poll it reaches in turn: each run
// ends with 594 or the uninterrupted result and leaves the record pool as it found it, and a run
// afterwards gives the uninterrupted result again.
inline void ExpectInterruptsLeaveThePool(ObjHandle (*operation)(ObjHandle), const char* input) {
  std::string expected = PrintedOutcome(operation, input);  // declares the input's names first
  uint32_t before = LiveRecords();
  std::string outcome;
  uint32_t runs = InjectInterrupts([&] { outcome = PrintedOutcome(operation, input); },
                                   [&](InjectionRun run) {
                                     EXPECT_TRUE(outcome == expected || outcome == "fail 594")
                                         << outcome << " at poll " << run.poll;
                                     EXPECT_EQ(LiveRecords(), before) << "interrupted at poll " << run.poll;
                                     return LiveRecords() == before;
                                   });
  EXPECT_GT(runs, 0u);
  EXPECT_EQ(PrintedOutcome(operation, input), expected);
}

}  // namespace zv::test
