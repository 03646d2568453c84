// Translation of an expression into its compiled program. Each node's value goes where the tree
// walk would push it: the register of its depth on the value stack. The translation keeps the
// list of values the stack would hold beneath the node being translated, for the call-outs.
//
// A defined name is translated as its definition, a user function's application as its body with
// each parameter standing for the register of its argument. A call-out inside a body would not
// see the parameters (they are in registers, not in Calc's slots): such an application is
// translated again as one call-out. A definition met again inside itself is Calc's, which
// reports the circular definition.
#include "numeric/compiled_translate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/float_values.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "core/wildcard_slots.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/calc_names.h"
#include "numeric/compiled_program.h"
#include "numeric/contingencies.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"
#include "numeric/pi_multiple_angles.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// What the translation knows of a register's type.
enum class Known : uint8_t { kAny, kReal };

// Integer powers up to this exponent are multiplied out in the program.
constexpr int kMaxUnrolledPower = 64;
// Values below the top the program may use for its intermediate results.
constexpr int kScratchRegisters = 3;

// The built-ins whose real value and complex retry depend on nothing but the argument.
bool IsPlainBuiltin(int id) {
  switch (id) {
    case kBuiltinLog: case kBuiltinRe: case kBuiltinIm: case kBuiltinFloor:
    case kBuiltinCeiling: case kBuiltinRound: case kBuiltinUnitStep: case kBuiltinImpulse:
    case kBuiltinConjugate: case kBuiltinSin: case kBuiltinCos: case kBuiltinTan:
    case kBuiltinCsc: case kBuiltinSec: case kBuiltinCot: case kBuiltinArcSin:
    case kBuiltinArcCos: case kBuiltinArcTan: case kBuiltinArcCsc: case kBuiltinArcSec:
    case kBuiltinArcCot: case kBuiltinSinh: case kBuiltinCosh: case kBuiltinTanh:
    case kBuiltinExp: case kBuiltinCsch: case kBuiltinSech: case kBuiltinCoth:
    case kBuiltinArcSinh: case kBuiltinArcCosh: case kBuiltinArcTanh: case kBuiltinLn:
    case kBuiltinArcCsch: case kBuiltinArcSech: case kBuiltinArcCoth: return true;
    default: return false;
  }
}

bool IsFoldable(CompiledOp op) {
  switch (op) {
    case CompiledOp::kLoadName:
    case CompiledOp::kCallOut:
    case CompiledOp::kStep:
    case CompiledOp::kTest:
    case CompiledOp::kJump:
    case CompiledOp::kRecord: return false;
    default: return true;
  }
}

// The right side of a name's definition, whether or not Calc would evaluate it now.
ObjHandle AnyDefinitionOf(ObjHandle name) {
  if (TypeOf(name) == '\'') BindUndeclaredName(name);
  if (TypeOf(name) != 'v' || GetBuiltinId(name) != 0) return kNoObj;
  const KnowledgeEntry* entry = FindKnowledgeEntry(name);
  if (!entry || !entry->definition || TypeOf(entry->definition) != '=') return kNoObj;
  return ChildAt(entry->definition, 1);
}

// Whether Calc may decide built-in id's value at arg from the exact multiple of pi arg is, or
// stands for through definitions: a zero or a pole.
bool MayBeExactZeroOrPole(int id, ObjHandle arg) {
  double exact;
  return TrigValueAtPiMultiple(id, arg, exact, AnyDefinitionOf) &&
         (exact == 0 || std::isnan(exact));
}

// The conclusion an equation lies in, or null: Calc gives its failed recompute's error in place of
// the definition's value.
ObjHandle ConclusionOf(ObjHandle equation) {
  ObjHandle statement = OwningProp(equation);
  return statement && TypeOf(statement) == 'C' ? statement : kNoObj;
}

class Translator {
 public:
  // With `hoistNames`, each name is read once at the start into a register of its own (only right
  // for a program without call-outs, which might change a binding).
  Translator(CompiledProgram& p, bool hoistNames) : p_(p), hoistNames_(hoistNames) {
    parameters_.fill(-1);
  }

