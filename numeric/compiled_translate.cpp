// Translation of an expression into its compiled program. Each node's value goes where the tree
// walk would push it: the register of its depth on the value stack. The translation keeps the
// list of values the stack would hold beneath the node being translated, for the call-outs.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/float_values.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/number_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"
#include "numeric/compiled_program.h"
#include "numeric/knowledge.h"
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
    case CompiledOp::kJump: return false;
    default: return true;
  }
}

bool IsUnary(CompiledOp op) {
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

class Translator {
 public:
  // With `hoistNames`, each name is read once at the start into a register of its own (only right
  // for a program without call-outs, which might change a binding).
  Translator(CompiledProgram& p, bool hoistNames) : p_(p), hoistNames_(hoistNames) {}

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
        case CompiledOp::kTest: case CompiledOp::kJump: break;
        default: known[in.dst] = Known::kAny;
      }
      if (in.op == CompiledOp::kTest || in.op == CompiledOp::kJump || known[in.dst] != Known::kReal)
        realOnly = false;
    }
    p_.realOnly = realOnly && known[result] == Known::kReal;
    if (p_.realOnly) code.push_back({CompiledOp::kEnd, 0, 0, 0, 0, 0});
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
    if (IsFoldable(op) && IsConstant(a) && (IsUnary(op) || IsConstant(b))) {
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
    p_.callOuts.push_back({node, caller, depth, step, pending_});
    return Emit(CompiledOp::kCallOut, s, 0, 0, Known::kAny,
                static_cast<int32_t>(p_.callOuts.size() - 1));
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
    // A name with a definition is evaluated by Calc, which records it as a contingency.
    if (entry == nullptr || entry->definition) return CallOut(node, depth, s, caller, false);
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
      p_.callOuts.push_back({variable, node, depth + 1, true, pending_});
      acc = Emit(CompiledOp::kStep, s, 0, 0, Known::kAny, NameIndex(variable),
                 static_cast<int32_t>(p_.callOuts.size() - 1));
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
    if (!IsPlainBuiltin(id)) return CallOut(node, depth, s, caller, false);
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

  CompiledProgram& p_;
  bool hoistNames_;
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
  if (program.callOuts.empty()) return true;
  program = CompiledProgram{};
  program.stamp = KnowledgeStamp::Now();
  return Translator(program, false).Translate(expr);
}

}  // namespace zv
