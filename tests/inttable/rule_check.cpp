/*
 * Checks integration rules numerically: at random points the derivative of a rule's right side
 * must equal the integrand on its left. CheckRuleRecord copies both sides, swaps built-in letters
 * for names, compiles the copies into ETree form and passes each row of a conditional to CheckRow,
 * which draws points, filters them by domain and condition, and compares. Two exceptions steer the
 * flow: OutOfDomain drops one point, BadRule ends the check of the whole record with a message.
 * The built-in naming is shared state, so the TableNaming guard is set up before letters are
 * replaced or trees compiled.
 */
#include "tests/inttable/rule_check.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <unordered_map>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/builtin_ids.h"
#include "numeric/builtin_table.h"

namespace zv::test {
namespace {

// ---- Naming: the built-ins as undeclared names spelt as in the built-in table ----

int TableBuiltinId(ObjHandle obj) {
  if (TypeOf(obj) != '\'') return 0;
  // Built on the first call and kept; emplace keeps the first id if two entries were spelt alike.
  static const std::unordered_map<std::string, int> ids = [] {
    std::unordered_map<std::string, int> byName;
    for (const BuiltinEntry& entry : BuiltinTable())
      byName.emplace(BuiltinNameText(entry), entry.id);
    return byName;
  }();
  auto it = ids.find(TextPayload(obj));
  // 0 means "no built-in", the same answer as for an object that is not a name.
  return it == ids.end() ? 0 : it->second;
}

// The id must have an entry in the table, because the lookup result is dereferenced at once.
ObjHandle TableBuiltinName(int id) { return NewName(BuiltinNameText(*FindBuiltinEntry(id))); }

// Installs the table naming while the checker works, unless the caller installed one.
class TableNaming {
 public:
  // Keeps the naming that was in force so that the destructor can put it back; nested guards
  // therefore have to end in reverse order, as locals do.
  TableNaming() : old_(InstallBuiltinNaming({TableBuiltinName, TableBuiltinId})) {}
  ~TableNaming() { InstallBuiltinNaming(old_); }
  // A copy would restore the old naming a second time, possibly while another guard is still at
  // work.
  TableNaming(const TableNaming&) = delete;
  TableNaming& operator=(const TableNaming&) = delete;

 private:
  BuiltinNaming old_;
};

// Every letter that stands for a built-in becomes the theory's name for it.
ObjHandle ReplaceLetters(ObjHandle obj) {
  // Consumes obj and returns the tree that takes its place, so the caller must go on with the
  // result: a replaced wildcard has been disposed of. Letters with id 0, such as x or a, stay
  // wildcards.
  if (TypeOf(obj) == '`') {
    int id = BuiltinIdOfRuleLetter(static_cast<char>(WildcardPayload(obj)[0]));
    if (id == 0) return obj;
    DisposeObj(obj);
    return NameForBuiltin(id);
  }
  // TakeChild detaches the child first, so that the recursive call owns what it may dispose of;
  // the result goes back into the same slot. Empty slots are passed over.
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ChildAt(obj, i)) SetChild(obj, i, ReplaceLetters(TakeChild(obj, i)));
  return obj;
}

// ---- A compact tree for fast evaluation ----

enum class Op {
  kConst,
  kLetter,
  kX,
  kSum,
  kProduct,
  kQuotient,
  kPower,
  kNeg,
  kSqrt,
  kRoot,
  kAbs,
  kFactorial,
  kCall,
  kIntegral,
  kRelation
};

// One node of the compiled tree. Children are indices into ETree::nodes, not pointers, so they
// survive the vector's reallocation.
struct ENode {
  Op op;
  int detail = 0;  // letter index, built-in id or relation type
  double value = 0;
  std::vector<int> kids;
};

// A flat tree in which children are appended before their parent, so the root is the last node.
// The two flags describe the whole tree, not single nodes.
struct ETree {
  std::vector<ENode> nodes;
  int root = -1;
  bool hasSeries = false;    // a factorial or an empty slot: a truncated series
  bool hasQuestion = false;  // an empty slot in a condition makes it hold
};

// Thrown when a rule has a shape or a call that the checker cannot evaluate. CheckRow lets it
// pass, and CheckRuleRecord turns it into a failed row.
struct BadRule {
  std::string why;
};
// Thrown when an expression has no usable real value at the drawn point; CheckRow catches it and
// draws again.
struct OutOfDomain {};

bool IsNamed(ObjHandle obj, int id) { return TypeOf(obj) == '\'' && GetBuiltinId(obj) == id; }
bool IsVariableX(ObjHandle obj) { return TypeOf(obj) == '`' && WildcardPayload(obj)[0] == 'x'; }

// The factors of a product chain nested to the right.
std::vector<ObjHandle> ChainFactors(ObjHandle obj) {
  // Only right factors are unfolded: *(a,*(b,c)) gives a, b, c, while *(*(a,b),c) gives the
  // product a·b and c. An object that is not a product comes back as the single factor.
  std::vector<ObjHandle> factors;
  while (TypeOf(obj) == '*' && ChildCount(obj) == 2) {
    factors.push_back(ChildAt(obj, 0));
    obj = ChildAt(obj, 1);
  }
  factors.push_back(obj);
  return factors;
}

// Translates an object tree into an ETree, leaving the objects untouched. Each conversion returns
// the index of the node it appended, which the parent then stores among its kids.
class Converter {
 public:
  // `row` selects the value that a conditional inside the tree stands for (1 or 2; 0 for none).
  Converter(ETree& tree, int row) : tree_(tree), row_(row) {}