  bool Translate(ObjHandle root) {
    int result = Node(root, 0, 0, kNoObj);
    if (failed_ || rootIsCallOut_) return false;
    if (hoistNames_) {
      p_.nameRegisters = nameRegisters_;
      p_.realCode = CodeForRealNames(result);
    }
    p_.result = static_cast<uint8_t>(result);
    p_.stackEntries = maxPending_ + kScratchRegisters + 1;
    return true;
  }

 private:
  // The register holding node's value, evaluated `depth` levels below the root with `s` values
  // on the stack beneath it; `caller` is the node whose evaluation evaluates it.
  int Node(ObjHandle node, int depth, int s, ObjHandle caller) {
    if (failed_) return 0;
    if (s + kScratchRegisters >= nextConstant_ || depth > kMaxCalcDepth / 2) return Fail();
    if (depth > p_.maxDepth) p_.maxDepth = depth;
    switch (TypeOf(node)) {
      case '(': return Node(ChildAt(node, 0), depth + 1, s, node);
      case 'i': return Constant(IntPayload(node), true);
      case 'r': return Constant(RealPayload(node), false);
      case 'n': return NumberText(node);
      case '?': return Constant(NotANumber, false);
      case 'v': return Name(node, depth, s, caller);
      case '\'': return UndeclaredName(node, depth, s, caller);
      case '`': return Parameter(node, depth, s, caller);
      case '+': return Sum(node, depth, s);
      case '-': return Unary(CompiledOp::kNeg, node, depth, s);
      case '%': p_.polls = true; return Unary(CompiledOp::kSqrt, node, depth, s);
      case '|': return Unary(CompiledOp::kAbs, node, depth, s);
      case '/': return Binary(node, depth, s, &Translator::Div);
      case '^': return Binary(node, depth, s, &Translator::Pow);
      case '$': return Root(node, depth, s);
      case '*': return Product(node, depth, s, caller);
      case ';': return Application(node, depth, s, caller);
      case '<': return Ordering(CompiledOp::kLess, node, depth, s);
      case '>': return Ordering(CompiledOp::kGreater, node, depth, s);
      case '[': return Ordering(CompiledOp::kLessOrEqual, node, depth, s);
      case ']': return Ordering(CompiledOp::kGreaterOrEqual, node, depth, s);
      case '=': return Equal(node, depth, s);
      case '\\': return NotEqual(node, depth, s);
      case '{': return Conditional(node, depth, s, caller);
      case 'm': return Fail();  // never a scalar
      default: return CallOut(node, depth, s, caller, false);
    }
  }

  // The code with the types that follow when every name holds a real that is not an integer: an
  // operation with a real operand is the real one. Where paths join, only constants and names
  // keep their known types. Sets realOnly when the code writes nothing but reals and its result
  // is one.
  std::vector<CompiledInstr> CodeForRealNames(int result) {
    Known known[kMaxCompiledRegisters];
    bool fixed[kMaxCompiledRegisters] = {};
    for (int k = 0; k < kMaxCompiledRegisters; ++k) {
      fixed[k] = constant_[k];
      known[k] = constant_[k] ? known_[k] : Known::kAny;
    }
    for (uint8_t k : nameRegisters_) {
      fixed[k] = true;
      known[k] = Known::kReal;
    }
    std::vector<bool> joins(p_.code.size() + 1);
    for (const CompiledInstr& in : p_.code) {
      if (in.op == CompiledOp::kTest) joins[static_cast<size_t>(in.arg2)] = true;
      if (in.op == CompiledOp::kTest || in.op == CompiledOp::kJump)
        joins[static_cast<size_t>(in.arg)] = true;
    }
    std::vector<CompiledInstr> code = p_.code;
    bool realOnly = true;
    for (size_t pc = 0; pc < code.size(); ++pc) {
      if (joins[pc])
        for (int k = 0; k < kMaxCompiledRegisters; ++k)
          if (!fixed[k]) known[k] = Known::kAny;
      CompiledInstr& in = code[pc];
      bool real = known[in.a] == Known::kReal || known[in.b] == Known::kReal;
      switch (in.op) {
        case CompiledOp::kAdd: if (real) in.op = CompiledOp::kAddReal; break;
        case CompiledOp::kMul: if (real) in.op = CompiledOp::kMulReal; break;
        case CompiledOp::kDiv: if (real) in.op = CompiledOp::kDivReal; break;
        case CompiledOp::kNeg: if (known[in.a] == Known::kReal) in.op = CompiledOp::kNegReal; break;
        case CompiledOp::kPow: if (known[in.b] == Known::kReal) in.op = CompiledOp::kPowReal; break;
        default: break;
      }
      switch (in.op) {
        case CompiledOp::kAddReal: case CompiledOp::kMulReal: case CompiledOp::kDivReal:
        case CompiledOp::kNegReal: case CompiledOp::kReciprocal: case CompiledOp::kSqrt:
        case CompiledOp::kAbs: case CompiledOp::kBuiltin: case CompiledOp::kFunction:
        case CompiledOp::kUndefined: known[in.dst] = Known::kReal; break;
        case CompiledOp::kMove: known[in.dst] = known[in.a]; break;
        // A base that is a real makes every integer power a real.
        case CompiledOp::kPowInt: known[in.dst] = known[in.a]; break;
        case CompiledOp::kTest: case CompiledOp::kJump: case CompiledOp::kRecord: break;
        default: known[in.dst] = Known::kAny;
      }
      if (in.op == CompiledOp::kTest || in.op == CompiledOp::kJump ||
          (in.op != CompiledOp::kRecord && known[in.dst] != Known::kReal))
        realOnly = false;
    }
    p_.realOnly = realOnly && known[result] == Known::kReal;
    if (p_.realOnly) {
      // Code without jumps records the same propositions in the same order on every run.
      std::erase_if(code, [this](const CompiledInstr& in) {
        if (in.op != CompiledOp::kRecord) return false;
        for (int32_t k = in.arg; k < in.arg + in.arg2; ++k)
          p_.realContingencies.push_back(p_.contingencies[static_cast<size_t>(k)]);
        return true;
      });
      code.push_back({CompiledOp::kEnd, 0, 0, 0, 0, 0});
    }
    return code;
  }

