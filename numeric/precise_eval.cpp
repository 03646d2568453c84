/*
 * Evaluates an expression with MPFR at rising precision and decides whether its digits can be
 * relied on. Translation walks the expression once and appends nodes to a flat list, children
 * before parents, giving up with -1 at the first part that does not fit. ValueAt then walks that
 * list from the root, doubling the bits each time. Operations report whether their result is
 * exact, and an inexact result that has lost too many bits clears a flag that discards the whole
 * walk. A value is accepted when two successive sound walks agree.
 */
#include "numeric/precise_eval.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/errors.h"
#include "base/work_budget.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/number_text.h"
#include "core/wildcard_slots.h"
#include "numeric/builtin_ids.h"
#include "numeric/calc.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {

enum class PreciseOp {
  kConstant,
  kPi,
  kE,
  kVariable,
  kNeg,
  kSum,
  kProduct,
  kQuotient,
  kPower,
  kIntPower,
  kSqrt,
  kRoot,
  kAbs,
  kFunction
};

// Children are indices into the expression's node list, so they stay valid while the list grows.
// Parents may share a child, as when a user function's body names its parameter twice; a shared
// node is evaluated again at each use.
struct PreciseNode {
  PreciseOp op = PreciseOp::kConstant;
  std::vector<int> children;
  double constant = 0;  // kConstant's value
  long exponent = 0;    // kIntPower's exponent, kRoot's index
  int builtin = 0;      // kFunction's built-in
};

namespace {

// Bits beyond a double's that an evaluation must keep, and the agreement asked of two.
constexpr mpfr_prec_t kGuardBits = 64;
constexpr mpfr_exp_t kAgreementBits = 80;
// Raising to n multiplies the relative error by |n|, so within this bound a whole-number power
// costs at most about 20 bits, well inside the guard bits. That is why Eval has no check for
// kIntPower; larger exponents go through kPower, which has one.
constexpr long kMaxIntPower = 1L << 20;

// Keep this list in step with Apply, whose default case yields a NaN marked exact: an id accepted
// here but absent there could make ValueAt report kUndefined.
bool IsKnownFunction(int id) {
  switch (id) {
    case kBuiltinSin:
    case kBuiltinCos:
    case kBuiltinTan:
    case kBuiltinCot:
    case kBuiltinSec:
    case kBuiltinCsc:
    case kBuiltinArcSin:
    case kBuiltinArcCos:
    case kBuiltinArcTan:
    case kBuiltinSinh:
    case kBuiltinCosh:
    case kBuiltinTanh:
    case kBuiltinExp:
    case kBuiltinLn:
    case kBuiltinLog:
    case kBuiltinFloor:
    case kBuiltinCeiling:
    case kBuiltinCsch:
    case kBuiltinSech:
    case kBuiltinCoth:
    case kBuiltinArcSinh:
    case kBuiltinArcCosh:
    case kBuiltinArcTanh:
    case kBuiltinGamma:
      return true;
    default:
      return false;
  }
}

// Functions whose value swings with its argument's last digits once the argument is large.
bool IsPeriodicOrExponential(int id) {
  switch (id) {
    case kBuiltinSin:
    case kBuiltinCos:
    case kBuiltinTan:
    case kBuiltinCot:
    case kBuiltinSec:
    case kBuiltinCsc:
    case kBuiltinSinh:
    case kBuiltinCosh:
    case kBuiltinCsch:
    case kBuiltinSech:
    case kBuiltinExp:
    case kBuiltinGamma:
      return true;
    default:
      return false;
  }
}

// Whether an inexact argument of this size leaves fewer digits than the evaluation must keep.
bool ArgumentTooLarge(mpfr_srcptr a, mpfr_prec_t precision) {
  // At 320 bits the limit is exponent 256: an argument of 2^256 or more has at most 63 bits left
  // after the binary point. The regularity test comes first because zero, NaN and infinities have
  // no exponent to read.
  return mpfr_regular_p(a) && mpfr_get_exp(a) > precision - kGuardBits;
}

}  // namespace