  int Convert(ObjHandle obj) {
    switch (TypeOf(obj)) {
      case 'i':
        return Leaf(Op::kConst, 0, IntPayload(obj));
      case '?':
        // The empty slot counts as 0 in sums. hasSeries makes the Drawer keep its values small,
        // and hasQuestion makes a condition hold without being evaluated.
        tree_.hasSeries = true;
        tree_.hasQuestion = true;
        return Leaf(Op::kConst, 0, 0);
      case '`': {
        char letter = static_cast<char>(WildcardPayload(obj)[0]);
        if (letter == 'x') return Leaf(Op::kX, 0, 0);
        // a to n are drawn, and p and q like constants; o and r to z (any expression) are not.
        if (letter < 'a' || letter > 'q' || letter == 'o')
          throw BadRule{std::string("wildcard left: ") + letter};
        // The index into Point::letters: a is 0, n is 13 and q is 16, the last of its 17 slots.
        return Leaf(Op::kLetter, letter - 'a', 0);
      }
      case '\'': {
        int id = GetBuiltinId(obj);
        // Pi and e are the two names that have a value of their own; other built-ins make sense
        // only as the head of a call.
        if (id == kBuiltinPi) return Leaf(Op::kConst, 0, std::numbers::pi);
        if (id == kBuiltinE) return Leaf(Op::kConst, 0, std::numbers::e);
        throw BadRule{std::string("name as a value: ") + TextPayload(obj)};
      }
      case '+':
        return Node(Op::kSum, 0, obj);
      case '*':
        return Node(Op::kProduct, 0, obj);
      case '/':
        return Node(Op::kQuotient, 0, obj);
      case '^':
        return Node(Op::kPower, 0, obj);
      case '-':
        return Node(Op::kNeg, 0, obj);
      case '%':
        return Node(Op::kSqrt, 0, obj);
      case '$':
        return Node(Op::kRoot, 0, obj);
      case '|':
        return Node(Op::kAbs, 0, obj);
      case '!':
        tree_.hasSeries = true;
        return Node(Op::kFactorial, 0, obj);
      case ';': {
        // Child 0 is the called name and child 1 its argument, so a call is evaluated with one
        // argument.
        int id = GetBuiltinId(ChildAt(obj, 0));
        if (id == 0) throw BadRule{"call of a name that is not a built-in"};
        ENode node{Op::kCall, id, 0, {Convert(ChildAt(obj, 1))}};
        return Add(std::move(node));
      }
      case 'j':
        return Integral(ChildAt(obj, 0));
      case '{':
        // A conditional below the top of a right side: the value of the selected row.
        if (row_ < 1 || row_ > ChildCount(ChildAt(obj, 0)) / 2)
          throw BadRule{"a conditional without a selected row"};
        // The matrix holds value and condition in turn, so row 1 has its value at index 0 and row
        // 2 at index 2.
        return Convert(ChildAt(ChildAt(obj, 0), 2 * (row_ - 1)));
      case '<':
      case '>':
      case '[':
      case ']':
      case '\\':
      case '=':
        // The relation's type character is kept in detail, where Holds reads it to choose the
        // comparison.
        return Node(Op::kRelation, TypeOf(obj), obj);
      default:
        throw BadRule{std::string("unexpected node ") + TypeOf(obj)};
    }
  }

