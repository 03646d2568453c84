// Symbolic integration through Simplify: the first integral that reaches the rule table (which
// fills the table and makes its working copies) and a battery of 200 integrals, half answered by
// the handlers and half by the table, timed per integral with the table in place.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "shell/app/application.h"
#include "tests/algebra/integral_battery.h"
#include "shell/app/application.h"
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

// The engine with the names a notebook would declare.
class Engine {
 public:
  Engine() {
    StartEngineModules(false);
    SetAutoSimplify(true);
    for (const NamedFunction& f : kFunctions) test::DeclareTestName(f.name, kKindFunction, f.id);
    DeclareKnowledge(test::DeclareTestName("x", kKindVariable), kClassVariable);
    test::DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
  }
  ~Engine() {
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

}  // namespace
}  // namespace zv