  int Fail() {
    failed_ = true;
    return 0;
  }

  int Constant(double v, bool isInt) {
    for (int k = nextConstant_ + 1; k < kMaxCompiledRegisters; ++k)
      if (constant_[k] && p_.regs.isInt[k] == isInt && std::memcmp(&p_.regs.value[k], &v, sizeof v) == 0)
        return k;
    if (nextConstant_ <= maxTemp_ + kScratchRegisters) return Fail();
    int k = nextConstant_--;
    p_.regs.value[k] = v;
    p_.regs.isInt[k] = isInt;
    known_[k] = isInt ? Known::kAny : Known::kReal;
    constant_[k] = true;
    return k;
  }
  bool IsConstant(int k) const { return constant_[k]; }
  bool IsReal(int k) const { return known_[k] == Known::kReal; }

  // A typed number: an integer when its value is one in the 32-bit range.
  int NumberText(ObjHandle node) {
    double v = NumberTextValue(node);
    double rounded = std::floor(v + 0.5);
    if (rounded == v && rounded >= -2147483648.0 && rounded <= 2147483647.0)
      return Constant(static_cast<int32_t>(rounded), true);
    return Constant(v, false);
  }

  // Appends an instruction writing dst, or folds it when its operands are constants.
  int Emit(CompiledOp op, int dst, int a, int b, Known known, int32_t arg = 0,
           int32_t arg2 = 0) {
    if (failed_) return 0;
    CompiledInstr instr{op, static_cast<uint8_t>(dst), static_cast<uint8_t>(a),
                        static_cast<uint8_t>(b), arg, arg2};
    if (IsFoldable(op) && IsConstant(a) && (IsUnaryOp(op) || IsConstant(b))) {
      CompiledRegisters scratch = p_.regs;
      if (RunCompiledInstr(instr, scratch)) return Constant(scratch.value[dst], scratch.isInt[dst]);
    }
    return Append(instr, known);
  }
  // Appends an instruction as it stands.
  int Append(const CompiledInstr& instr, Known known) {
    if (instr.dst > maxTemp_) maxTemp_ = instr.dst;
    if (nextConstant_ <= maxTemp_ + kScratchRegisters) return Fail();
    p_.code.push_back(instr);
    known_[instr.dst] = known;
    return instr.dst;
  }