  // The integrand of a pattern INT[f1·…·fk·d·x], or of INT[-(f1·…·fk·d·x)].
  int Pattern(ObjHandle integral) {
    // Returns the root of the integrand alone: the trailing d and x are checked, then dropped. At
    // least one factor must stand before them, so a constant integrand has to be written 1·d·x.
    if (TypeOf(integral) != 'j') throw BadRule{"the pattern is not an integral"};
    ObjHandle body = ChildAt(integral, 0);
    const bool negated = TypeOf(body) == '-';
    if (negated) body = ChildAt(body, 0);
    std::vector<ObjHandle> factors = ChainFactors(body);
    // The size is tested first, because size() - 2 would wrap around for a single factor.
    if (factors.size() < 3 || !IsNamed(factors[factors.size() - 2], kBuiltinDifferential) ||
        !IsVariableX(factors.back()))
      throw BadRule{"the pattern does not end with d·x"};
    factors.resize(factors.size() - 2);
    int product = Product(factors);
    return negated ? Add({Op::kNeg, 0, 0, {product}}) : product;
  }

 private:
  int Add(ENode node) {
    tree_.nodes.push_back(std::move(node));
    return static_cast<int>(tree_.nodes.size()) - 1;
  }
  int Leaf(Op op, int detail, double value) { return Add({op, detail, value, {}}); }
  int Node(Op op, int detail, ObjHandle obj) {
    // The node is built as a local and appended after its children: converting them grows
    // tree_.nodes, which would invalidate a reference into it.
    ENode node{op, detail, 0, {}};
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
      node.kids.push_back(Convert(ChildAt(obj, i)));
    return Add(std::move(node));
  }
  int Product(const std::vector<ObjHandle>& factors) {
    ENode node{Op::kProduct, 0, 0, {}};
    for (ObjHandle f : factors) node.kids.push_back(Convert(f));
    return Add(std::move(node));
  }
  // INT[g·d·x] evaluates as g(x)·(x - x0); INT[0] as 0.
  int Integral(ObjHandle body) {
    // The product rule gives g'(x)·(x - x0) + g(x), whose first term vanishes at x0. The
    // derivative there is g(x0), so a remaining integral is checked without being solved.
    std::vector<ObjHandle> factors = ChainFactors(body);
    if (factors.size() >= 3 && IsNamed(factors[factors.size() - 2], kBuiltinDifferential) &&
        IsVariableX(factors.back())) {
      factors.resize(factors.size() - 2);
      return Add({Op::kIntegral, 0, 0, {Product(factors)}});
    }
    // A bare INT[0] stands for a constant, whose derivative is 0. INT[0·d·x] has three factors and
    // takes the branch above, which gives 0 as well.
    if (TypeOf(body) == 'i' && IntPayload(body) == 0) return Leaf(Op::kConst, 0, 0);
    throw BadRule{"an integral without d·x"};
  }

