#include "numeric/compiled_program.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/statement_record.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/calc_products.h"
#include "numeric/compiled_native.h"
#include "numeric/complex.h"
#include "numeric/contingencies.h"
#include "numeric/differential_step.h"
#include "numeric/rounded_trig.h"
#include "numeric/knowledge.h"
#include "numeric/stack_arithmetic.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;

// One register's content.
struct Value {
  double v;
  bool isInt;
};

bool FitsInt(double v) { return v >= kIntMin && v <= kIntMax; }

// A real binding the tree walk reads as an integer (PushBinding).
bool ReadsAsInteger(double x) { return FitsInt(x) && static_cast<int32_t>(x) == x; }

Value Get(const CompiledRegisters& r, int k) { return {r.value[k], r.isInt[k] != 0}; }
void Set(CompiledRegisters& r, int k, Value x) {
  r.value[k] = x.v;
  r.isInt[k] = x.isInt;
}
void SetReal(CompiledRegisters& r, int k, double v) {
  r.value[k] = v;
  r.isInt[k] = 0;
}
void SetInt(CompiledRegisters& r, int k, double v) {
  r.value[k] = v;
  r.isInt[k] = 1;
}

// An exact integer: an integer when it fits in 32 bits, else its real (PushWideInt).
Value WideInt(int64_t v) {
  return {static_cast<double>(v), v >= INT32_MIN && v <= INT32_MAX};
}

// What PushComplex keeps of a value computed as complex: false when it stays complex.
bool RealOfComplex(double re, double im, double& out) {
  if (im == 0 || std::isnan(im)) {
    out = std::isnan(im) ? im : re;
    return true;
  }
  return false;
}

Value Add(Value second, Value top) {
  double sum = top.v + second.v;  // exact for two integers
  return {sum, second.isInt && top.isInt && FitsInt(sum)};
}

Value Mul(Value second, Value top) {
  double product = second.v * top.v;  // for two integers the exact product, rounded once
  if (second.isInt && top.isInt && FitsInt(product)) return {product + 0.0, true};  // no -0
  return {product, false};
}

Value Div(Value n, Value d) {
  if (!n.isInt || !d.isInt) return {n.v / d.v, false};
  int64_t num = static_cast<int64_t>(n.v), den = static_cast<int64_t>(d.v);
  if (den == 0) return {num == 0 ? NotANumber : num < 0 ? MinusInfinity : PlusInfinity, false};
  if (num % den == 0) return WideInt(num / den);
  return {static_cast<double>(num) / static_cast<double>(den), false};
}

Value Neg(Value x) {
  if (!x.isInt) return {-x.v, false};
  if (x.v == kIntMin) return {2147483648.0, false};
  return {x.v == 0 ? 0.0 : -x.v, true};
}

// base ^ exponent by repeated squaring, as IntPowerValues multiplies.
Value IntPower(Value base, int32_t exponent) {
  if (exponent == 0) return {1, true};
  if (exponent < 0) base = {1 / base.v, false};
  uint32_t n = exponent < 0 ? static_cast<uint32_t>(-int64_t{exponent})
                            : static_cast<uint32_t>(exponent);
  Value acc{1, true};
  for (;;) {
    if (n & 1) acc = Mul(acc, base);
    n >>= 1;
    if (n == 0) break;
    base = Mul(base, base);
  }
  return acc;
}

// x ^ n for a real x, out of the way of the code that runs on reals.
[[gnu::noinline]] double RealIntPower(double x, int32_t n) { return IntPower({x, false}, n).v; }

bool RealPowerInto(CompiledRegisters& r, int dst, double x, double y) {
  RealPowerResult p = RealPower(x, y);
  if (p.type == kIntElement) {
    SetInt(r, dst, p.re);
    return true;
  }
  double value = p.re;
  if (p.type == kComplexElement && !RealOfComplex(p.re, p.im, value)) return false;
  SetReal(r, dst, value);
  return true;
}

bool Builtin(CompiledRegisters& r, int dst, int id, double x) {
  double value = RealBuiltin(id, x);
  if (std::isnan(value)) {
    Complex z = ComplexBuiltin(id, InitComplex(x));
    if (!RealOfComplex(z.re, z.im, value)) return false;
  }
  SetReal(r, dst, value);
  return true;
}

