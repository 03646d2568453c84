// Symbolic integration through Simplify: the first integral that reaches the rule table (which
// fills the table and makes its working copies) and a battery of 200 integrals, half answered by
// the handlers and half by the table, timed per integral with the table in place; and every
// integrand of the textbook battery and the rational family alone through Simplify and through
// Expand, with whether it was answered, whether the work budget ended it and the polls it
// charged to the budget (its time over its polls shows what a poll costs on its path).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "algebra/expand.h"
#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/work_budget.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "shell/app/application.h"
#include "tests/algebra/integral_battery.h"
#include "tests/support/scripted_host.h"

namespace zv {
namespace {

struct NamedFunction {
  const char* name;
  int id;
};
// Every built-in function the rule table names.
constexpr NamedFunction kFunctions[] = {
    {"log", kBuiltinLog},         {"ln", kBuiltinLn},           {"sin", kBuiltinSin},
    {"cos", kBuiltinCos},         {"tan", kBuiltinTan},         {"csc", kBuiltinCsc},
    {"sec", kBuiltinSec},         {"cot", kBuiltinCot},         {"arcsin", kBuiltinArcSin},
    {"arccos", kBuiltinArcCos},   {"arctan", kBuiltinArcTan},   {"arccsc", kBuiltinArcCsc},
    {"arcsec", kBuiltinArcSec},   {"arccot", kBuiltinArcCot},   {"sinh", kBuiltinSinh},
    {"cosh", kBuiltinCosh},       {"tanh", kBuiltinTanh},       {"csch", kBuiltinCsch},
    {"sech", kBuiltinSech},       {"coth", kBuiltinCoth},       {"arcsinh", kBuiltinArcSinh},
    {"arccosh", kBuiltinArcCosh}, {"arctanh", kBuiltinArcTanh}, {"arccsch", kBuiltinArcCsch},
    {"arcsech", kBuiltinArcSech}, {"arccoth", kBuiltinArcCoth},
};

// The program's clock, for the integral's work budget: the scripted host's stands still.
uint32_t SteadyMillis() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The engine with the names a notebook would declare, the work budget on the program's clock.
class Engine {
 public:
  Engine() {
    WorkBudgets().clock = SteadyMillis;
    StartEngineModules(false);
    SetAutoSimplify(true);
    for (const NamedFunction& f : kFunctions) test::DeclareTestName(f.name, kKindFunction, f.id);
    DeclareKnowledge(test::DeclareTestName("x", kKindVariable), kClassVariable);
    // The letters of the integrands with parameters, constants as a notebook declares them.
    for (const char* name : {"a", "b", "c", "A", "B", "a1", "b1", "c1"})
      DeclareKnowledge(test::DeclareTestName(name, kKindConstant), kClassConstant);
    test::DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  }
  ~Engine() {
    WorkBudgets().clock = HostTicks;
    FreeIntegralTables();
    ClearKnowledge();
    test::ResetTestNames();
    StopEngineModules();
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  test::ScriptedHost host_;
};

bool SimplifyOnce(ObjHandle integral) {
  ObjHandle result = kNoObj;
  int failure = RunGuarded([&] { result = AutoSimplify(DupObj(integral)); });
  if (failure != 0) {
    ClearFailing();
    return false;
  }
  DisposeObj(result);
  return true;
}

void BM_FirstIntegralAfterStart(benchmark::State& state) {
  Engine engine;
  ObjHandle integral = test::Parse("integral(x*cosh(3*x)*d*x)");
  for (auto _ : state) {
    state.PauseTiming();
    FreeIntegralTables();
    state.ResumeTiming();
    if (!SimplifyOnce(integral)) {
      state.SkipWithError("the integral failed");
      break;
    }
  }
  DisposeObj(integral);
}
BENCHMARK(BM_FirstIntegralAfterStart)->Unit(benchmark::kMillisecond);

// Twenty integrands, each with ten coefficients k = 1 .. 10.
std::vector<std::string> Battery() {
  static const char* const kForms[] = {
      "x^K",         "(K*x+1)^3",           "sin(K*x)",    "e^(K*x)",      "1/(K*x+1)",
      "sqrt(K*x+1)", "cosh(K*x)",           "x^2+K*x",     "K^x",          "ln(K*x)",
      "x*sin(K*x)",  "x^2*e^(K*x)",         "1/(x^2+K)",   "x*cosh(K*x)",  "sin(K*x)^2",
      "x^2*ln(K*x)", "sinh(K*x)*cosh(2*x)", "x/(x^2+K)^2", "e^x*cos(K*x)", "1/(x^3+K)",
  };
  std::vector<std::string> texts;
  for (const char* form : kForms) {
    for (int k = 1; k <= 10; ++k) {
      std::string text = form;
      for (size_t at = text.find('K'); at != std::string::npos; at = text.find('K'))
        text.replace(at, 1, std::to_string(k + 1));
      texts.push_back("integral((" + text + ")*d*x)");
    }
  }
  return texts;
}

void BM_BatteryOf200Integrals(benchmark::State& state) {
  Engine engine;
  std::vector<ObjHandle> integrals;
  for (const std::string& text : Battery()) integrals.push_back(test::Parse(text));
  SimplifyOnce(integrals.back());  // the table in place before timing
  for (auto _ : state) {
    for (ObjHandle integral : integrals) {
      if (!SimplifyOnce(integral)) {
        state.SkipWithError("an integral failed");
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(integrals.size()));
  for (ObjHandle integral : integrals) DisposeObj(integral);
}
BENCHMARK(BM_BatteryOf200Integrals)->Unit(benchmark::kMillisecond);

// The textbook battery (tests/fixtures/integral_battery.txt) as the integration test runs it:
// Simplify, then Expand where an integral remains; the share solved is reported with the time.
void BM_TextbookBattery(benchmark::State& state) {
  Engine engine;
  std::vector<test::BatteryIntegrand> battery = test::LoadIntegralBattery();
  if (battery.empty()) {
    state.SkipWithError("the battery file is missing");
    return;
  }
  test::IntegrateForBattery(battery.front().integrand);  // the table in place before timing
  int solved = 0;
  for (auto _ : state) {
    solved = 0;
    for (const test::BatteryIntegrand& c : battery) {
      test::BatteryRoute route = test::IntegrateForBattery(c.integrand).route;
      solved += route == test::BatteryRoute::kSimplify || route == test::BatteryRoute::kExpand;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(battery.size()));
  state.counters["integrands"] = static_cast<double>(battery.size());
  state.counters["solved"] = solved;
}
BENCHMARK(BM_TextbookBattery)->Unit(benchmark::kMillisecond);

// One integral through one route, timed alone: Simplify (AutoSimplify) or Expand (ExpandStep,
// which simplifies after it), as the Compute menu runs them, on the program's clock. The
// counters tell whether it was answered, whether the work budget ended it and the polls
// charged, so that an integral the budget stops is seen beside its time.
enum class Route { kSimplify, kExpand };

void BM_IntegralByRoute(benchmark::State& state, const std::string& integrand, Route route) {
  Engine engine;
  ObjHandle integral = test::Parse("integral((" + integrand + ")*d*x)");
  // The polls count against the budget as in a command (not held off).
  PollState saved = Poll();
  Poll() = PollState{};
  Poll().suppressed = false;
  SimplifyOnce(integral);  // the table in place before timing
  bool answered = false;
  uint32_t endings = 0;
  uint64_t polls = 0;
  for (auto _ : state) {
    const uint32_t before = WorkBudgets().endings;
    const uint64_t chargedBefore = WorkBudgets().charged;
    ObjHandle result = kNoObj;
    int failure = RunGuarded([&] {
      ObjHandle copy = DupObj(integral);
      result = route == Route::kExpand ? ExpandStep(copy) : AutoSimplify(copy);
    });
    if (failure != 0) ClearFailing();
    answered = result && test::Print(result).find("integral") == std::string::npos;
    if (result) DisposeObj(result);
    endings = WorkBudgets().endings - before;
    polls = WorkBudgets().charged - chargedBefore;
  }
  Poll() = saved;
  state.counters["answered"] = answered;
  state.counters["budget_ended"] = endings;
  state.counters["polls"] = static_cast<double>(polls);
  DisposeObj(integral);
}

// The textbook battery, the rational family and the integrals the budget once stopped on the
// Simplify route (x/(c - x^3)) or that took long through Expand.
const bool kRoutesRegistered = [] {
  std::vector<std::string> integrands;
  for (const test::BatteryIntegrand& c : test::LoadIntegralBattery())
    integrands.push_back(c.integrand);
  for (const test::BatteryIntegrand& c : test::LoadRationalQuadraticFamily())
    integrands.push_back(c.integrand);
  for (const char* extra : {"x/(2-x^3)", "x/(3-x^3)", "x/(5-x^3)", "x/(7-x^3)", "x/(10-x^3)",
                            "x/(9-x^3)^2", "1/(13-4*x+x^2)^3", "(2*x-3)/(2*x^2+6*x+3)^3"})
    integrands.push_back(extra);
  // Larger members of the families above, and integrands with parameters that once ran for
  // minutes.
  for (const char* larger :
       {"1/(13-4*x+x^2)^4", "1/(13-4*x+x^2)^5", "x^5/(13-4*x+x^2)^3", "(x^3+1)/(x^2+x+1)^4",
        "(2*x-3)/(2*x^2+6*x+3)^4", "x/(9-x^3)^3", "x^4/(2-x^3)^2", "1/(x^4+1)^2",
        "1/((x^2+1)^2*(x^2+x+1))", "(x^5+x)/((x^2+1)^3*(x-2))", "1/(x^2+1)^8", "1/(x^6+1)",
        "x^3*e^(2*x)*sin(3*x)", "x^4*ln(x)^3", "(b1+c1*x)/(a+2*b*x+c*x^2)^2",
        "(b1+c1*x)/(a+2*b*x+c*x^2)^3", "(b1+c1*x)/(a+2*b*x+c*x^2)^4", "1/(b*cos(x)+a*sin(x))^2",
        "(b1*cos(x)+a1*sin(x))/(b*cos(x)+a*sin(x))", "x/((x-a)*(x-b)*(x-c))"})
    integrands.push_back(larger);
  // Integrals whose time the budget bounds or once bounded: partial fractions with parameters,
  // the forms 1/(x^n (a^4 - x^4)), the twelfth-degree denominator, and partial fractions over
  // four and more factors, of numbers and with a parameter.
  for (const char* bounded :
       {"(A*x+B)/((x-A)*(x-B)*(x+1))", "x/((x^2+A)*(x-B))", "(b1+c*x+b*x^2+a*x^3)/((x-3)*x*(x+1))",
        "1/(x*(a^4-x^4))", "1/(x^2*(a^4-x^4))", "1/(x^3*(a^4-x^4))", "1/(x^4*(a^4-x^4))",
        "x^7/(1+x^12)", "1/((x-1)*(x-2)*(x+3)*(x+4))", "(x^3+2)/((x-3)*x*(x+1)*(x-5))",
        "1/(x*(x-1)*(x+1)*(x-2)*(x+2)*(x-3))", "1/((x-c)*(x-1)*(x-2)*(x+3))"})
    integrands.push_back(bounded);
  for (const std::string& integrand : integrands) {
    benchmark::RegisterBenchmark(("Simplify/" + integrand).c_str(), BM_IntegralByRoute, integrand,
                                 Route::kSimplify)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(("Expand/" + integrand).c_str(), BM_IntegralByRoute, integrand,
                                 Route::kExpand)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
}  // namespace zv