  ETree& tree_;
  int row_;
};

ETree Compile(ObjHandle obj, bool pattern, int row = 0) {
  ETree tree;
  Converter converter(tree, row);
  tree.root = pattern ? converter.Pattern(obj) : converter.Convert(obj);
  return tree;
}

// ---- Evaluation over the reals ----

struct Point {
  // Slots a to h, p and q hold reals, i to n integers. The slot of o stays 0 and is not read,
  // since Converter rejects that letter.
  std::array<double, 17> letters{};  // a .. q
  // x moves during differentiation while x0 stays at the drawn point, which the value of an
  // integral relies on.
  double x = 0;
  double x0 = 0;
};

// Turns an overflow or NaN into a dropped point, so that it does not reach a comparison.
double Checked(double v) {
  if (!std::isfinite(v)) throw OutOfDomain{};
  return v;
}

// Real values of the built-ins. Domains are open: arcsin at |u| = 1 is refused, for instance,
// because its derivative is infinite there.
double CallBuiltin(int id, double u) {
  auto need = [](bool ok) {
    if (!ok) throw OutOfDomain{};
  };
  auto nonzero = [&](double d) {
    need(std::fabs(d) > 1e-12);
    return d;
  };
  switch (id) {
    case kBuiltinSin:
      return std::sin(u);
    case kBuiltinCos:
      return std::cos(u);
    case kBuiltinTan:
      return std::sin(u) / nonzero(std::cos(u));
    case kBuiltinCsc:
      return 1 / nonzero(std::sin(u));
    case kBuiltinSec:
      return 1 / nonzero(std::cos(u));
    case kBuiltinCot:
      return std::cos(u) / nonzero(std::sin(u));
    case kBuiltinArcSin:
      need(std::fabs(u) < 1);
      return std::asin(u);
    case kBuiltinArcCos:
      need(std::fabs(u) < 1);
      return std::acos(u);
    case kBuiltinArcTan:
      return std::atan(u);
    case kBuiltinArcCsc:
      need(std::fabs(u) > 1);
      return std::asin(1 / u);
    case kBuiltinArcSec:
      need(std::fabs(u) > 1);
      return std::acos(1 / u);
    case kBuiltinArcCot:
      // This form runs smoothly from pi to 0 through u = 0, where atan(1/u) would jump.
      return std::numbers::pi / 2 - std::atan(u);
    case kBuiltinSinh:
      return std::sinh(u);
    case kBuiltinCosh:
      return std::cosh(u);
    case kBuiltinTanh:
      return std::tanh(u);
    case kBuiltinExp:
      return std::exp(u);
    case kBuiltinCsch:
      return 1 / nonzero(std::sinh(u));
    case kBuiltinSech:
      // Needs no guard against zero, as cosh is at least 1.
      return 1 / std::cosh(u);
    case kBuiltinCoth:
      return std::cosh(u) / nonzero(std::sinh(u));
    case kBuiltinArcSinh:
      return std::asinh(u);
    case kBuiltinArcCosh:
      need(u > 1);
      return std::acosh(u);
    case kBuiltinArcTanh:
      need(std::fabs(u) < 1);
      return std::atanh(u);
    case kBuiltinLn:
      need(u > 0);
      return std::log(u);
    case kBuiltinLog:
      need(u > 0);
      return std::log10(u);
    case kBuiltinArcCsch:
      return std::asinh(1 / nonzero(u));
    case kBuiltinArcSech:
      need(u > 0 && u < 1);
      return std::acosh(1 / u);
    case kBuiltinArcCoth:
      need(std::fabs(u) > 1);
      return std::atanh(1 / u);
    default:
      throw BadRule{"a call of built-in " + std::to_string(id)};
  }
}

// An exponent within 1e-12 of an integer is rounded to it, since std::pow gives NaN for a negative
// base with an exponent that is off by a rounding error. So (-2)^3 is -8, while (-2)^0.5 drops the
// point. 0^0 is refused along with the negative powers of 0, although std::pow returns 1 for it.
double Power(double base, double exponent) {
  double whole = std::round(exponent);
  bool integral = std::fabs(exponent - whole) < 1e-12;
  if (base < 0 && !integral) throw OutOfDomain{};
  if (base == 0 && exponent <= 0) throw OutOfDomain{};
  return integral ? std::pow(base, whole) : std::pow(base, exponent);
}

bool Holds(const ETree& t, int i, const Point& p);

double Eval(const ETree& t, int i, const Point& p) {
  const ENode& n = t.nodes[i];
  auto kid = [&](size_t k) { return Eval(t, n.kids[k], p); };
  switch (n.op) {
    case Op::kConst:
      return n.value;
    case Op::kLetter:
      return p.letters[n.detail];
    case Op::kX:
      return p.x;
    case Op::kSum: {
      double s = 0;
      for (size_t k = 0; k < n.kids.size(); ++k) s += kid(k);
      return Checked(s);
    }
    case Op::kProduct: {
      double s = 1;
      for (size_t k = 0; k < n.kids.size(); ++k) s *= kid(k);
      return Checked(s);
    }
    case Op::kQuotient: {
      double num = kid(0), den = kid(1);
      if (std::fabs(den) < 1e-12) throw OutOfDomain{};
      return Checked(num / den);
    }
    case Op::kPower:
      return Checked(Power(kid(0), kid(1)));
    case Op::kNeg:
      return -kid(0);
    case Op::kSqrt: {
      double u = kid(0);
      if (u < 0) throw OutOfDomain{};
      return std::sqrt(u);
    }
    case Op::kRoot: {
      // Child 0 is the radicand, child 1 the index. A negative radicand is refused even for an odd
      // index, so the cube root of -8 drops the point.
      double u = kid(0), index = kid(1);
      if (u < 0 || std::fabs(index) < 1e-12) throw OutOfDomain{};
      return Checked(std::pow(u, 1 / index));
    }
    case Op::kAbs:
      return std::fabs(kid(0));
    case Op::kFactorial: {
      double u = kid(0);
      if (u < 0 || std::fabs(u - std::round(u)) > 1e-12) throw OutOfDomain{};
      // Uses n! = gamma(n + 1), so 4! is tgamma(5) = 24. Results too large for a double become
      // infinite and are dropped by Checked.
      return Checked(std::tgamma(std::round(u) + 1));
    }
    case Op::kCall:
      return Checked(CallBuiltin(n.detail, kid(0)));
    case Op::kIntegral:
      return Checked(kid(0) * (p.x - p.x0));
    case Op::kRelation:
      return Holds(t, i, p) ? 1 : 0;
  }
  return 0;
}

bool Holds(const ETree& t, int i, const Point& p) {
  const ENode& n = t.nodes[i];
  if (n.op != Op::kRelation) throw BadRule{"a condition that is not a relation"};
  if (t.hasQuestion) return true;  // a condition on the empty slot does not restrict the row
  double l = Eval(t, n.kids[0], p), r = Eval(t, n.kids[1], p);
  // Equality is relative: for values near 3 the margin is 1e-9 · (1 + 3 + 3) = 7e-9. The strict
  // relations demand a gap beyond that margin, so < and = do not both hold at one point.
  bool equal = std::fabs(l - r) <= 1e-9 * (1 + std::fabs(l) + std::fabs(r));
  switch (n.detail) {
    case '<':
      return l < r && !equal;
    case '>':
      return l > r && !equal;
    case '[':
      return l <= r || equal;
    case ']':
      return l >= r || equal;
    case '\\':
      return !equal;
    case '=':
      return equal;
    default:
      throw BadRule{"unknown relation"};
  }
}

// ---- Drawing points ----

class Drawer {
 public:
  // Draws the random points. The domain may be null, which selects the default ranges, and it is
  // not owned. The same seed gives the same sequence of points.
  Drawer(const RuleDomain* domain, bool series, uint32_t seed)
      : domain_(domain), series_(series), rng_(seed), pqRng_(seed ^ 0x9e3779b9u) {}