  int CallOut(ObjHandle node, int depth, int s, ObjHandle caller, bool step) {
    if (depth == 0) rootIsCallOut_ = true;
    return Emit(CompiledOp::kCallOut, s, 0, 0, Known::kAny, AddCallOut(node, caller, depth, step));
  }
  // The index of a new call-out, made where the translation stands.
  int32_t AddCallOut(ObjHandle node, ObjHandle parent, int depth, bool step) {
    if (inBody_ > 0) callOutInBody_ = true;
    ObjHandle definition = definitionScopes_.empty() ? kNoObj : definitionScopes_.back();
    p_.callOuts.push_back({node, parent, definition, depth, step, pending_});
    return static_cast<int32_t>(p_.callOuts.size() - 1);
  }

  // The index of name in the program's names: one for all the records of a name that share its
  // knowledge entry, and so its binding.
  int32_t NameIndex(ObjHandle name) {
    KnowledgeEntry* entry = FindKnowledgeEntry(name);
    for (size_t k = 0; k < p_.names.size(); ++k)
      if (p_.names[k].name == name || (entry && p_.names[k].entry == entry))
        return static_cast<int32_t>(k);
    p_.names.push_back({name, entry});
    return static_cast<int32_t>(p_.names.size() - 1);
  }

  int Name(ObjHandle node, int depth, int s, ObjHandle caller) {
    switch (int id = GetBuiltinId(node)) {
      case 0: break;
      case kBuiltinPi:
      case kBuiltinE:
      case kBuiltinInfinity:
      case kBuiltinDegree: {
        if (SaveStackPointer() < 64) return Fail();  // no room to take the value
        BuiltinConstantValue(id, nullptr);
        return Constant(PopReal(), false);
      }
      case kBuiltinImaginaryUnit: return Fail();  // complex throughout
      default: return CallOut(node, depth, s, caller, false);
    }
    const KnowledgeEntry* entry = FindKnowledgeEntry(node);
    if (entry == nullptr) return CallOut(node, depth, s, caller, false);
    if (entry->definition) return DefinedName(node, entry, depth, s, caller);
    p_.readsNames = true;
    int32_t index = NameIndex(node);
    if (!hoistNames_) return Emit(CompiledOp::kLoadName, s, 0, 0, Known::kAny, index);
    if (static_cast<size_t>(index) < nameRegisters_.size()) return nameRegisters_[static_cast<size_t>(index)];
    if (nextConstant_ <= maxTemp_ + kScratchRegisters) return Fail();
    int k = nextConstant_--;
    known_[k] = Known::kAny;
    nameRegisters_.push_back(static_cast<uint8_t>(k));
    return k;
  }

  // Calc binds an undeclared name to the declaration visible from it, each time; a name no
  // declaration is visible for is a built-in or undefined.
  int UndeclaredName(ObjHandle node, int depth, int s, ObjHandle caller) {
    if (TypeOf(BindUndeclaredName(node)) == 'v') return Name(node, depth, s, caller);
    if (GetBuiltinId(node) != 0) return Name(node, depth, s, caller);
    return Constant(NotANumber, false);
  }

  int Push(int k) {
    pending_.push_back(static_cast<uint8_t>(k));
    if (static_cast<int>(pending_.size()) > maxPending_) maxPending_ = static_cast<int>(pending_.size());
    return k;
  }
  void Pop() { pending_.pop_back(); }

  int Add(int dst, int left, int right) {
    bool real = IsReal(left) || IsReal(right);
    return Emit(real ? CompiledOp::kAddReal : CompiledOp::kAdd, dst, left, right,
                real ? Known::kReal : Known::kAny);
  }
  int Mul(int dst, int left, int right) {
    bool real = IsReal(left) || IsReal(right);
    return Emit(real ? CompiledOp::kMulReal : CompiledOp::kMul, dst, left, right,
                real ? Known::kReal : Known::kAny);
  }
  int Div(int dst, int left, int right) {
    bool real = IsReal(left) || IsReal(right);
    return Emit(real ? CompiledOp::kDivReal : CompiledOp::kDiv, dst, left, right,
                real ? Known::kReal : Known::kAny);
  }

  int Pow(int dst, int base, int exponent) {
    if (IsConstant(exponent) && p_.regs.isInt[exponent])
      return IntPower(dst, base, static_cast<int32_t>(p_.regs.value[exponent]));
    CompiledOp op = IsReal(exponent) ? CompiledOp::kPowReal : CompiledOp::kPow;
    return Emit(op, dst, base, exponent, Known::kAny);
  }

