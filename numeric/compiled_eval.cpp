#include "numeric/compiled_eval.h"

#include <algorithm>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "numeric/calc.h"
#include "numeric/compiled_translate.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The room a value-stack entry of an integer or real scalar takes, with a margin.
constexpr size_t kEntryRoom = 24;
// A run of points polls the interrupt once per this many points.
constexpr size_t kPointsPerPoll = 256;
// After this many points left to Calc, a program that leaves more than a quarter of its points to
// Calc is given up: each of them costs a run of the program besides.
constexpr uint64_t kFallbacksBeforeReview = 32;

class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

CompiledExpr::CompiledExpr(ObjHandle expr) : expr_(expr) { Translate(); }

void CompiledExpr::Translate() {
  usable_ = TranslateToProgram(expr_, program_);
  const CompiledProgram& p = program_;
  plainReal_ = usable_ && p.realOnly && p.callOuts.empty() && p.definitions.empty() &&
               p.realContingencies.empty();
  depthRoom_ = kMaxCalcDepth - p.maxDepth - 2;
  stackRoom_ = static_cast<size_t>(p.stackEntries) * kEntryRoom + 16;
}

// The names, their entries and declarations may all have changed with the tables.
bool CompiledExpr::TranslateAgain() {
  program_ = CompiledProgram{};
  Translate();
  return usable_;
}

// Inline: a point's whole cost is a few checks and the program.
[[gnu::always_inline]] inline bool CompiledExpr::ReadyToRun() {
  if (!usable_ || running_) return false;
  const CompiledProgram& p = program_;
  // The tree walk would fail where the program does not: names need definitions allowed, and
  // its nesting and its entries on the value stack need room.
  if (CalcDepth() >= depthRoom_ || SaveStackPointer() <= stackRoom_) return false;
  if (p.readsNames && CalcMode() != kCalcWithDefinitions) return false;
  if (!(p.stamp == KnowledgeStamp::Now())) return TranslateAgain();
  return p.definitions.empty() || CompiledDefinitionsHold(p) || TranslateAgain();
}

[[gnu::always_inline]] inline bool CompiledExpr::Run(double& value, bool& isInt) {
  if (!ReadyToRun()) return false;
  CompiledProgram& p = program_;
  bool done;
  if (p.callOuts.empty()) {
    // Without call-outs the program fails nowhere but in its poll, and calls nothing that could
    // run this expression again: the alert object shows the expression when that poll raises.
    if (p.polls) PollShowingExpr();
    done = RunCompiledProgram(p);
  } else {
    done = RunWithCallOuts();
  }
  if (!done) return CountFallback();
  ++runs_;
  value = p.regs.value[p.result];
  isInt = p.regs.isInt[p.result];
  return true;
}

void CompiledExpr::PollShowingExpr() {
  try {
    PollInterrupt();
  } catch (const Failure&) {
    SetAlertObj(expr_);
    throw;
  }
}

// A program that leaves too many of its points to Calc is given up.
bool CompiledExpr::CountFallback() {
  ++fallbacks_;
  if (fallbacks_ >= kFallbacksBeforeReview && fallbacks_ * 4 > runs_ + fallbacks_)
    usable_ = plainReal_ = false;
  return false;
}

// Call-outs evaluate parts with Calc, which shows them as the alert object while they run.
bool CompiledExpr::RunWithCallOuts() {
  ObjHandle savedAlert = AlertObj();
  SetAlertObj(expr_);
  bool done;
  {
    RunningFlag running(running_);
    if (program_.polls) PollInterrupt();
    done = RunCompiledProgram(program_);
  }
  SetAlertObj(savedAlert);
  return done;
}

void CompiledExpr::Push() {
  double value = 0;
  bool isInt = false;
  if (!Run(value, isInt)) return Calc(expr_);
  if (isInt) PushInt(static_cast<int32_t>(value));
  else PushReal(value);
}

double CompiledExpr::Real() {
  double value = 0;
  bool isInt = false;
  if (Run(value, isInt)) return value;
  Calc(expr_);
  return PopReal();
}

Complex CompiledExpr::ComplexValue() {
  double value = 0;
  bool isInt = false;
  if (Run(value, isInt)) return InitComplex(value);
  Calc(expr_);
  return PopComplex();
}

double CompiledExpr::WholeReal() {
  BeginCalc(kCalcWithDefinitions);
  // A plain program runs under the calculation just begun (its mode, nothing on the value stack)
  // without a further check of it.
  if (plainReal_ && CalcDepth() < depthRoom_ && SaveStackPointer() > stackRoom_ &&
      program_.stamp == KnowledgeStamp::Now()) {
    if (program_.polls) PollShowingExpr();
    const RealRun run = RunRealProgram(program_);
    if (run == RealRun::kDone) {
      ++runs_;
      return program_.regs.value[program_.result];
    }
    if (run == RealRun::kNamesNotReal) return TypedReal();
    CountFallback();
    return CalcReal(expr_);
  }
  double value = 0;
  bool isInt = false;
  if (Run(value, isInt)) return value;
  return CalcReal(expr_);
}

double CompiledExpr::TypedReal() {
  if (!RunTypedProgram(program_)) {
    CountFallback();
    return CalcReal(expr_);
  }
  ++runs_;
  return program_.regs.value[program_.result];
}

size_t CompiledExpr::ProgramReals(NameSlot& variable, std::span<const double> points,
                                  std::span<double> values) {
  size_t done = 0;
  while (done < points.size()) {
    variable.SetReal(points[done]);
    BeginCalc(kCalcWithDefinitions);
    if (!ReadyToRun()) break;
    if (program_.polls) PollShowingExpr();
    const size_t count = std::min(points.size() - done, kPointsPerPoll);
    const size_t ran = RunCompiledProgramAt(program_, variable.entry(), points.subspan(done, count),
                                            values.subspan(done, count));
    runs_ += ran;
    done += ran;
    if (ran < count) break;
  }
  return done;
}

}  // namespace zv