  Point Draw() {
    Point p;
    bool positive = domain_ && domain_->positiveConstants;
    // The letters a to h; the integers i to n follow below.
    for (int k = 0; k < 8; ++k) p.letters[k] = Constant(positive);
    // p and q from a generator of their own, so that their draws leave the others' alone.
    std::swap(rng_, pqRng_);
    for (char k : {'p', 'q'}) p.letters[k - 'a'] = Constant(positive);
    std::swap(rng_, pqRng_);
    int low = domain_ ? domain_->intLow : -3, high = domain_ ? domain_->intHigh : 6;
    std::uniform_int_distribution<int> integer(low, high);
    for (int k = 'i' - 'a'; k <= 'n' - 'a'; ++k) p.letters[k] = integer(rng_);
    // An interval counts only if it is not empty; with xLow equal to xHigh the default range
    // applies.
    if (domain_ && domain_->xHigh > domain_->xLow) {
      p.x0 = std::uniform_real_distribution<double>(domain_->xLow, domain_->xHigh)(rng_);
    } else {
      double top = series_ ? 0.5 : 3.0;
      // The sign is free here even when the constants must be positive; a domain that needs x > 0
      // gives an interval.
      p.x0 = Signed(std::uniform_real_distribution<double>(0.05, top)(rng_), false);
    }
    p.x = p.x0;
    return p;
  }