  // base ^ n multiplied out in the order of repeated squaring.
  int IntPower(int dst, int base, int32_t n) {
    if (n == 0) return Constant(1, true);
    if (n > kMaxUnrolledPower || n < -kMaxUnrolledPower)
      return Emit(CompiledOp::kPowInt, dst, base, 0, Known::kAny, n);
    const int square = dst + 1, product = dst + 2;
    if (n < 0) base = Emit(CompiledOp::kReciprocal, square, base, 0, Known::kReal);
    uint32_t m = n < 0 ? static_cast<uint32_t>(-int64_t{n}) : static_cast<uint32_t>(n);
    int acc = -1;  // 1: the first factor needs no multiplication
    for (;;) {
      if (m & 1) {
        if (acc >= 0) acc = Mul(product, acc, base);
        else acc = (m > 1 && base == square) ? Emit(CompiledOp::kMove, product, base, 0, known_[base])
                                             : base;
      }
      m >>= 1;
      if (m == 0) break;
      base = Mul(square, base, base);
    }
    // The last instruction wrote the power: it writes dst instead.
    if ((acc == square || acc == product) && !failed_) {
      p_.code.back().dst = static_cast<uint8_t>(dst);
      known_[dst] = known_[acc];
      return dst;
    }
    return acc;
  }

  int Unary(CompiledOp op, ObjHandle node, int depth, int s) {
    int a = Node(ChildAt(node, 0), depth + 1, s, node);
    Known known = op == CompiledOp::kNeg ? known_[a] : Known::kReal;
    return Emit(op, s, a, 0, known);
  }

  int Binary(ObjHandle node, int depth, int s, int (Translator::*op)(int, int, int)) {
    int a = Push(Node(ChildAt(node, 0), depth + 1, s, node));
    int b = Node(ChildAt(node, 1), depth + 1, s + 1, node);
    Pop();
    return (this->*op)(s, a, b);
  }

  int Sum(ObjHandle node, int depth, int s) {
    int acc = Node(ChildAt(node, 0), depth + 1, s, node);
    for (int i = 1; i < ChildCount(node); ++i) {
      Push(acc);
      int term = Node(ChildAt(node, i), depth + 1, s + 1, node);
      Pop();
      acc = Add(s, acc, term);
    }
    return acc;
  }

  // radicand ^ (1 / index).
  int Root(ObjHandle node, int depth, int s) {
    int radicand = Push(Node(ChildAt(node, 0), depth + 1, s, node));
    int one = Push(Constant(1, true));
    int index = Node(ChildAt(node, 1), depth + 1, s + 2, node);
    Pop();
    int exponent = Div(s + 1, one, index);
    Pop();
    return Pow(s, radicand, exponent);
  }

  // Factors from the last to the first, each multiplying the value so far from the left; a
  // differential d·x closing the product is the variable's step.
  int Product(ObjHandle node, int depth, int s, ObjHandle caller) {
    int n = ChildCount(node);
    if (n < 1) return CallOut(node, depth, s, caller, false);
    auto isDifferential = [&](int i) {
      return i == n - 2 && GetBuiltinId(ChildAt(node, i)) == kBuiltinDifferential &&
             IsVariable(ChildAt(node, i + 1));
    };
    auto isOperator = [&](int i) {
      ObjType type = TypeOf(ChildAt(node, i));
      return type == 's' || type == 'p' || isDifferential(i);
    };
    int k = 0;
    while (k < n - 1 && !isOperator(k)) ++k;
    int acc;
    if (k == n - 1) {
      acc = Node(ChildAt(node, k), depth + 1, s, node);
    } else if (TypeOf(ChildAt(node, k)) == 's' || TypeOf(ChildAt(node, k)) == 'p') {
      return CallOut(node, depth, s, caller, false);  // a summation or partial derivative
    } else {
      ObjHandle variable = ChildAt(node, k + 1);
      int32_t callOut = AddCallOut(variable, node, depth + 1, true);
      acc = Emit(CompiledOp::kStep, s, 0, 0, Known::kAny, NameIndex(variable), callOut);
    }
    if (k > 0) p_.polls = true;
    for (int i = k - 1; i >= 0; --i) {
      Push(acc);
      int factor = Node(ChildAt(node, i), depth + 1, s + 1, node);
      Pop();
      acc = Mul(s, acc, factor);
    }
    return acc;
  }

