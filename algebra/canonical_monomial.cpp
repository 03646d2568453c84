#include "algebra/canonical_monomial.h"

#include <algorithm>
#include <cstdint>

#include "algebra/commute.h"
#include "algebra/order.h"
#include "algebra/record_headers.h"
#include "algebra/rules.h"
#include "algebra/simp_entry.h"
#include "core/child_ops.h"
#include "core/child_slots.h"
#include "core/name_text.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rationals.h"
#include "core/record_colours.h"
#include "numeric/expr_checks.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool gShortcutOn = true;

// A name of a constant or a scalar whose simplification keeps it and that a product collects
// as a factor: no infinity (a number), imaginary unit (its own rules) or differential (an
// operator).
struct SimpleName {
  int commuteClass = 0;  // 0 when e is no such name
  bool builtin = false;  // pi or e
};

SimpleName FindSimpleName(ObjHandle e) {
  int id = GetBuiltinId(e);
  if (id != 0 && id != kBuiltinPi && id != kBuiltinE) return {};
  int c = Commute(e);
  if (c != kClassConstant && c != kClassScalar) return {};
  return {c, id != 0};
}

// A whole exponent of 2 or more: 1 and 0 are simplified away, a negative one goes to a
// denominator.
bool IsPlainExponent(ObjHandle e) { return e && TypeOf(e) == 'i' && IntPayload(e) >= 2; }

bool IsTwoChildPower(ObjHandle e) { return IsType(e, '^') && ChildCount(e) == 2; }

// Whether base^exponent, given its exponent, is a scalar name to a plain exponent that the base's
// declared order (powers at or above it vanish) leaves alone; orderOf() gives that order and is
// asked only when it matters. A constant's power is evaluated and may change form.
template <class OrderOf>
bool IsNamePower(ObjHandle exponent, SimpleName base, OrderOf orderOf) {
  if (base.commuteClass != kClassScalar || !IsPlainExponent(exponent)) return false;
  int order = base.builtin ? -1 : orderOf();
  return order < 0 || IntPayload(exponent) < order;
}

// The base name of a factor of a canonical product, with its declaration and class; a null base
// when the factor is none.
struct FactorName {
  ObjHandle base = kNoObj;
  ObjHandle decl = kNoObj;
  int commuteClass = 0;
  int32_t power = 0;  // the whole exponent of a power; 0 for a name alone
};

// What a sum's typed monomials ask of their few names over and over, found once per declaration
// while a CanonicalNamesScope lives: what SimpleNameOf gives, whether the name has a declared
// order, and the factor order of pairs of names.
class NameMemo {
 public:
  int scopes = 0;

  SimpleName NameOf(ObjHandle e) { return Find(e).name; }

  int OrderOf(ObjHandle e) { return OrderOf(e, Find(e)); }

  // A factor's base name, its entry found once for what SimpleNameOf and NameOrderOf give. Each
  // record is looked up once: the factor, its base and exponent, and the declaration only the
  // first time the memo meets it.
  [[gnu::always_inline]] FactorName FactorOf(ObjHandle factor) {
    if (!factor) return {};
    return FactorOf(factor, HeaderOf(factor));
  }

  // The same for a factor whose header the caller has found: h.
  [[gnu::always_inline]] FactorName FactorOf(ObjHandle factor, const ObjHeader& h) {
    ObjHandle base = factor;
    const ObjHeader* baseHeader = &h;
    int32_t power = 0;
    if (h.type == '^' && h.childCount == 2) {
      const ObjSlot* slots = SlotsAfter(h);
      base = slots[0].handle;
      if (!base) return {};
      baseHeader = &HeaderOf(base);
      if (baseHeader->type != 'v') return {};
      ObjHandle exponent = slots[1].handle;
      if (!exponent) return {};
      const ObjHeader& e = HeaderOf(exponent);
      // A non-plain exponent fails IsNamePower whatever the name.
      if (e.type != 'i') return {};
      power = *reinterpret_cast<const int32_t*>(SlotsAfter(e));
      if (power < 2) return {};
    } else if (h.type != 'v') {
      return {};
    }
    Name& entry = Find(base, SlotsAfter(*baseHeader)[0].handle);
    if (entry.name.commuteClass == 0) return {};
    if (power != 0 && entry.name.commuteClass != kClassScalar) return {};
    if (power != 0 && !entry.name.builtin) {
      int order = OrderOf(base, entry);
      if (order >= 0 && power >= order) return {};
    }
    return {base, entry.decl, entry.name.commuteClass, power};
  }