 private:
  // Mostly a value of either sign away from 0; now and then a small special value, so that
  // conditions such as a = b or n = -1 hold for some draws. A series keeps a·x small.
  double Constant(bool positive) {
    static constexpr double kSpecial[] = {1, 2, 0.5, 3, -1, -2};
    static constexpr double kSeriesSpecial[] = {1, 0.5, 0.25, 0.75, -1, -0.5};
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < 0.25) {
      // The positive values come first in both arrays, so a count of 4 leaves out the two negative
      // ones. A new entry has to keep that order.
      int count = positive ? 4 : 6;
      int k = std::uniform_int_distribution<int>(0, count - 1)(rng_);
      return series_ ? kSeriesSpecial[k] : kSpecial[k];
    }
    double top = series_ ? 1.0 : 3.0;
    return Signed(std::uniform_real_distribution<double>(0.2, top)(rng_), positive);
  }
  double Signed(double v, bool positive) {
    if (positive) return v;
    return std::uniform_int_distribution<int>(0, 1)(rng_) ? v : -v;
  }

  const RuleDomain* domain_;
  bool series_;
  std::mt19937 rng_;
  std::mt19937 pqRng_;
};

// Reports x0 rather than x, which the difference steps have moved by the time a mismatch is found.
std::string Describe(const Point& p, double derivative, double integrand) {
  char text[240];
  std::snprintf(text, sizeof text,
                "a=%.6g b=%.6g c=%.6g m=%g n=%g x=%.6g: derivative of the right side %.10g, "
                "integrand %.10g",
                p.letters[0], p.letters[1], p.letters[2], p.letters['m' - 'a'],
                p.letters['n' - 'a'], p.x0, derivative, integrand);
  return text;
}

// The derivative of value at x0 by central differences of steps h and h/2 combined (Richardson),
// the step shrunk while the two differ by more than their own error allows; false when they
// never agree (a pole or a branch point close by). scale: the largest value used.
bool Differentiate(const ETree& value, Point& p, double x0, double& h, double& d, double& scale) {
  // Tries up to four steps: h, h/4, h/16 and h/64. h belongs to the caller and keeps the step that
  // succeeded, which the tolerance in CheckRow needs. p.x is left at the last offset.
  for (int shrink = 0; shrink < 4; ++shrink, h /= 4) {
    double at[4];
    const double offsets[4] = {h, -h, h / 2, -h / 2};
    scale = 0;
    for (int k = 0; k < 4; ++k) {
      p.x = x0 + offsets[k];
      at[k] = Eval(value, value.root, p);
      scale = std::max(scale, std::fabs(at[k]));
    }
    const double d1 = (at[0] - at[1]) / (2 * h), d2 = (at[2] - at[3]) / h;
    // The error of d1 is about four times that of d2, so this combination cancels it. For x^3 at 1
    // with h = 0.1, d1 = 3.01 and d2 = 3.0025 give (12.01 - 3.01) / 3 = 3.
    d = (4 * d2 - d1) / 3;
    if (std::fabs(d1 - d2) <= 1e-5 * (1 + std::fabs(d2))) return true;
  }
  return false;
}

