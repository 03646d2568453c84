#include "algebra/order.h"

#include <array>
#include <cmath>
#include <cstring>

#include "algebra/commute.h"
#include "algebra/recursion_guard.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "numeric/expr_checks.h"

namespace zv {
namespace {

struct RankRow {
  ObjType type;
  uint8_t order;
  uint8_t factor;
};

constexpr RankRow kRankRows[] = {
    {'^', 10, 10},   {'!', 12, 12},  {'_', 13, 13},  {'+', 15, 46},  {'-', 16, 16},  {':', 17, 17},
    {'%', 23, 18},   {'$', 23, 19},  {'(', 19, 19},  {'|', 19, 19},  {',', 20, 20},  {'/', 21, 21},
    {'?', 22, 22},   {';', 27, 91},  {'*', 29, 101}, {'i', 40, 5},   {'n', 40, 7},   {'r', 40, 9},
    {'v', 45, 45},   {'\'', 49, 48}, {'`', 51, 51},  {'d', 255, 57}, {'c', 255, 61}, {'a', 255, 66},
    {']', 72, 72},   {'\\', 73, 73}, {'[', 74, 74},  {'>', 75, 75},  {'=', 76, 76},  {'<', 78, 78},
    {'m', 255, 81},  {'j', 255, 83}, {'f', 255, 85}, {'l', 255, 87}, {'x', 255, 94}, {'s', 255, 96},
    {'p', 110, 100},
};

struct RankTables {
  std::array<uint8_t, 96> order{};
  std::array<uint8_t, 96> factor{};
};

// The row of a type character (32 .. 127) in the rank tables.
constexpr size_t RankIndex(int c) { return static_cast<size_t>(c - 32); }

constexpr RankTables MakeRankTables() {
  RankTables tables;
  tables.order.fill(255);
  tables.factor.fill(255);
  for (const RankRow& row : kRankRows) {
    tables.order[RankIndex(row.type)] = row.order;
    tables.factor[RankIndex(row.type)] = row.factor;
  }
  return tables;
}

constexpr RankTables kRanks = MakeRankTables();

int RankOf(const std::array<uint8_t, 96>& table, ObjType type) {
  int c = static_cast<unsigned char>(type);
  return c >= 32 && c < 128 ? table[RankIndex(c)] : 255;
}

int CompareRanks(int ra, int rb) {
  if (ra < rb) return kOrderFirst;
  if (ra > rb) return kOrderAfter;
  return kOrderSame;
}

// Null children (a record of another type with fewer children) go first.
int CompareChildren(ObjHandle a, ObjHandle b) {
  if (!a || !b) return !a && !b ? kOrderSame : (!a ? kOrderFirst : kOrderAfter);
  return FactorOrder(a, b);
}

int FewerFirst(int na, int nb) { return CompareRanks(na, nb); }

// Children in pairs from the last backwards, then the shorter first.
int ChildrenFromLast(ObjHandle a, ObjHandle b) {
  int na = ChildCount(a), nb = ChildCount(b);
  for (int i = na - 1, j = nb - 1; i >= 0 && j >= 0; --i, --j) {
    int r = CompareChildren(ChildAt(a, i), ChildAt(b, j));
    if (r != kOrderSame) return r;
  }
  return FewerFirst(na, nb);
}

// Terms in pairs from the first; a negated term compares by its child and goes after the same
// term without the sign.
int SumChildren(ObjHandle a, ObjHandle b) {
  int na = ChildCount(a), nb = ChildCount(b);
  for (int i = 0; i < na && i < nb; ++i) {
    ObjHandle ta = ChildAt(a, i), tb = ChildAt(b, i);
    bool negA = IsType(ta, '-'), negB = IsType(tb, '-');
    int r = CompareChildren(WithoutNegation(ta), WithoutNegation(tb));
    if (r != kOrderSame) return r;
    if (negB && !negA) return kOrderFirst;
    if (negA && !negB) return kOrderAfter;
  }
  return FewerFirst(na, nb);
}

// The first `count` children in order.
template <int count>
int LeadingChildren(ObjHandle a, ObjHandle b) {
  for (int i = 0; i < count; ++i) {
    int r = CompareChildren(ChildOrNull(a, i), ChildOrNull(b, i));
    if (r != kOrderSame) return r;
  }
  return kOrderSame;
}

int CompareTextLeaves(ObjHandle a, ObjHandle b) {
  if (!IsTextLeaf(b)) return kOrderSame;
  return CompareText(TextPayload(a), TextPayload(b));
}

// Numbers of different kinds share a rank. Integers go larger first and reals smaller first, so
// no order by value can agree with both: the kinds go in a fixed order (integers, number texts,
// reals), each kind keeping its own order inside.
int MixedNumbers(ObjHandle a, ObjHandle b) {
  auto kind = [](ObjHandle e) {
    switch (TypeOf(e)) {
      case 'i':
        return 0;
      case 'n':
        return 1;
      default:
        return 2;
    }
  };
  return CompareRanks(kind(a), kind(b));
}

int CompareInts(ObjHandle a, ObjHandle b) {
  if (TypeOf(b) != 'i') return MixedNumbers(a, b);
  return CompareIntValues(IntPayload(a), IntPayload(b));
}

int CompareReals(ObjHandle a, ObjHandle b) {
  if (TypeOf(b) != 'r') return MixedNumbers(a, b);
  double x = RealPayload(a), y = RealPayload(b);
  if (std::isnan(x) || std::isnan(y)) return kOrderFirst;
  return x < y ? kOrderFirst : (x > y ? kOrderAfter : kOrderSame);
}

int CompareNumberTexts(ObjHandle a, ObjHandle b) {
  if (TypeOf(b) != 'n') return MixedNumbers(a, b);
  return CompareText(TextPayload(a), TextPayload(b));
}

int AlwaysSame(ObjHandle, ObjHandle) { return kOrderSame; }

int CompareDeclaredNames(ObjHandle a, ObjHandle b) {
  if (TypeOf(b) != 'v') return kOrderSame;
  return CompareDeclarations(getvardef(a), getvardef(b));
}

constexpr OpTable<int(ObjHandle, ObjHandle)> MakeOrderOps() {
  OpTable<int(ObjHandle, ObjHandle)> table("UnOrder");
  table.Register(")*jmsx", ChildrenFromLast);
  // Comma lists compare as sums do, should one ever stand in a sum or product.
  table.Register("+,", SumChildren);
  table.Register("!$%(-ap{|", LeadingChildren<1>);
  table.Register("/:;<=>[\\]^_cdf", LeadingChildren<2>);
  table.Register('l', LeadingChildren<3>);
  table.Register("'`", CompareTextLeaves);
  table.Register('n', CompareNumberTexts);
  table.Register('i', CompareInts);
  table.Register('r', CompareReals);
  table.Register('?', AlwaysSame);
  table.Register('v', CompareDeclaredNames);
  return table;
}

constinit OpTable<int(ObjHandle, ObjHandle)> gOrderOps = MakeOrderOps();

int ByHandler(ObjHandle a, ObjHandle b) {
  RecursionGuard guard;
  return gOrderOps(a, b);
}

bool IsPowerLike(ObjHandle e) { return IsType(e, '^') || IsType(e, '_'); }
bool IsRootLike(ObjHandle e) { return IsType(e, '%') || IsType(e, '$'); }

// The differential d times a variable.
bool IsDifferentialProduct(ObjHandle e) {
  return IsType(e, '*') && ChildCount(e) == 2 && IsDifferentialName(ChildAt(e, 0));
}

// Power-like for the order of sum terms: '^', '%' and '$', the base their first child.
bool IsPowerOrRoot(ObjHandle e) { return IsType(e, '^') || IsRootLike(e); }

}  // namespace

OpTable<int(ObjHandle, ObjHandle)>& OrderOps() { return gOrderOps; }

int OrderRank(ObjType type) { return RankOf(kRanks.order, type); }
int FactorRank(ObjType type) { return RankOf(kRanks.factor, type); }

int CompareText(const char* s, const char* t) {
  size_t ls = std::strlen(s), lt = std::strlen(t);
  for (size_t i = 0; i < ls && i < lt; ++i) {
    auto cs = static_cast<signed char>(s[i]), ct = static_cast<signed char>(t[i]);
    if (cs != ct) return cs < ct ? kOrderFirst : kOrderAfter;
  }
  return CompareRanks(static_cast<int>(ls), static_cast<int>(lt));
}

int CompareIntValues(int32_t x, int32_t y) {
  return x > y ? kOrderFirst : (x < y ? kOrderAfter : kOrderSame);
}

int CompareDeclarations(ObjHandle da, ObjHandle db) {
  if (da == db) return kOrderSame;
  if (DeclBuiltinId(da) == kBuiltinImaginaryUnit) return kOrderAfter;
  if (DeclBuiltinId(db) == kBuiltinImaginaryUnit) return kOrderFirst;
  return CompareText(DeclNameText(da), DeclNameText(db));
}

int Order(ObjHandle a, ObjHandle b) {
  int r = CompareRanks(OrderRank(TypeOf(a)), OrderRank(TypeOf(b)));
  return r != kOrderSame ? r : ByHandler(a, b);
}

int FactorRankOrder(ObjHandle a, ObjHandle b) {
  int r = CompareRanks(FactorRank(TypeOf(a)), FactorRank(TypeOf(b)));
  if (r != kOrderSame) return r;
  if (IsType(a, '*') && IsType(b, '*')) {
    bool da = IsDifferentialProduct(a), db = IsDifferentialProduct(b);
    if (da != db) return da ? kOrderAfter : kOrderFirst;
  }
  return ByHandler(a, b);
}

int FactorOrder(ObjHandle a, ObjHandle b) {
  RecursionGuard guard;
  return FactorOrderOfClasses(a, Commute(a), b, Commute(b));
}

int FactorOrderOfClasses(ObjHandle a, int classA, ObjHandle b, int classB) {
  RecursionGuard guard;
  int r = CompareRanks(classA, classB);
  if (r != kOrderSame) return r;
  // The imaginary unit goes after every other factor of its class. (Once only after integers,
  // names and roots, which made i before a sum before a root before i.)
  bool imaginaryA = IsImaginaryUnit(a), imaginaryB = IsImaginaryUnit(b);
  if (imaginaryA != imaginaryB) return imaginaryA ? kOrderAfter : kOrderFirst;
  if (IsType(a, 'v') && IsType(b, '+')) return kOrderFirst;
  if (IsType(a, '+') && IsType(b, 'v')) return kOrderAfter;
  // Powers and roots go by their bases, after a plain factor equal to the base; of the same
  // base, the type with the higher character code first. (Roots once went against powers and
  // names by type rank and plain factors always before roots, which no order can agree with:
  // sqrt(pi)·e and e·sqrt(pi) each sorted to the other.)
  bool powerA = IsPowerLike(a) || IsRootLike(a), powerB = IsPowerLike(b) || IsRootLike(b);
  if (powerA && powerB) {
    r = FactorRankOrder(ChildAt(a, 0), ChildAt(b, 0));
    if (r != kOrderSame) return r;
    if (TypeOf(a) != TypeOf(b)) return TypeOf(a) > TypeOf(b) ? kOrderFirst : kOrderAfter;
    return IsPowerLike(a) ? FactorRankOrder(ChildAt(a, 1), ChildAt(b, 1)) : FactorRankOrder(a, b);
  }
  if (powerA) {
    r = FactorRankOrder(ChildAt(a, 0), b);
    return r != kOrderSame ? r : kOrderAfter;
  }
  if (powerB) {
    r = FactorRankOrder(a, ChildAt(b, 0));
    return r != kOrderSame ? r : kOrderFirst;
  }
  return FactorRankOrder(a, b);
}

int NameFactorOrder(ObjHandle a, int classA, ObjHandle b, int classB) {
  int r = CompareRanks(classA, classB);
  return r != kOrderSame ? r : CompareDeclarations(getvardef(a), getvardef(b));
}

int PowerOrder(ObjHandle a, ObjHandle b) {
  RecursionGuard guard;
  bool pa = IsPowerOrRoot(a), pb = IsPowerOrRoot(b);
  if (pa && pb) {
    int r = Order(ChildAt(a, 0), ChildAt(b, 0));
    if (r != kOrderSame) return r;
    ObjHandle ea = IsType(a, '^') ? ChildAt(a, 1) : a;
    ObjHandle eb = IsType(b, '^') ? ChildAt(b, 1) : b;
    return Order(ea, eb);
  }
  if (pa) {
    int r = Order(ChildAt(a, 0), b);
    return r != kOrderSame ? r : kOrderFirst;
  }
  if (pb) {
    int r = Order(a, ChildAt(b, 0));
    return r != kOrderSame ? r : kOrderAfter;
  }
  return Order(a, b);
}

int SumTermOrder(ObjHandle a, ObjHandle b) {
  RecursionGuard guard;
  return SumTermOrderOfClasses(a, Commute(a), b, Commute(b));
}

int SumTermOrderOfClasses(ObjHandle a, int classA, ObjHandle b, int classB) {
  RecursionGuard guard;
  int r = CompareRanks(classB, classA);  // the higher class first
  if (r != kOrderSame) return r;
  bool productA = IsType(a, '*'), productB = IsType(b, '*');
  if (productA && productB) {
    for (int i = ChildCount(a) - 1, j = ChildCount(b) - 1; i >= 0 && j >= 0; --i, --j) {
      r = PowerOrder(ChildAt(a, i), ChildAt(b, j));
      if (r != kOrderSame) return r;
    }
  } else if (productA && ChildCount(a) > 0) {
    r = PowerOrder(ChildAt(a, ChildCount(a) - 1), b);
    if (r != kOrderSame) return r;
  } else if (productB && ChildCount(b) > 0) {
    r = PowerOrder(a, ChildAt(b, ChildCount(b) - 1));
    if (r != kOrderSame) return r;
  }
  return PowerOrder(a, b);
}

}  // namespace zv