  int FactorOrder(const FactorName& a, const FactorName& b) {
    for (int k = 0; k < pairCount_; ++k)
      if (pairs_[k].a == a.decl && pairs_[k].b == b.decl) return pairs_[k].order;
    int order = NameFactorOrder(a.base, a.commuteClass, b.base, b.commuteClass);
    if (pairCount_ < kPairs) pairs_[pairCount_++] = {a.decl, b.decl, order};
    return order;
  }

  void Clear() { nameCount_ = pairCount_ = last_ = 0; }

 private:
  static constexpr int kNames = 8;
  static constexpr int kPairs = 24;
  static constexpr int8_t kOrderUnknown = 0, kNoOrder = 1, kHasOrder = 2;
  struct Name {
    ObjHandle decl;
    SimpleName name;
    int8_t order;
  };
  struct Pair {
    ObjHandle a, b;
    int order;
  };

  // GetNameOrder of the name, asked again each time for a name that has an order, so that each
  // result depending on it notes that.
  static int OrderOf(ObjHandle e, Name& entry) {
    if (entry.order == kOrderUnknown) {
      int order = GetNameOrder(e);
      entry.order = order < 0 ? kNoOrder : kHasOrder;
      return order;
    }
    return entry.order == kNoOrder ? -1 : GetNameOrder(e);
  }

  // The entry of e's declaration.
  Name& Find(ObjHandle e) { return Find(e, Slot(e, 0).handle); }

  // The same with e's first slot read: a declaration met before is known to be one, the last one
  // found is compared first, and only a new one is checked (getvardef).
  Name& Find(ObjHandle e, ObjHandle decl) {
    if (nameCount_ > 0 && names_[last_].decl == decl) return names_[last_];
    for (int k = 0; k < nameCount_; ++k)
      if (names_[k].decl == decl) return names_[last_ = k];
    return Add(e);
  }

  // A new entry for e's declaration; past the memo's room, the last entry makes way for it.
  [[gnu::noinline]] Name& Add(ObjHandle e) {
    ObjHandle decl = getvardef(e);
    int k = nameCount_ < kNames ? nameCount_++ : kNames - 1;
    names_[k] = {decl, FindSimpleName(e), kOrderUnknown};
    return names_[last_ = k];
  }

  Name names_[kNames]{};
  Pair pairs_[kPairs]{};
  int nameCount_ = 0;
  int last_ = 0;
  int pairCount_ = 0;
};

NameMemo gNameMemo;

SimpleName SimpleNameOf(ObjHandle e) {
  if (!IsType(e, 'v')) return {};
  return gNameMemo.scopes == 0 ? FindSimpleName(e) : gNameMemo.NameOf(e);
}

int NameOrderOf(ObjHandle name) {
  return gNameMemo.scopes == 0 ? GetNameOrder(name) : gNameMemo.OrderOf(name);
}

// Commute of a factor's base: a simple name's class as SimpleNameOf found it.
int ClassOfBase(ObjHandle base) {
  int c = SimpleNameOf(base).commuteClass;
  return c != 0 ? c : Commute(base);
}

bool IsCanonicalPower(ObjHandle e) {
  if (!IsTwoChildPower(e)) return false;
  ObjHandle base = ChildAt(e, 0);
  return IsNamePower(ChildAt(e, 1), SimpleNameOf(base), [base] { return NameOrderOf(base); });
}

// The base of a factor of a canonical product, with its declaration when the memo is on.
FactorName FactorBase(ObjHandle factor) {
  if (gNameMemo.scopes != 0) return gNameMemo.FactorOf(factor);
  bool power = IsTwoChildPower(factor);
  ObjHandle base = power ? ChildAt(factor, 0) : factor;
  SimpleName name = SimpleNameOf(base);
  if (name.commuteClass == 0 ||
      (power && !IsNamePower(ChildAt(factor, 1), name, [base] { return GetNameOrder(base); })))
    return {};
  return {base, kNoObj, name.commuteClass};
}

int NamesInOrder(const FactorName& a, const FactorName& b) {
  if (gNameMemo.scopes == 0) return NameFactorOrder(a.base, a.commuteClass, b.base, b.commuteClass);
  return gNameMemo.FactorOrder(a, b);
}