  int Application(ObjHandle node, int depth, int s, ObjHandle caller) {
    ObjHandle head = ChildAt(node, 0);
    if (TypeOf(head) == '\'') BindUndeclaredName(head);
    int id = TypeOf(head) == 'v' || TypeOf(head) == '\'' ? GetBuiltinId(head) : 0;
    if (id == 0 && TypeOf(head) != '_' && IsVariable(head))
      return UserFunction(node, head, depth, s, caller);
    if (!IsPlainBuiltin(id)) return CallOut(node, depth, s, caller, false);
    // Calc takes a zero or a pole at an exact multiple of pi from the multiple: a constant where
    // the argument is written so, Calc's own value where it may be so through definitions.
    double exact;
    if (TrigValueAtPiMultiple(id, ChildAt(node, 1), exact) && (exact == 0 || std::isnan(exact)))
      return Constant(std::isnan(exact) ? NotANumber : 0.0, false);
    if (MayBeExactZeroOrPole(id, ChildAt(node, 1))) return CallOut(node, depth, s, caller, false);
    int a = Node(ChildAt(node, 1), depth + 1, s, node);
    int function = RealFunctionIndex(id);
    if (function >= 0) return Emit(CompiledOp::kFunction, s, a, 0, Known::kReal, id, function);
    return Emit(CompiledOp::kBuiltin, s, a, 0, Known::kReal, id);
  }

  // Each side is popped as a real before the other is evaluated.
  int Ordering(CompiledOp op, ObjHandle node, int depth, int s) {
    int a = Node(ChildAt(node, 0), depth + 1, s, node);
    int b = Node(ChildAt(node, 1), depth + 1, s + 1, node);
    return Emit(op, s, a, b, Known::kAny);
  }

  int Equal(ObjHandle node, int depth, int s) {
    int a = Push(Node(ChildAt(node, 0), depth + 1, s, node));
    int b = Node(ChildAt(node, 1), depth + 1, s + 1, node);
    Pop();
    return Emit(CompiledOp::kEqual, s, a, b, Known::kAny);
  }

  // 1 - (a = b), the comparison evaluated above the 1.
  int NotEqual(ObjHandle node, int depth, int s) {
    int one = Push(Constant(1, true));
    int equal = Equal(node, depth, s + 1);
    Pop();
    int negated = Emit(CompiledOp::kNeg, s + 1, equal, 0, Known::kAny);
    return Add(s, one, negated);
  }

  // The value of the first row whose condition holds; undefined when a condition is undefined or
  // none holds.
  int Conditional(ObjHandle node, int depth, int s, ObjHandle caller) {
    ObjHandle matrix = ChildAt(node, 0);
    int rows = 0, cols = 0;
    if (TypeOf(matrix) == 'm') GetDimensions(matrix, rows, cols);
    if (cols != 2) return CallOut(node, depth, s, caller, false);
    std::vector<size_t> toEnd;
    const auto dst = static_cast<uint8_t>(s);
    for (int r = 0; r < rows && !failed_; ++r) {
      int condition = Node(ChildAt(matrix, 2 * r + 1), depth + 1, s, node);
      size_t test = p_.code.size();
      Append({CompiledOp::kTest, dst, static_cast<uint8_t>(condition), 0, 0, 0}, Known::kAny);
      int value = Node(ChildAt(matrix, 2 * r), depth + 1, s, node);
      if (value != s) Append({CompiledOp::kMove, dst, static_cast<uint8_t>(value), 0, 0, 0}, Known::kAny);
      toEnd.push_back(test);
      toEnd.push_back(p_.code.size());
      Append({CompiledOp::kJump, 0, 0, 0, 0, 0}, Known::kAny);
      if (!failed_) p_.code[test].arg = static_cast<int32_t>(p_.code.size());
    }
    Append({CompiledOp::kUndefined, dst, 0, 0, 0, 0}, Known::kAny);
    if (failed_) return 0;
    auto end = static_cast<int32_t>(p_.code.size());
    for (size_t at : toEnd) {
      if (p_.code[at].op == CompiledOp::kTest) p_.code[at].arg2 = end;
      else p_.code[at].arg = end;
    }
    known_[s] = Known::kAny;
    return s;
  }