class PreciseTranslator {
 public:
  // The variable is recognised by its knowledge entry. Without a variable that entry is null, and
  // Name rejects names that have no entry before it compares, so none of them is mistaken for the
  // variable.
  PreciseTranslator(PreciseExpr& expr, ObjHandle variable)
      : expr_(expr), variableEntry_(variable ? FindKnowledgeEntry(variable) : nullptr) {}

  // The node of e, or -1 when e holds a part that cannot be translated.
  int Node(ObjHandle e, int depth) {
    // The limit also ends definitions that lead back to themselves, such as a = a + 1, which Name
    // would otherwise follow forever.
    constexpr int kMaxDepth = 200;
    if (!e || depth > kMaxDepth) return -1;
    switch (TypeOf(e)) {
      case '(':
        return Node(ChildAt(e, 0), depth + 1);
      case 'i':
        return Constant(IntPayload(e));
      case 'r':
        return Constant(RealPayload(e));
      case 'n':
        return Constant(NumberTextValue(e));
      case 'v':
      case '\'':
        return Name(e, depth);
      case '`':
        return Parameter(e);
      case '-':
        return Operation(PreciseOp::kNeg, e, 1, depth);
      case '%':
        return Operation(PreciseOp::kSqrt, e, 1, depth);
      case '|':
        return Operation(PreciseOp::kAbs, e, 1, depth);
      case '/':
        return Operation(PreciseOp::kQuotient, e, 2, depth);
      case '+':
        return Operation(PreciseOp::kSum, e, ChildCount(e), depth);
      case '*':
        return Operation(PreciseOp::kProduct, e, ChildCount(e), depth);
      case '^':
        return Power(e, depth);
      case '$':
        return Root(e, depth);
      case ';':
        return Application(e, depth);
      default:
        return -1;
    }
  }