template <class Holds>
void Compare(CompiledRegisters& r, const CompiledInstr& in, Holds&& holds) {
  double a = r.value[in.a], b = r.value[in.b];
  if (std::isnan(a) || std::isnan(b)) SetReal(r, in.dst, NotANumber);
  else SetInt(r, in.dst, holds(a, b) ? 1 : 0);
}

// Whether the name with `entry` has a plain numeric binding, which Calc reads in place of any
// definition: a name with a definition is never read by the program.
[[gnu::always_inline]] inline bool IsBound(const KnowledgeEntry* entry) {
  return entry != nullptr && !entry->definition && (entry->flags & kKnowValueBound);
}

// The binding of a name bound to a real, in x: false for any other.
[[gnu::always_inline]] inline bool RealBinding(const KnowledgeEntry* entry, double& x) {
  if (!IsBound(entry) || entry->bindType != kRealElement) return false;
  std::memcpy(&x, entry->value, sizeof x);
  return true;
}

// The binding PushBinding pushes: a real with an integral value in range becomes an integer.
[[gnu::always_inline]] inline bool LoadName(const CompiledName& name, CompiledRegisters& r,
                                            int dst) {
  const KnowledgeEntry* entry = name.entry;
  if (IsBound(entry) && entry->bindType == kIntElement) {
    int32_t n;
    std::memcpy(&n, entry->value, sizeof n);
    SetInt(r, dst, n);
    return true;
  }
  double x;
  if (!RealBinding(entry, x)) return false;
  if (ReadsAsInteger(x))
    SetInt(r, dst, static_cast<int32_t>(x));
  else
    SetReal(r, dst, x);
  return true;
}

bool RunCallOut(const CompiledCallOut& c, CompiledRegisters& r, int dst) {
  size_t saved = SaveStackPointer();
  for (uint8_t k : c.live) {
    if (r.isInt[k]) PushInt(static_cast<int32_t>(r.value[k]));
    else PushReal(r.value[k]);
  }
  SetAlertObj(c.parent);
  {
    CalcDepthOffset offset(c.depth);
    std::optional<DefinitionScope> definition;
    if (c.definition) definition.emplace(c.definition);
    if (c.step) PushDifferentialStep(c.node);
    else Calc(c.node);
  }
  const uint8_t* top = StackEntryAt(0);
  bool scalar = EntryIsScalar(top) && (top[0] == kIntElement || top[0] == kRealElement);
  if (scalar && top[0] == kIntElement) {
    int32_t n;
    std::memcpy(&n, top + sizeof(StackHeader), sizeof n);
    SetInt(r, dst, n);
  } else if (scalar) {
    double x;
    std::memcpy(&x, top + sizeof(StackHeader), sizeof x);
    SetReal(r, dst, x);
  }
  RestoreStackPointer(saved);
  return scalar;
}

// The default step PushDifferentialStep gives a variable without increment or bounds.
bool DefaultStep(const CompiledName& name, CompiledRegisters& r, int dst) {
  const KnowledgeEntry* entry = name.entry;
  if (entry == nullptr || entry->increment || entry->lowerBound || entry->upperBound ||
      !DefaultStepAllowed())
    return false;
  SetReal(r, dst, kDefaultStepFraction);
  return true;
}

// The functions whose finite values are the real values of their built-ins: those built-ins
// give anything else (undefined points, overflows, complex retries) through Builtin.
using RealFunction = double (*)(double);
constexpr RealFunction kRealFunctions[] = {
    [](double x) { return RoundedSin(x); }, [](double x) { return RoundedCos(x); },
    [](double x) { return RoundedTan(x); }, [](double x) { return std::asin(x); },
    [](double x) { return std::acos(x); },  [](double x) { return std::atan(x); },
    [](double x) { return std::sinh(x); },  [](double x) { return std::cosh(x); },
    [](double x) { return std::tanh(x); },  [](double x) { return std::exp(x); },
    [](double x) { return std::asinh(x); }, [](double x) { return std::acosh(x); },
    [](double x) { return std::log(x); },   [](double x) { return std::log10(x); },
    [](double x) { return std::floor(x); }, [](double x) { return std::ceil(x); },
};
constexpr int kRealFunctionIds[] = {
    kBuiltinSin,  kBuiltinCos,  kBuiltinTan,   kBuiltinArcSin, kBuiltinArcCos,  kBuiltinArcTan,
    kBuiltinSinh, kBuiltinCosh, kBuiltinTanh,  kBuiltinExp,    kBuiltinArcSinh, kBuiltinArcCosh,
    kBuiltinLn,   kBuiltinLog,  kBuiltinFloor, kBuiltinCeiling};