// Dropped points use up attempts too, so a row whose condition seldom holds still has 3000 draws
// to find its 16 points.
constexpr int kAttempts = 3000;
constexpr int kPointsWanted = 16;

// Checks one row: value (and condition, or -1) against the integrand.
RowCheck CheckRow(int number, int row, const ETree& integrand, const ETree& value,
                  const ETree* condition, const RuleDomain* domain, uint32_t seed) {
  RowCheck result{number, row, 0, {}};
  Drawer drawer(domain, value.hasSeries, seed);
  for (int attempt = 0; attempt < kAttempts && result.points < kPointsWanted; ++attempt) {
    Point p = drawer.Draw();
    const double x0 = p.x0;
    // Runs before anything is evaluated; the callback gets the letters as an array indexed from a.
    if (domain && domain->admit && !domain->admit(p.letters.data(), x0)) continue;
    // The step grows with x0 but has a floor: x0 = 3 gives 3e-4, x0 = 0.05 gives 1e-5.
    const double h = 1e-4 * std::max(0.1, std::fabs(x0));
    try {
      if (condition) {
        bool holds = true;
        // The condition must hold on both sides of x0, at twice the distance the differences
        // reach, or a condition on x could fail at one of the sampled points.
        for (double dx : {-2 * h, 0.0, 2 * h}) {
          p.x = x0 + dx;
          holds = holds && Holds(*condition, condition->root, p);
        }
        if (!holds) continue;
      }
      // The loop above leaves p.x at x0 + 2h, so it is set back before the integrand is evaluated.
      p.x = x0;
      const double f = Eval(integrand, integrand.root, p);
      double d = 0, scale = 0, step = h;
      if (!Differentiate(value, p, x0, step, d, scale)) continue;  // too close to a pole
      // The second term allows for rounding, which grows as large values are divided by a small
      // step. With f = 1, scale = 1000 and step = 1e-4 the sum is 2e-6 + 1e-6 = 3e-6.
      const double tolerance = 1e-6 * (1 + std::fabs(f)) + 1e-13 * scale / step;
      if (std::fabs(d - f) > tolerance) {
        p.x0 = x0;
        // The first mismatch ends the row; points that agreed earlier do not outweigh it.
        result.failure = Describe(p, d, f);
        return result;
      }
      ++result.points;
    } catch (const OutOfDomain&) {
    }
  }
  // Here the expectation is reversed: finding no point in all attempts is the success, and a point
  // that agrees is reported as a failure.
  if (domain && domain->noAdmissiblePoint) {
    if (result.points > 0) result.failure = "an admissible point found for a row said to have none";
  } else if (result.points < kPointsWanted) {
    result.failure = "only " + std::to_string(result.points) + " admissible points found";
  }
  return result;
}

// The entry of `domains` for a row of rule `number`: one for that row before one for every row.
const RuleDomain* DomainFor(std::span<const RuleDomain> domains, int number, int row) {
  // An entry with row 0 is only remembered, since one for the exact row may follow. Null means no
  // entry. The pointer refers into domains, which must outlive its use.
  const RuleDomain* found = nullptr;
  for (const RuleDomain& d : domains) {
    if (d.number != number) continue;
    if (d.row == row) return &d;
    if (d.row == 0) found = &d;
  }
  return found;
}

}  // namespace

// Returns 0 for a letter without an entry, which ReplaceLetters takes as the sign to leave the
// wildcard alone.
int BuiltinIdOfRuleLetter(char letter) {
  static constexpr struct {
    char letter;
    int id;
  } kLetters[] = {
      {'A', 1},   {'B', 2},   {'C', 3},   {'D', 4},   {'E', 16},  {'F', 32},  {'G', 307},
      {'H', 256}, {'I', 257}, {'J', 258}, {'K', 260}, {'L', 261}, {'M', 262}, {'N', 272},
      {'O', 273}, {'P', 274}, {'Q', 276}, {'R', 277}, {'S', 278}, {'T', 288}, {'U', 289},
      {'V', 290}, {'W', 292}, {'X', 293}, {'Y', 294}, {'Z', 304}, {'1', 305}, {'2', 306},
      {'3', 308}, {'4', 309}, {'5', 310},
  };
  for (const auto& entry : kLetters)
    if (entry.letter == letter) return entry.id;
  return 0;
}