 private:
  int Add(PreciseNode node) {
    expr_.nodes_.push_back(std::move(node));
    return static_cast<int>(expr_.nodes_.size() - 1);
  }
  int Constant(double v) {
    if (!std::isfinite(v)) return -1;
    PreciseNode node;
    node.constant = v;
    return Add(node);
  }
  int Operation(PreciseOp op, ObjHandle e, int count, int depth) {
    // For sums and products, count is the child count itself, so what is refused there is an empty
    // one: Eval reads children[0] without checking.
    if (count < 1 || ChildCount(e) != count) return -1;
    PreciseNode node;
    node.op = op;
    for (int i = 0; i < count; ++i) {
      int child = Node(ChildAt(e, i), depth + 1);
      if (child < 0) return -1;
      node.children.push_back(child);
    }
    return Add(std::move(node));
  }
  // A whole number written as one, negated or not; false for anything else.
  static bool WholeNumber(ObjHandle e, long& n) {
    if (TypeOf(e) == '(') return WholeNumber(ChildAt(e, 0), n);
    if (TypeOf(e) == '-' && WholeNumber(ChildAt(e, 0), n)) {
      n = -n;
      return true;
    }
    if (TypeOf(e) != 'i') return false;
    n = IntPayload(e);
    return true;
  }
  int Power(ObjHandle e, int depth) {
    long n = 0;
    if (ChildCount(e) != 2) return -1;
    if (!WholeNumber(ChildAt(e, 1), n) || n > kMaxIntPower || n < -kMaxIntPower)
      return Operation(PreciseOp::kPower, e, 2, depth);
    PreciseNode node;
    node.op = PreciseOp::kIntPower;
    node.exponent = n;
    int base = Node(ChildAt(e, 0), depth + 1);
    if (base < 0) return -1;
    node.children.push_back(base);
    return Add(std::move(node));
  }
  // radicand ^ (1 / index), as the tree walk evaluates it: no real root of a negative radicand.
  int Root(ObjHandle e, int depth) {
    long n = 0;
    if (ChildCount(e) != 2 || !WholeNumber(ChildAt(e, 1), n) || n < 1) return -1;
    PreciseNode node;
    node.op = PreciseOp::kRoot;
    node.exponent = n;
    int radicand = Node(ChildAt(e, 0), depth + 1);
    if (radicand < 0) return -1;
    node.children.push_back(radicand);
    return Add(std::move(node));
  }
  int Application(ObjHandle e, int depth) {
    ObjHandle head = ChildAt(e, 0);
    if (ChildCount(e) != 2 || (TypeOf(head) != 'v' && TypeOf(head) != '\'')) return -1;
    if (TypeOf(head) == '\'') BindUndeclaredName(head);
    const int id = GetBuiltinId(head);
    if (id == 0) return UserFunction(e, head, depth);
    if (!IsKnownFunction(id)) return -1;
    PreciseNode node;
    node.op = PreciseOp::kFunction;
    node.builtin = id;
    int argument = Node(ChildAt(e, 1), depth + 1);
    if (argument < 0) return -1;
    node.children.push_back(argument);
    return Add(std::move(node));
  }
  // f(actual) with f(?u) = body: the body with the parameter standing for the argument.
  int UserFunction(ObjHandle e, ObjHandle head, int depth) {
    const KnowledgeEntry* entry = FindKnowledgeEntry(head);
    if (!entry || entry == variableEntry_ || !entry->definition) return -1;
    ObjHandle equation = entry->definition;
    if (TypeOf(equation) != '=' || TypeOf(ChildAt(equation, 0)) != ';') return -1;
    ObjHandle formal = ChildAt(ChildAt(equation, 0), 1);
    while (TypeOf(formal) == '(') formal = ChildAt(formal, 0);
    const int slot = TypeOf(formal) == '`' ? WildcardSlotIndex(formal) : -1;
    if (slot < 0 || slot >= kWildcardSlots) return -1;
    // The argument is translated before the swap, so it still sees the caller's bindings. With
    // f(?u) = ?u^2, f(x + 1) translates x + 1 once, binds its index to the slot, and the body
    // becomes a kIntPower node over that index. The second swap restores the caller's bindings
    // even if the body fails.
    int argument = Node(ChildAt(e, 1), depth + 1);
    if (argument < 0) return -1;
    std::array<int, kWildcardSlots> bound = parameters_;
    bound[static_cast<size_t>(slot)] = argument;
    std::swap(parameters_, bound);
    int body = Node(ChildAt(equation, 1), depth + 1);
    std::swap(parameters_, bound);
    return body;
  }
  // A parameter of the user function being translated: its argument's node.
  int Parameter(ObjHandle e) {
    const int slot = WildcardSlotIndex(e);
    if (slot < 0 || slot >= kWildcardSlots) return -1;
    return parameters_[static_cast<size_t>(slot)];
  }
  int Name(ObjHandle e, int depth) {
    if (TypeOf(e) == '\'' && TypeOf(BindUndeclaredName(e)) != 'v' && GetBuiltinId(e) == 0)
      return -1;
    // Pi and e become operations, not constants, so that each walk computes them to its own
    // precision; a double would fix them at 53 bits. Other built-in names end the translation.
    switch (GetBuiltinId(e)) {
      case 0:
        break;
      case kBuiltinPi:
        return Add({PreciseOp::kPi, {}, 0, 0, 0});
      case kBuiltinE:
        return Add({PreciseOp::kE, {}, 0, 0, 0});
      default:
        return -1;
    }
    const KnowledgeEntry* entry = FindKnowledgeEntry(e);
    if (entry == nullptr) return -1;
    // Tested before the name's value or definition, so a variable that also holds a value still
    // stands for x.
    if (entry == variableEntry_) return Add({PreciseOp::kVariable, {}, 0, 0, 0});
    if (entry->bindType != 0 || !entry->definition) return Constant(ValueOfName(e));
    // A name defined by an equation stands for its right side, which may hold the variable.
    ObjHandle equation = entry->definition;
    if (TypeOf(equation) != '=' || TypeOf(ChildAt(equation, 0)) == ';') return -1;
    return Node(ChildAt(equation, 1), depth + 1);
  }
  // The name's number, undefined where it has none or Calc fails on it.
  static double ValueOfName(ObjHandle e) {
    double value = NotANumber;
    // The stack and the alert are remembered so that a failed attempt can be undone. The value
    // then stays undefined, which Constant refuses, and the translation fails. Failures that end
    // the whole computation are passed on instead.
    const size_t stack = SaveStackPointer();
    const ObjHandle alert = AlertObj();
    const int failure = RunGuarded([&] {
      Calc(e);
      value = PopReal();
    });
    if (EndsComputation(failure)) Fail(failure);
    if (failure != 0) {
      RestoreStackPointer(stack);
      SetAlertObj(alert);
    }
    return value;
  }