static_assert(std::size(kRealFunctions) == std::size(kRealFunctionIds));

// Whether a call-out left the tables and definitions the program was translated with.
bool StillValid(const CompiledProgram& p) {
  return p.stamp == KnowledgeStamp::Now() && CompiledDefinitionsHold(p);
}

void RecordContingencies(std::span<const ObjHandle> props) {
  for (ObjHandle prop : props) AddContingencyProp(prop);
}

// Runs code[0, count) on r: one switch over every instruction, so that each costs one jump.
// `p` holds the names and call-outs, and is null for code that uses neither (folding).
bool RunCode(const CompiledProgram* p, const CompiledInstr* code, int count, CompiledRegisters& r) {
  for (int pc = 0; pc < count; ++pc) {
    const CompiledInstr in = code[pc];
    switch (in.op) {
      case CompiledOp::kAddReal: SetReal(r, in.dst, r.value[in.b] + r.value[in.a]); break;
      case CompiledOp::kMulReal: SetReal(r, in.dst, r.value[in.a] * r.value[in.b]); break;
      case CompiledOp::kDivReal: SetReal(r, in.dst, r.value[in.a] / r.value[in.b]); break;
      case CompiledOp::kNegReal: SetReal(r, in.dst, -r.value[in.a]); break;
      case CompiledOp::kReciprocal: SetReal(r, in.dst, 1 / r.value[in.a]); break;
      case CompiledOp::kAbs: SetReal(r, in.dst, std::fabs(r.value[in.a])); break;
      case CompiledOp::kMove: Set(r, in.dst, Get(r, in.a)); break;
      case CompiledOp::kAdd: Set(r, in.dst, Add(Get(r, in.a), Get(r, in.b))); break;
      case CompiledOp::kMul: Set(r, in.dst, Mul(Get(r, in.a), Get(r, in.b))); break;
      case CompiledOp::kDiv: Set(r, in.dst, Div(Get(r, in.a), Get(r, in.b))); break;
      case CompiledOp::kNeg: Set(r, in.dst, Neg(Get(r, in.a))); break;
      case CompiledOp::kSqrt: {
        double x = r.value[in.a];
        if (x >= 0) SetReal(r, in.dst, std::sqrt(x));
        else if (std::isnan(x)) SetReal(r, in.dst, NotANumber);
        else return false;
        break;
      }
      case CompiledOp::kFunction: {
        double x = r.value[in.a];
        double y = kRealFunctions[in.arg2](x);
        if (std::isfinite(y)) SetReal(r, in.dst, y);
        else if (!Builtin(r, in.dst, in.arg, x)) return false;
        break;
      }
      case CompiledOp::kBuiltin:
        if (!Builtin(r, in.dst, in.arg, r.value[in.a])) return false;
        break;
      case CompiledOp::kPow:
        if (r.isInt[in.b]) {
          Set(r, in.dst, IntPower(Get(r, in.a), static_cast<int32_t>(r.value[in.b])));
          break;
        }
        if (!RealPowerInto(r, in.dst, r.value[in.a], r.value[in.b])) return false;
        break;
      case CompiledOp::kPowInt: Set(r, in.dst, IntPower(Get(r, in.a), in.arg)); break;
      case CompiledOp::kPowReal:
        if (!RealPowerInto(r, in.dst, r.value[in.a], r.value[in.b])) return false;
        break;
      case CompiledOp::kLess: Compare(r, in, [](double a, double b) { return a < b; }); break;
      case CompiledOp::kGreater: Compare(r, in, [](double a, double b) { return a > b; }); break;
      case CompiledOp::kLessOrEqual:
        Compare(r, in, [](double a, double b) { return a <= b; });
        break;
      case CompiledOp::kGreaterOrEqual:
        Compare(r, in, [](double a, double b) { return a >= b; });
        break;
      case CompiledOp::kEqual: Compare(r, in, NearlyEqual); break;
      case CompiledOp::kUndefined: SetReal(r, in.dst, NotANumber); break;
      case CompiledOp::kTest: {
        double c = r.value[in.a];
        if (std::isnan(c)) {
          SetReal(r, in.dst, NotANumber);
          pc = in.arg2 - 1;
        } else if (c == 0) {
          pc = in.arg - 1;
        }
        break;
      }
      case CompiledOp::kJump: pc = in.arg - 1; break;
      case CompiledOp::kLoadName:
        if (!LoadName(p->names[static_cast<size_t>(in.arg)], r, in.dst)) return false;
        break;
      // A call-out may change the knowledge tables: the names' entries are then found again
      // before the next run.
      case CompiledOp::kCallOut:
        if (!RunCallOut(p->callOuts[static_cast<size_t>(in.arg)], r, in.dst)) return false;
        if (!StillValid(*p)) return false;
        break;
      case CompiledOp::kStep:
        if (DefaultStep(p->names[static_cast<size_t>(in.arg)], r, in.dst)) break;
        if (!RunCallOut(p->callOuts[static_cast<size_t>(in.arg2)], r, in.dst)) return false;
        if (!StillValid(*p)) return false;
        break;
      case CompiledOp::kRecord:
        RecordContingencies(std::span(p->contingencies).subspan(static_cast<size_t>(in.arg),
                                                                 static_cast<size_t>(in.arg2)));
        break;
      case CompiledOp::kEnd: return true;
    }
  }
  return true;
}