// p/q with whole p >= 1 and q >= 1 not in lowest terms or over 1, as people type coefficients
// (4/6, 3/1).
bool IsReducibleFraction(ObjHandle e) {
  if (!IsType(e, '/') || ChildCount(e) != 2) return false;
  ObjHandle num = ChildAt(e, 0), den = ChildAt(e, 1);
  if (!IsType(num, 'i') || !IsType(den, 'i')) return false;
  int32_t p = IntPayload(num), q = IntPayload(den);
  return p >= 1 && q >= 1 && (q == 1 || Gcd(p, q) != 1);
}

// With `reducible`, the product may also start with a fraction not in lowest terms, as long as
// one factor would not be left alone once the fraction is 1.
bool IsCanonicalProduct(ObjHandle e, bool reducible = false) {
  if (!IsType(e, '*')) return false;
  int n = ChildCount(e);
  if (n < 2) return false;  // a single factor stands alone
  ObjHandle leading = ChildAt(e, 0);
  int first = IsType(leading, 'i') || IsType(leading, '/') ? 1 : 0;
  if (first == 1 && !IsCanonicalCoefficient(leading)) {
    if (!reducible || !IsReducibleFraction(leading)) return false;
    if (n == 2 && IntPayload(ChildAt(leading, 0)) == IntPayload(ChildAt(leading, 1))) return false;
  }
  FactorName previous;
  for (int i = first; i < n; ++i) {
    FactorName factor = FactorBase(ChildAt(e, i));
    if (!factor.base) return false;
    // Strictly before: names order by class and text, a total order, so the sort keeps them
    // where they are and no two merge.
    if (previous.base && NamesInOrder(previous, factor) != kOrderFirst) return false;
    previous = factor;
  }
  return true;
}

// The header and colours a record built anew has (as NewObj leaves them); its place in its
// parent stays. h is e's header.
[[gnu::always_inline]] inline void AsNewRecord(ObjHandle e, ObjHeader& h) {
  h.outlineLevel = 0;
  h.flags = 0;
  h.sizeLevel = 0;
  h.box = Zone{};
  if (!h.parent) h.indexInParent = -1;
  ForgetRecordColours(MasterPointerIndex(e));
}

void AsNewRecord(ObjHandle e) { AsNewRecord(e, HeaderOf(e)); }

// A record the full path passes through SimpOne and keeps.
void AsSimplified(ObjHandle e) { Hdr(e).flags |= kObjCollapseCheck; }

// The leading fraction p/q of a product typed out of lowest terms (reduced to p/q in lowest
// terms): the fraction in lowest terms, or a whole number in its slot (its numerator's record),
// or nothing for 1. The records left over go to spare where it is given (room for one kept), and
// are freed at once otherwise.
void ReduceLeadingFraction(ObjHandle e, int32_t p, int32_t q, std::vector<ObjHandle>* spare) {
  ObjHandle leading = ChildAt(e, 0);
  ObjHandle unused = kNoObj;
  if (q == 1 && p == 1) {
    unused = RemoveChild(e, 0);
  } else if (q == 1) {
    ObjHandle whole = TakeChild0(leading);
    IntPayload(whole) = p;
    unused = ExchangeChild(e, 0, whole);
  } else {
    IntPayload(ChildAt(leading, 0)) = p;
    IntPayload(ChildAt(leading, 1)) = q;
    return;
  }
  if (spare)
    spare->push_back(unused);
  else
    DisposeObjQuietly(unused);
}

// The headers the full path gives a product IsCanonicalProduct accepts (its coefficient in
// lowest terms): the records it builds anew from the names start fresh, the names it keeps are
// marked.
void MarkProductRecords(ObjHandle e) {
  ObjHeader& h = HeaderOf(e);
  AsNewRecord(e, h);
  // Each record's header is found once, its children read from the slots after it.
  for (int i = 0, count = h.childCount; i < count; ++i) {
    ObjHandle factor = SlotsAfter(h)[i].handle;
    ObjHeader& f = HeaderOf(factor);
    switch (f.type) {
      case 'i':
        AsNewRecord(factor, f);
        break;
      case '/': {
        AsNewRecord(factor, f);
        ObjHandle num = SlotsAfter(f)[0].handle, den = SlotsAfter(f)[1].handle;
        AsNewRecord(num);
        AsNewRecord(den);
        break;
      }
      case '^': {
        AsNewRecord(factor, f);
        ObjHandle base = SlotsAfter(f)[0].handle, exponent = SlotsAfter(f)[1].handle;
        AsNewRecord(exponent);
        HeaderOf(base).flags |= kObjCollapseCheck;
        break;
      }
      default:
        f.flags |= kObjCollapseCheck;
        break;
    }
  }
}