  // Whether the definition (an equation) of the name with `entry` goes in the name's place: Calc
  // evaluates it, and it is not being translated already. The program checks on each run that
  // Calc still does or does not, as the translation found.
  bool CanTranslateDefinition(const KnowledgeEntry* entry) {
    ObjHandle equation = entry->definition, conclusion = ConclusionOf(equation);
    bool inPlace = CalcEvaluatesDefinition(*entry, conclusion);
    p_.definitions.push_back({entry, equation, ChildAt(equation, 1), conclusion, inPlace});
    return inPlace &&
           std::find(translating_.begin(), translating_.end(), entry) == translating_.end();
  }

  // A name's definition in its place: the right side of its equation evaluated one level deeper.
  int DefinedName(ObjHandle node, const KnowledgeEntry* entry, int depth, int s, ObjHandle caller) {
    ObjHandle equation = entry->definition;
    if (TypeOf(equation) != '=' || !CanTranslateDefinition(entry))
      return CallOut(node, depth, s, caller, false);
    ObjHandle rightSide = ChildAt(equation, 1);
    return Definition(node, entry, rightSide, [&] {
      translating_.push_back(entry);
      int value = Node(rightSide, depth + 1, s, node);
      translating_.pop_back();
      return value;
    });
  }

  // What the translation of any definition adds around `body`: the interrupt poll Calc makes
  // before it, and the propositions Calc records after it.
  template <class Body>
  int Definition(ObjHandle name, const KnowledgeEntry* entry, ObjHandle source, Body&& body) {
    ObjHandle equation = entry->definition;
    p_.readsNames = p_.polls = true;
    definitionScopes_.push_back(source);
    int result = body();
    definitionScopes_.pop_back();
    auto first = static_cast<int32_t>(p_.contingencies.size());
    p_.contingencies.push_back(ContingencyOf(equation));
    if (ObjHandle declaration = BaseDeclaration(name))
      p_.contingencies.push_back(ContingencyOf(declaration));
    if (!failed_)
      p_.code.push_back({CompiledOp::kRecord, 0, 0, 0, first,
                         static_cast<int32_t>(p_.contingencies.size()) - first});
    return result;
  }

  // A parameter of a user function being translated is its argument's register; any other
  // wildcard reads Calc's slots.
  int Parameter(ObjHandle node, int depth, int s, ObjHandle caller) {
    int slot = WildcardSlotIndex(node);
    if (slot >= 0 && parameters_[static_cast<size_t>(slot)] >= 0)
      return parameters_[static_cast<size_t>(slot)];
    return CallOut(node, depth, s, caller, false);
  }

  // f(actual) with f(?u) = body, or f([a, b]) with f([?u, ?v]) = body: the arguments in turn on
  // the stack, then the body with the parameters standing for them, its value in the arguments'
  // place. Any other form is Calc's, which reports what is wrong with it.
  int UserFunction(ObjHandle app, ObjHandle head, int depth, int s, ObjHandle caller) {
    const KnowledgeEntry* entry = FindKnowledgeEntry(head);
    if (!entry || !entry->definition || TypeOf(entry->definition) != '=' ||
        TypeOf(ChildAt(entry->definition, 0)) != ';' || !CanTranslateDefinition(entry))
      return CallOut(app, depth, s, caller, false);
    ObjHandle equation = entry->definition;
    ObjHandle formals = WithoutParentheses(ChildAt(ChildAt(equation, 0), 1));
    ObjHandle actual = ChildAt(app, 1);
    std::vector<ObjHandle> arguments{actual}, parameters{formals};
    if (TypeOf(formals) == 'm') {
      ObjHandle actuals = WithoutParentheses(actual);
      if (TypeOf(actuals) != 'm' || ChildCount(actuals) != ChildCount(formals) ||
          ChildCount(actuals) > kMaxFunctionArguments)
        return CallOut(app, depth, s, caller, false);
      arguments.clear();
      parameters.clear();
      for (int i = 0; i < ChildCount(formals); ++i) {
        arguments.push_back(ChildAt(actuals, i));
        parameters.push_back(ChildAt(formals, i));
      }
    }
    for (ObjHandle parameter : parameters)
      if (TypeOf(parameter) != '`' || WildcardSlotIndex(parameter) < 0)
        return CallOut(app, depth, s, caller, false);

    const Snapshot saved = Save();
    ObjHandle body = ChildAt(equation, 1);
    int result = Definition(head, entry, equation, [&] {
      std::array<int, kWildcardSlots> bound = parameters_;
      const auto count = static_cast<int>(arguments.size());
      for (int i = 0; i < count; ++i) {
        int k = Push(Node(arguments[static_cast<size_t>(i)], depth + 1, s + i, app));
        bound[static_cast<size_t>(WildcardSlotIndex(parameters[static_cast<size_t>(i)]))] = k;
      }
      std::swap(parameters_, bound);
      ++inBody_;
      translating_.push_back(entry);
      int value = Node(body, depth + 1, s + count, app);
      translating_.pop_back();
      --inBody_;
      std::swap(parameters_, bound);
      for (int i = 0; i < count; ++i) Pop();
      // The value takes the arguments' place unless it stays in a register below them.
      if (value > s && value <= maxTemp_) value = Emit(CompiledOp::kMove, s, value, 0, known_[value]);
      return value;
    });
    if (!failed_ && !callOutInBody_) return result;
    Restore(saved);
    return CallOut(app, depth, s, caller, false);
  }