  PreciseExpr& expr_;
  const KnowledgeEntry* variableEntry_;
  std::array<int, kWildcardSlots> parameters_ = MissingParameters();
  static std::array<int, kWildcardSlots> MissingParameters() {
    std::array<int, kWildcardSlots> none;
    none.fill(-1);
    return none;
  }
};

namespace {

// One evaluation at one precision. Scratch numbers are made per node as the walk needs them.
class PreciseWalk {
 public:
  PreciseWalk(const std::vector<PreciseNode>& nodes, mpfr_srcptr x, mpfr_prec_t precision)
      : nodes_(nodes), x_(x), precision_(precision) {}

  // The node's value into out; returns whether it is exact. Clears sound() when digits are lost.
  bool Eval(int index, mpfr_ptr out) {
    // Exact means that the result is the node's true value: MPFR returns 0 when it did not round,
    // and this is combined with the exactness of the operands. The loss checks concern inexact
    // operands alone, since exact ones that cancel, as in 1 - 1, give a true zero.
    const PreciseNode& node = nodes_[static_cast<size_t>(index)];
    switch (node.op) {
      case PreciseOp::kConstant:
        return mpfr_set_d(out, node.constant, MPFR_RNDN) == 0;
      case PreciseOp::kPi:
        mpfr_const_pi(out, MPFR_RNDN);
        return false;
      case PreciseOp::kE:
        mpfr_set_ui(out, 1, MPFR_RNDN);
        mpfr_exp(out, out, MPFR_RNDN);
        return false;
      case PreciseOp::kVariable:
        return mpfr_set(out, x_, MPFR_RNDN) == 0;
      case PreciseOp::kSum:
        return Sum(node, out);
      case PreciseOp::kProduct:
        return Product(node, out);
      default:
        break;
    }
    bool exact = Eval(node.children[0], out);
    switch (node.op) {
      case PreciseOp::kNeg:
        mpfr_neg(out, out, MPFR_RNDN);
        return exact;
      case PreciseOp::kAbs:
        mpfr_abs(out, out, MPFR_RNDN);
        return exact;
      case PreciseOp::kSqrt:
        return mpfr_sqrt(out, out, MPFR_RNDN) == 0 && exact;
      case PreciseOp::kIntPower:
        return mpfr_pow_si(out, out, node.exponent, MPFR_RNDN) == 0 && exact;
      case PreciseOp::kRoot: {
        // mpfr_rootn_ui would return -2 for the cube root of -8, where this evaluation wants no
        // real value. The NaN counts as exact.
        if (mpfr_sgn(out) < 0 && node.exponent > 1) {
          mpfr_set_nan(out);
          return true;
        }
        return mpfr_rootn_ui(out, out, static_cast<unsigned long>(node.exponent), MPFR_RNDN) == 0 &&
               exact;
      }
      case PreciseOp::kQuotient:
      case PreciseOp::kPower: {
        BigFloat second(precision_);
        bool secondExact = Eval(node.children[1], second.get());
        if (node.op == PreciseOp::kQuotient)
          return mpfr_div(out, out, second.get(), MPFR_RNDN) == 0 && exact && secondExact;
        // A power multiplies the base's relative error by the exponent, and the exponent's by
        // exponent x ln(base): (1 + 1/x^3)^(x^3) is 1 once the base rounds to 1.
        if (!exact && mpfr_regular_p(second.get()) && ArgumentTooLarge(second.get(), precision_))
          sound_ = false;
        if (!secondExact && mpfr_regular_p(out) && mpfr_regular_p(second.get())) {
          BigFloat size(precision_);
          mpfr_log(size.get(), out, MPFR_RNDN);
          mpfr_mul(size.get(), size.get(), second.get(), MPFR_RNDN);
          if (ArgumentTooLarge(size.get(), precision_)) sound_ = false;
        }
        return mpfr_pow(out, out, second.get(), MPFR_RNDN) == 0 && exact && secondExact;
      }
      case PreciseOp::kFunction:
        return Function(node.builtin, out, exact);
      default:
        return false;
    }
  }
  bool sound() const { return sound_; }