// A power IsCanonicalPower accepts: the full path keeps the base and the exponent and builds the
// power anew.
void KeepPowerRecords(ObjHandle e) {
  AsNewRecord(e);
  AsSimplified(ChildAt(e, 0));
  AsSimplified(ChildAt(e, 1));
}

// The sum's key of a factor FactorOf read, a name or a power of one, as MakeSumTermKey reads it.
FactorKey FactorKeyOf(const FactorName& factor) {
  LeafKey base{'v', factor.decl.value};
  if (factor.power == 0) return {'l', base, {0, 0}};
  return {'^', base, {'i', static_cast<uint32_t>(factor.power)}};
}

// What a factor of a product stands for under the negations around it, counted in negations:
// f is left at it, and its header returned (null for no record).
const ObjHeader* UnderNegations(ObjHandle& f, int& negations) {
  if (!f) return nullptr;
  const ObjHeader* h = &HeaderOf(f);
  for (; h->type == '-' && h->childCount == 1; ++negations) {
    f = SlotsAfter(*h)[0].handle;
    if (!f) return nullptr;
    h = &HeaderOf(f);
  }
  return h;
}

// The whole number of a record of type 'i' whose header is h.
int32_t IntOf(const ObjHeader& h) { return SlotsAfter(h)[0].int32; }

// The coefficient a product starts with as ReadTypedMonomial takes it: none, a whole number of
// 2 or more, or a fraction of whole numbers in lowest terms or out of them, with `first` the
// index of the first factor after it; false for any other leading number.
// The product's header is h, its children `slots`.
bool ReadCoefficient(const ObjHeader& h, const ObjSlot* slots, TypedMonomial& read, int& first) {
  int negations = 0;
  ObjHandle leading = slots[0].handle;
  const ObjHeader* l = UnderNegations(leading, negations);
  first = 0;
  if (!l) return true;
  if (l->type == 'i') {
    read.p = IntOf(*l);
    read.negations = negations;
    first = 1;
    return read.p >= 2;
  }
  if (l->type != '/') return true;
  read.negations = negations;
  first = 1;
  if (l->childCount != 2) return false;
  ObjHandle num = SlotsAfter(*l)[0].handle, den = SlotsAfter(*l)[1].handle;
  if (!num || !den) return false;
  const ObjHeader &n = HeaderOf(num), &d = HeaderOf(den);
  if (n.type != 'i' || d.type != 'i') return false;
  int32_t p = IntOf(n), q = IntOf(d);
  if (p < 1 || q < 1) return false;
  auto g = static_cast<int32_t>(Gcd(p, q));
  read.reduced = q == 1 || g != 1;
  read.p = g == 1 ? p : p / g;
  read.q = g == 1 ? q : q / g;
  // 1 leaves the product, which must keep two factors; a fraction the sum cannot take off
  // stays on its term.
  if (read.p == 1 && read.q == 1) {
    read.p = 0;
    if (h.childCount == 2) return false;
  }
  return read.q == 1 || (read.p < kTermFractionLimit && read.q < kTermFractionLimit);
}

// IsCanonicalProduct(e, true) with the memo, in the same walk the coefficient, the class and
// the keys of the factors after the coefficient.
TypedMonomial ReadCanonicalProduct(ObjHandle e) {
  const ObjHeader& h = HeaderOf(e);
  int n = h.childCount;
  if (n < 2) return {};
  const ObjSlot* slots = SlotsAfter(h);
  TypedMonomial read;
  int first;
  if (!ReadCoefficient(h, slots, read, first)) return {};
  read.kind = TypedMonomial::Kind::kProduct;
  read.commuteClass = kClassConstant;
  read.nameFactors = n - first;
  FactorName previous;
  for (int i = first; i < n; ++i) {
    ObjHandle f = slots[i].handle;
    const ObjHeader* fh = UnderNegations(f, read.negations);
    FactorName factor = fh ? gNameMemo.FactorOf(f, *fh) : FactorName{};
    if (!factor.base) return {};
    if (previous.base && gNameMemo.FactorOrder(previous, factor) != kOrderFirst) return {};
    previous = factor;
    read.commuteClass = std::max(read.commuteClass, factor.commuteClass);
    if (i - first < kMaxKeyFactors) read.keys[i - first] = FactorKeyOf(factor);
  }
  return read;
}

}  // namespace