// A run of points through threaded real code: from `done` on, each point not read as an integer
// is bound to the register `variable` and its value read from `result` into `values`.
struct PointRun {
  std::span<const double> points;
  std::span<double> values;
  uint8_t variable = 0, result = 0;
  size_t done = 0;

  // Binds the next point: false at the end of the run or at a point the tree walk must take.
  bool BindNext(double* v) const {
    if (done == points.size() || ReadsAsInteger(points[done])) return false;
    v[variable] = points[done];
    return true;
  }
};

// Runs threaded real code (realOnly) up to its kEnd: no register's type is read or written, and
// each instruction jumps straight to the next one's handler. Along a run of points (kAlong), it
// runs the code at each point in turn, and ends where one stops; code threaded for one kind of run
// serves only that kind. Called without code, it gives the handlers by op through `handlers`
// instead (labels are known only inside the function).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"  // labels as values
template <bool kAlong>
[[gnu::noinline]] RealRun RunRealCode(const ThreadedInstr* in, CompiledRegisters* r,
                                      PointRun* along, const void* const** handlers = nullptr) {
  if (in == nullptr) {
    static const void* table[kCompiledOpCount];
    for (const void*& handler : table) handler = &&kOther;
    auto set = [](CompiledOp op, const void* handler) { table[static_cast<int>(op)] = handler; };
    set(CompiledOp::kLoadName, &&kLoadName);
    set(CompiledOp::kMove, &&kMove);
    set(CompiledOp::kAddReal, &&kAddReal);
    set(CompiledOp::kMulReal, &&kMulReal);
    set(CompiledOp::kDivReal, &&kDivReal);
    set(CompiledOp::kNegReal, &&kNegReal);
    set(CompiledOp::kReciprocal, &&kReciprocal);
    set(CompiledOp::kAbs, &&kAbs);
    set(CompiledOp::kPowInt, &&kPowInt);
    set(CompiledOp::kUndefined, &&kUndefined);
    set(CompiledOp::kSqrt, &&kSqrt);
    set(CompiledOp::kFunction, &&kFunction);
    set(CompiledOp::kBuiltin, &&kBuiltin);
    set(CompiledOp::kEnd, &&kEnd);
    *handlers = table;
    return RealRun::kDone;
  }
  double* const v = r->value;
  const ThreadedInstr* const start = in;
  if constexpr (kAlong)
    if (!along->BindNext(v)) return RealRun::kDone;
  goto *in->handler;
kLoadName: {
  double x;
  if (!RealBinding(in->entry, x) || ReadsAsInteger(x)) return RealRun::kNamesNotReal;
  v[in->dst] = x;
  goto *(++in)->handler;
}
kMove:
  v[in->dst] = v[in->a];
  goto *(++in)->handler;
kAddReal:
  v[in->dst] = v[in->b] + v[in->a];
  goto *(++in)->handler;
kMulReal:
  v[in->dst] = v[in->a] * v[in->b];
  goto *(++in)->handler;
kDivReal:
  v[in->dst] = v[in->a] / v[in->b];
  goto *(++in)->handler;
kNegReal:
  v[in->dst] = -v[in->a];
  goto *(++in)->handler;
kReciprocal:
  v[in->dst] = 1 / v[in->a];
  goto *(++in)->handler;
kAbs:
  v[in->dst] = std::fabs(v[in->a]);
  goto *(++in)->handler;
kPowInt:
  v[in->dst] = RealIntPower(v[in->a], in->arg);
  goto *(++in)->handler;
kUndefined:
  v[in->dst] = NotANumber;
  goto *(++in)->handler;
kSqrt: {
  double x = v[in->a];
  if (x >= 0) v[in->dst] = std::sqrt(x);
  else if (std::isnan(x)) v[in->dst] = NotANumber;
  else return RealRun::kStopped;
  goto *(++in)->handler;
}
kFunction: {
  double y = kRealFunctions[in->function](v[in->a]);
  if (std::isfinite(y)) {
    v[in->dst] = y;
    goto *(++in)->handler;
  }
  // The argument is read again: nothing was written yet.
  goto kBuiltin;
}
kBuiltin:
  if (!Builtin(*r, in->dst, in->arg, v[in->a])) return RealRun::kStopped;
  goto *(++in)->handler;
kEnd:
  if constexpr (kAlong) {
    along->values[along->done++] = v[along->result];
    if (along->BindNext(v)) {
      in = start;
      goto *in->handler;
    }
  }
  return RealRun::kDone;
kOther:
  __builtin_unreachable();
}
#pragma GCC diagnostic pop

}  // namespace