 private:
  bool Sum(const PreciseNode& node, mpfr_ptr out) {
    BigFloat term(precision_);
    bool exact = Eval(node.children[0], out);
    // The smallest exponent stands for "no regular term so far", since zero, NaN and infinities
    // have no exponent to compare.
    mpfr_exp_t largest = mpfr_regular_p(out) ? mpfr_get_exp(out) : mpfr_get_emin();
    for (size_t i = 1; i < node.children.size(); ++i) {
      // Eval stands first so that it runs even when exact is already false; with the operands
      // turned round, && would skip it and a stale term would be added.
      exact = Eval(node.children[i], term.get()) && exact;
      if (mpfr_regular_p(term.get()) && mpfr_get_exp(term.get()) > largest)
        largest = mpfr_get_exp(term.get());
      exact = mpfr_add(out, out, term.get(), MPFR_RNDN) == 0 && exact;
    }
    // Terms with rounding in them that cancel to (next to) nothing leave only their rounding.
    if (!exact && largest > mpfr_get_emin() && mpfr_number_p(out)) {
      // For cos(1/x) - 1 + 1/(2x^2) at x = 1e6 the largest exponent is 1 and the result, about
      // 4.2e-26, has exponent -84, so 85 bits cancelled. At 320 bits up to 256 may go, and the
      // walk stays sound.
      if (mpfr_zero_p(out) || largest - mpfr_get_exp(out) > precision_ - kGuardBits) sound_ = false;
    }
    return exact;
  }
  // Multiplying adds up relative errors but cancels nothing, so there is no loss check here.
  bool Product(const PreciseNode& node, mpfr_ptr out) {
    BigFloat factor(precision_);
    bool exact = Eval(node.children[0], out);
    for (size_t i = 1; i < node.children.size(); ++i) {
      exact = Eval(node.children[i], factor.get()) && exact;
      exact = mpfr_mul(out, out, factor.get(), MPFR_RNDN) == 0 && exact;
    }
    return exact;
  }
  bool Function(int id, mpfr_ptr a, bool exact) {
    if (!exact && IsPeriodicOrExponential(id) && ArgumentTooLarge(a, precision_)) sound_ = false;
    // Apply overwrites the argument with the result, so what LosesItsDigits needs to know about it
    // is saved first.
    const bool finiteArgument = mpfr_number_p(a);
    const mpfr_exp_t argumentSize = mpfr_regular_p(a) ? mpfr_get_exp(a) : 0;
    const bool result = Apply(id, a, exact);
    if (!exact && LosesItsDigits(id, finiteArgument, argumentSize, a)) sound_ = false;
    return result;
  }
  // Whether f(u), u inexact of size 2^argumentSize, keeps fewer digits than the evaluation must:
  // a function whose value is far smaller than its argument's rounding moves it (ln u next to 1,
  // sin u next to a multiple of pi, acos u next to 1) or that leaps to an infinity.
  bool LosesItsDigits(int id, bool finiteArgument, mpfr_exp_t argumentSize, mpfr_srcptr f) const {
    if (mpfr_inf_p(f) && finiteArgument) return true;
    if (!mpfr_number_p(f)) return false;
    const mpfr_exp_t size = mpfr_regular_p(f) ? mpfr_get_exp(f) : 0;
    mpfr_exp_t lost = 0;
    switch (id) {
      case kBuiltinSin:
      case kBuiltinCos:
      case kBuiltinTan:
      case kBuiltinCot:
      case kBuiltinSec:
      case kBuiltinCsc:
        if (mpfr_zero_p(f)) return true;
        // Near a multiple of pi the argument's absolute error stays while the value shrinks. At
        // 320 bits, an argument near 3.14 has exponent 2, and a sine of exponent -300 gives 302
        // lost bits, above the 256 allowed. Large values count as well, for a tangent near its
        // pole.
        lost = std::max<mpfr_exp_t>(argumentSize, 0) + (size < 0 ? -size : size);
        break;
      case kBuiltinLn:
      case kBuiltinLog:
        if (mpfr_zero_p(f)) return true;
        // ln(1 + d) is about d, so d = 2^-300 costs about 300 bits. A large logarithm makes the
        // count negative and passes.
        lost = -size;
        break;
      case kBuiltinArcCos:
      case kBuiltinArcCosh:
        if (mpfr_zero_p(f)) return true;
        // Near 1, acos(1 - d) is about sqrt(2d), so d is about the square of the value: a result
        // of exponent -130 means 260 lost bits.
        lost = -2 * size;
        break;
      default:
        return false;
    }
    return lost > precision_ - kGuardBits;
  }
  bool Apply(int id, mpfr_ptr a, bool exact) {
    int t = 0;
    switch (id) {
      case kBuiltinSin:
        t = mpfr_sin(a, a, MPFR_RNDN);
        break;
      case kBuiltinCos:
        t = mpfr_cos(a, a, MPFR_RNDN);
        break;
      case kBuiltinTan:
        t = mpfr_tan(a, a, MPFR_RNDN);
        break;
      case kBuiltinCot:
        t = mpfr_cot(a, a, MPFR_RNDN);
        break;
      case kBuiltinSec:
        t = mpfr_sec(a, a, MPFR_RNDN);
        break;
      case kBuiltinCsc:
        t = mpfr_csc(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcSin:
        t = mpfr_asin(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcCos:
        t = mpfr_acos(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcTan:
        t = mpfr_atan(a, a, MPFR_RNDN);
        break;
      case kBuiltinSinh:
        t = mpfr_sinh(a, a, MPFR_RNDN);
        break;
      case kBuiltinCosh:
        t = mpfr_cosh(a, a, MPFR_RNDN);
        break;
      case kBuiltinTanh:
        t = mpfr_tanh(a, a, MPFR_RNDN);
        break;
      case kBuiltinExp:
        t = mpfr_exp(a, a, MPFR_RNDN);
        break;
      case kBuiltinLn:
        t = mpfr_log(a, a, MPFR_RNDN);
        break;
      case kBuiltinLog:
        t = mpfr_log10(a, a, MPFR_RNDN);
        break;
      case kBuiltinCsch:
        t = mpfr_csch(a, a, MPFR_RNDN);
        break;
      case kBuiltinSech:
        t = mpfr_sech(a, a, MPFR_RNDN);
        break;
      case kBuiltinCoth:
        t = mpfr_coth(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcSinh:
        t = mpfr_asinh(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcCosh:
        t = mpfr_acosh(a, a, MPFR_RNDN);
        break;
      case kBuiltinArcTanh:
        t = mpfr_atanh(a, a, MPFR_RNDN);
        break;
      case kBuiltinGamma:
        t = mpfr_gamma(a, a, MPFR_RNDN);
        break;
      case kBuiltinFloor:
      case kBuiltinCeiling: {
        // An inexact argument next to a whole number may lie on either side of it.
        if (!exact && mpfr_number_p(a)) {
          // An argument near 3 has exponent 2; if its distance from 3 has exponent -300, the gap
          // of 302 exceeds the 256 allowed at 320 bits. A rounded argument whose true value is
          // whole, such as sqrt(2)^2, fails at every precision, and ValueAt ends in kUnsound.
          BigFloat nearest(precision_);
          mpfr_round(nearest.get(), a);
          mpfr_sub(nearest.get(), a, nearest.get(), MPFR_RNDN);
          if (mpfr_zero_p(nearest.get()) ||
              (mpfr_regular_p(a) &&
               mpfr_get_exp(a) - mpfr_get_exp(nearest.get()) > precision_ - kGuardBits))
            sound_ = false;
        }
        if (id == kBuiltinFloor)
          mpfr_floor(a, a);
        else
          mpfr_ceil(a, a);
        // Once the side is certain, the whole number carries no rounding, so it counts as exact
        // even for an inexact argument.
        return true;
      }
      default:
        mpfr_set_nan(a);
        return true;
    }
    return t == 0 && exact;
  }

  const std::vector<PreciseNode>& nodes_;
  mpfr_srcptr x_;
  mpfr_prec_t precision_;
  // Once cleared it is never set again, so ValueAt makes a new walk for each precision.
  bool sound_ = true;
};

// Whether two evaluations agree: both undefined, the same infinity or zero, or equal to
// kAgreementBits.
bool Agree(mpfr_srcptr a, mpfr_srcptr b) {
  if (mpfr_nan_p(a) || mpfr_nan_p(b)) return mpfr_nan_p(a) && mpfr_nan_p(b);
  if (mpfr_inf_p(a) || mpfr_inf_p(b) || mpfr_zero_p(a) || mpfr_zero_p(b))
    return mpfr_equal_p(a, b) != 0;
  if (mpfr_sgn(a) != mpfr_sgn(b)) return false;
  BigFloat difference(mpfr_get_prec(b));
  mpfr_sub(difference.get(), a, b, MPFR_RNDN);
  // Equal values leave a zero difference, which has no exponent, so that is tested first.
  // Otherwise b of exponent 1 and a difference of exponent -90 agree to 91 bits, which is enough.
  return mpfr_zero_p(difference.get()) ||
         mpfr_get_exp(b) - mpfr_get_exp(difference.get()) > kAgreementBits;
}

}  // namespace

// The exponent range is state shared by MPFR calculations, not part of a number, so it affects all
// those made during this object's lifetime. Nested objects must end in reverse order, because each
// one puts back the range it found.
WidestExponents::WidestExponents() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
}

WidestExponents::~WidestExponents() {
  mpfr_set_emin(emin_);
  mpfr_set_emax(emax_);
}

// Defined here because destroying nodes_ needs the complete PreciseNode, which the header only
// declares.
PreciseExpr::PreciseExpr() = default;
PreciseExpr::~PreciseExpr() = default;

std::unique_ptr<PreciseExpr> PreciseExpr::Translate(ObjHandle e, ObjHandle variable) {
  std::unique_ptr<PreciseExpr> expr(new PreciseExpr());
  PreciseTranslator translator(*expr, variable);
  expr->root_ = translator.Node(e, 0);
  if (expr->root_ < 0) return nullptr;
  return expr;
}

PreciseOutcome PreciseExpr::ValueAt(mpfr_srcptr x, mpfr_prec_t precision, mpfr_prec_t maxPrecision,
                                    mpfr_ptr result) const {
  BigFloat previous(precision);
  bool havePrevious = false;
  // From 320 bits with a maximum of 2560, the walks use 320, 640, 1280 and 2560 bits. Agreement
  // takes two walks, so a maximum below twice the start always ends in kUnsound.
  for (mpfr_prec_t p = precision; p <= maxPrecision; p *= 2) {
    BigFloat value(p);
    PreciseWalk walk(nodes_, x, p);
    // MPFR's flags stay raised until cleared, so an overflow in earlier work would otherwise
    // condemn this walk.
    mpfr_clear_flags();
    walk.Eval(root_, value.get());
    // A part beyond the largest or below the smallest number (e^x far out) stands for a value it
    // is not: whatever follows from it, however many digits, is no sample.
    if (mpfr_overflow_p() || mpfr_underflow_p()) return PreciseOutcome::kUnsound;
    // An unsound walk also drops the one before it, so agreement is between neighbouring
    // precisions.
    if (!walk.sound()) {
      havePrevious = false;
      continue;
    }
    if (havePrevious && Agree(previous.get(), value.get())) {
      mpfr_set(result, value.get(), MPFR_RNDN);
      // An infinity on which both walks agree, as for 1/0, is returned as kValue; NaN alone gives
      // kUndefined.
      return mpfr_nan_p(value.get()) ? PreciseOutcome::kUndefined : PreciseOutcome::kValue;
    }
    mpfr_set_prec(previous.get(), p);
    mpfr_set(previous.get(), value.get(), MPFR_RNDN);
    havePrevious = true;
  }
  return PreciseOutcome::kUnsound;
}

}  // namespace zv