  // The translation so far, to go back to when a user function's body cannot be translated.
  struct Snapshot {
    CompiledProgram program;
    std::vector<uint8_t> nameRegisters;
    std::array<bool, kMaxCompiledRegisters> constant;
    std::array<Known, kMaxCompiledRegisters> known;
    int nextConstant, maxTemp, maxPending;
    bool failed, rootIsCallOut, callOutInBody;
  };
  Snapshot Save() const {
    Snapshot saved{p_, nameRegisters_, {}, {}, nextConstant_, maxTemp_, maxPending_, failed_,
                   rootIsCallOut_, callOutInBody_};
    std::copy(std::begin(constant_), std::end(constant_), saved.constant.begin());
    std::copy(std::begin(known_), std::end(known_), saved.known.begin());
    return saved;
  }
  void Restore(const Snapshot& saved) {
    p_ = saved.program;
    nameRegisters_ = saved.nameRegisters;
    std::copy(saved.constant.begin(), saved.constant.end(), std::begin(constant_));
    std::copy(saved.known.begin(), saved.known.end(), std::begin(known_));
    nextConstant_ = saved.nextConstant;
    maxTemp_ = saved.maxTemp;
    maxPending_ = saved.maxPending;
    failed_ = saved.failed;
    rootIsCallOut_ = saved.rootIsCallOut;
    callOutInBody_ = saved.callOutInBody;
  }

  CompiledProgram& p_;
  bool hoistNames_;
  // The entries whose definitions are being translated, outermost first, and what Calc's
  // circular-definition guard would report for each (DefinitionScope).
  std::vector<const KnowledgeEntry*> translating_;
  std::vector<ObjHandle> definitionScopes_;
  // By wildcard letter, the register of the argument a parameter stands for; -1: none.
  std::array<int, kWildcardSlots> parameters_;
  int inBody_ = 0;  // user functions' bodies being translated
  bool callOutInBody_ = false;
  std::vector<uint8_t> nameRegisters_;  // by name index, when hoisted
  bool constant_[kMaxCompiledRegisters] = {};
  std::vector<uint8_t> pending_;  // the registers of the values the stack holds, bottom first
  Known known_[kMaxCompiledRegisters] = {};
  int nextConstant_ = kMaxCompiledRegisters - 1;  // constants take registers from the top down
  int maxTemp_ = -1;
  int maxPending_ = 0;
  bool failed_ = false;
  bool rootIsCallOut_ = false;
};

}  // namespace

bool TranslateToProgram(ObjHandle expr, CompiledProgram& program) {
  program.stamp = KnowledgeStamp::Now();
  if (!Translator(program, true).Translate(expr)) return false;
  if (program.callOuts.empty()) {
    if (program.realOnly) ThreadRealCode(program);
    return true;
  }
  program = CompiledProgram{};
  program.stamp = KnowledgeStamp::Now();
  return Translator(program, false).Translate(expr);
}

}  // namespace zv