bool IsUnaryOp(CompiledOp op) {
  switch (op) {
    case CompiledOp::kMove:
    case CompiledOp::kNeg:
    case CompiledOp::kNegReal:
    case CompiledOp::kReciprocal:
    case CompiledOp::kPowInt:
    case CompiledOp::kSqrt:
    case CompiledOp::kAbs:
    case CompiledOp::kBuiltin:
    case CompiledOp::kFunction: return true;
    default: return false;
  }
}

int RealFunctionIndex(int id) {
  for (size_t k = 0; k < std::size(kRealFunctionIds); ++k)
    if (kRealFunctionIds[k] == id) return static_cast<int>(k);
  return -1;
}

bool RunCompiledInstr(const CompiledInstr& in, CompiledRegisters& regs) {
  return RunCode(nullptr, &in, 1, regs);
}

// Reads the names into their registers: false when one has no plain numeric binding. `allReal`
// tells whether none of them holds an integer.
bool LoadNames(CompiledProgram& p, bool& allReal) {
  allReal = true;
  for (size_t k = 0; k < p.nameRegisters.size(); ++k) {
    uint8_t dst = p.nameRegisters[k];
    if (!LoadName(p.names[k], p.regs, dst)) return false;
    allReal &= !p.regs.isInt[dst];
  }
  return true;
}

namespace {

// The program's real code threaded for RunRealCode<kAlong>: for a single point, after a kLoadName
// for each name; along a run of points, which binds its variable itself and reads the other names
// once, without them.
template <bool kAlong>
std::vector<ThreadedInstr> Threaded(const CompiledProgram& p, const std::vector<CompiledInstr>& code) {
  const void* const* handlers = nullptr;
  RunRealCode<kAlong>(nullptr, nullptr, nullptr, &handlers);
  auto handler = [&](CompiledOp op) { return handlers[static_cast<int>(op)]; };
  std::vector<ThreadedInstr> threaded;
  if constexpr (!kAlong)
    for (size_t k = 0; k < p.nameRegisters.size(); ++k)
      threaded.push_back(
          {handler(CompiledOp::kLoadName), p.names[k].entry, p.nameRegisters[k], 0, 0, 0, 0});
  for (const CompiledInstr& in : code) {
    const auto function = static_cast<uint8_t>(in.op == CompiledOp::kFunction ? in.arg2 : 0);
    threaded.push_back({handler(in.op), nullptr, in.dst, in.a, in.b, function, in.arg});
  }
  return threaded;
}

}  // namespace