bool IsCanonicalCoefficient(ObjHandle e) {
  if (IsType(e, 'i')) return IntPayload(e) >= 2;  // 0 absorbs, 1 goes
  if (!IsType(e, '/') || ChildCount(e) != 2) return false;
  ObjHandle num = ChildAt(e, 0), den = ChildAt(e, 1);
  if (!IsType(num, 'i') || !IsType(den, 'i')) return false;
  int32_t p = IntPayload(num), q = IntPayload(den);
  return p >= 1 && q >= 2 && Gcd(p, q) == 1;
}

ObjHandle KeepCanonicalProduct(ObjHandle e) {
  if (!gShortcutOn || !IsCanonicalProduct(e, true) || HasUserRules(kComputationSimplify))
    return kNoObj;
  OwnedObj owner(e);
  ObjHandle leading = ChildAt(e, 0);
  if (IsType(leading, '/') && !IsCanonicalCoefficient(leading)) {
    int32_t p = IntPayload(ChildAt(leading, 0)), q = IntPayload(ChildAt(leading, 1));
    auto g = static_cast<int32_t>(Gcd(p, q));
    ReduceLeadingFraction(e, p / g, q / g, nullptr);
  }
  MarkProductRecords(e);
  return owner.release();
}

ObjHandle KeepCanonicalPower(ObjHandle e) {
  if (!gShortcutOn || !IsCanonicalPower(e) || HasUserRules(kComputationSimplify)) return kNoObj;
  KeepPowerRecords(e);
  return e;
}

TypedMonomial ReadTypedMonomial(ObjHandle e) {
  if (!gShortcutOn || gNameMemo.scopes == 0) return {};
  TypedMonomial read;
  switch (TypeOf(e)) {
    case 'v':
    case '^': {
      FactorName factor = gNameMemo.FactorOf(e);
      if (!factor.base) return {};
      bool name = factor.base == e;
      read.kind = name ? TypedMonomial::Kind::kName : TypedMonomial::Kind::kPower;
      read.commuteClass = factor.commuteClass;
      read.nameFactors = 1;
      read.keys[0] = FactorKeyOf(factor);
      return read;
    }
    case '*':
      return ReadCanonicalProduct(e);
    default:
      return {};
  }
}

void KeepTypedMonomial(ObjHandle e, const TypedMonomial& read, std::vector<ObjHandle>& spare) {
  if (read.kind == TypedMonomial::Kind::kPower) {
    KeepPowerRecords(e);
  } else if (read.kind == TypedMonomial::Kind::kProduct) {
    if (read.reduced) ReduceLeadingFraction(e, read.p == 0 ? 1 : read.p, read.q, &spare);
    MarkProductRecords(e);
  }
}

bool IsCanonicalMonomial(ObjHandle e) {
  return IsCanonicalProduct(e) || IsCanonicalPower(e) || SimpleNameOf(e).commuteClass != 0;
}

int CanonicalMonomialClass(ObjHandle e) {
  if (!IsType(e, '*')) return ClassOfBase(IsTwoChildPower(e) ? ChildAt(e, 0) : e);
  int c = kClassConstant;
  for (int i = 0; i < ChildCount(e); ++i) {
    ObjHandle factor = ChildAt(e, i);
    if (IsType(factor, 'i') || IsType(factor, '/')) continue;
    c = std::max(c, ClassOfBase(IsTwoChildPower(factor) ? ChildAt(factor, 0) : factor));
  }
  return c;
}

CanonicalNamesScope::CanonicalNamesScope() {
  if (gNameMemo.scopes++ == 0) gNameMemo.Clear();
}

CanonicalNamesScope::~CanonicalNamesScope() { --gNameMemo.scopes; }

void SetCanonicalMonomialShortcut(bool on) { gShortcutOn = on; }

}  // namespace zv