namespace {

// The first conditional of a right side, searched from the top; kNoObj when there is none.
ObjHandle FindConditional(ObjHandle obj) {
  // Searches depth first, parents before children and left to right. The handle returned still
  // belongs to the tree.
  if (TypeOf(obj) == '{') return obj;
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    ObjHandle child = ChildAt(obj, i);
    if (!child) continue;
    ObjHandle found = FindConditional(child);
    if (found) return found;
  }
  return kNoObj;
}

}  // namespace

std::vector<RowCheck> CheckRuleRecord(int number, ObjHandle rule,
                                      std::span<const RuleDomain> domains, uint32_t seed) {
  // Declared first, so it is destroyed last and the naming stays in force for as long as the
  // renamed copies exist.
  TableNaming naming;
  std::vector<RowCheck> rows;
  if (TypeOf(rule) != 'H' || ChildCount(rule) < 2) {
    rows.push_back({number, 0, 0, "not a rule record"});
    return rows;
  }
  // The rule itself stays unchanged: the letters are replaced in copies, which OwnedObj frees on
  // each way out.
  OwnedObj left(ReplaceLetters(DupObj(ChildAt(rule, 0))));
  OwnedObj right(ReplaceLetters(DupObj(ChildAt(rule, 1))));
  try {
    ETree integrand = Compile(left.get(), true);
    ObjHandle r = right.get();
    ObjHandle conditional = FindConditional(r);
    if (!conditional) {
      // Row 0 marks a right side without a conditional; the rows of a conditional count from 1.
      rows.push_back(CheckRow(number, 0, integrand, Compile(r, false), nullptr,
                              DomainFor(domains, number, 0), seed));
      return rows;
    }
    // Each row: the right side with the conditional standing for that row's value (the whole
    // right side, or a term of it such as {…} + INT[0]).
    ObjHandle matrix = ChildAt(conditional, 0);
    for (int row = 0; row < ChildCount(matrix) / 2; ++row) {
      ObjHandle value = ChildAt(matrix, 2 * row), condition = ChildAt(matrix, 2 * row + 1);
      // Such a row adds no result, but the rows after it keep their own numbers.
      if (TypeOf(value) == '?') continue;  // a row that holds no formula
      // Compiled without a selected row, so a conditional nested inside a condition is rejected as
      // a bad rule.
      ETree conditionTree = Compile(condition, false);
      // The whole right side is compiled anew for each row. If it held a second conditional, that
      // one would stand for its row of the same number.
      rows.push_back(CheckRow(number, row + 1, integrand, Compile(r, false, row + 1),
                              &conditionTree, DomainFor(domains, number, row + 1),
                              seed + static_cast<uint32_t>(row)));
    }
  } catch (const BadRule& bad) {
    // Results of rows already checked are kept; the rows after the bad one are not tried.
    rows.push_back({number, 0, 0, bad.why});
  }
  return rows;
}

std::vector<RowCheck> CheckRulesByDifferentiation(IntegralRuleBuilder builder, int first, int last,
                                                  std::span<const RuleDomain> domains,
                                                  uint32_t seed) {
  std::vector<RowCheck> all;
  for (int number = first; number <= last; ++number) {
    OwnedObj rule(builder(number));
    // Skipped without a result, so a gap in the numbering does not count as a failure.
    if (TypeOf(rule.get()) != 'H') continue;  // a number without a rule
    // The seed depends on the number alone, so a rule draws the same points whether checked singly
    // or in a range. The stride of 7919 keeps the small row offsets of neighbouring rules apart.
    for (RowCheck& row :
         CheckRuleRecord(number, rule.get(), domains, seed + 7919u * static_cast<uint32_t>(number)))
      all.push_back(std::move(row));
  }
  return all;
}

}  // namespace zv::test