void ThreadRealCode(CompiledProgram& p) {
  const std::vector<CompiledInstr> code = ComputedOnce(p);
  p.threadedCode = Threaded<false>(p, code);
  p.threadedRunCode = Threaded<true>(p, code);
}

void MakeMachineCode(CompiledProgram& p) {
  static constexpr NativeCalls kCalls{RealIntPower, Builtin, kRealFunctions};
  ExecutableCode native = MakeNativeRealCode(p, ComputedOnce(p), kCalls);
  if (native.entry() == nullptr) return;
  p.nativeCode = std::make_shared<const ExecutableCode>(std::move(native));
  p.nativeEntry = NativeRealCodeEntry(*p.nativeCode);
}

// Out of line: most points take the real-only code. Among the typed codes, the real code serves
// when none of the names holds an integer.
[[gnu::noinline]] bool RunTypedProgram(CompiledProgram& p) {
  bool allReal;
  if (!LoadNames(p, allReal)) return false;
  const std::vector<CompiledInstr>& code = allReal && !p.realCode.empty() ? p.realCode : p.code;
  return RunCode(&p, code.data(), static_cast<int>(code.size()), p.regs);
}

RealRun RunThreadedRealProgram(CompiledProgram& p) {
  const RealRun run = RunRealCode<false>(p.threadedCode.data(), &p.regs, nullptr);
  if (run == RealRun::kDone && p.threadedPoints < kPointsBeforeMachineCode &&
      ++p.threadedPoints == kPointsBeforeMachineCode)
    MakeMachineCode(p);
  return run;
}

bool RunCompiledProgram(CompiledProgram& p) {
  // The usual case first: every name holds a real that is not an integer.
  if (p.realOnly) {
    switch (RunRealProgram(p)) {
      case RealRun::kDone:
        p.regs.isInt[p.result] = false;
        if (!p.realContingencies.empty()) RecordContingencies(p.realContingencies);
        return true;
      case RealRun::kStopped: return false;
      case RealRun::kNamesNotReal: break;
    }
  }
  return RunTypedProgram(p);
}

size_t RunCompiledProgramAt(CompiledProgram& p, const KnowledgeEntry* variable,
                            std::span<const double> points, std::span<double> values) {
  bool allReal;
  if (!p.realOnly || variable == nullptr || !LoadNames(p, allReal)) return 0;
  int variableRegister = -1;
  for (size_t k = 0; k < p.nameRegisters.size(); ++k) {
    uint8_t reg = p.nameRegisters[k];
    if (p.names[k].entry == variable) variableRegister = reg;
    else if (p.regs.isInt[reg]) return 0;
  }
  if (variableRegister < 0) return 0;
  p.regs.isInt[variableRegister] = false;
  p.regs.isInt[p.result] = false;
  PointRun run{points, values, static_cast<uint8_t>(variableRegister), p.result};
  RunRealCode<true>(p.threadedRunCode.data(), &p.regs, &run);
  if (run.done > 0 && !p.realContingencies.empty()) RecordContingencies(p.realContingencies);
  return run.done;
}

bool CalcEvaluatesDefinition(const KnowledgeEntry& entry, ObjHandle conclusion) {
  return !(entry.flags & kKnowValueBound) && (!conclusion || StatementError(conclusion) == 0);
}

bool CompiledDefinitionsHold(const CompiledProgram& p) {
  for (const CompiledDefinition& d : p.definitions)
    if (d.entry->definition != d.equation || ChildAt(d.equation, 1) != d.rightSide ||
        CalcEvaluatesDefinition(*d.entry, d.conclusion) != d.inPlace)
      return false;
  return true;
}

}  // namespace zv
