/*
 * Keeps polynomial factors in order of appending, owning each until it is removed, taken or
 * destroyed with the list. An index holds only until RemoveSpent moves entries down, while a
 * serial stays with its entry and IndexOf turns it back into an index.
 */
#include "algebra/factor_list.h"

#include "algebra/poly_lists.h"
#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/quiet_dispose.h"
#include "numeric/expr_checks.h"

namespace zv {

FactorList::~FactorList() {
  for (FactorEntry& e : entries_) DisposeObjQuietly(e.poly);
}

int FactorList::Append(ObjHandle poly, int32_t multiplicity) {
  entries_.push_back({poly, multiplicity, nextSerial_++});
  return size() - 1;
}

FactorEntry& FactorList::operator[](int i) {
  if (i < 0 || i >= size()) AssertionFailure("FactorList");
  return entries_[static_cast<size_t>(i)];
}

int FactorList::IndexOf(int serial) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].serial == serial) return static_cast<int>(i);
  }
  return -1;
}

int FactorList::CountUpTo(int serial) const {
  int n = 0;
  for (const FactorEntry& e : entries_) n += e.serial <= serial;
  return n;
}

void FactorList::RemoveSpent() {
  // Disposing inside the predicate works because erase_if tests each entry exactly once.
  std::erase_if(entries_, [](FactorEntry& e) {
    if (e.multiplicity != 0 && !IsUnitPoly(e.poly)) return false;
    DisposeObjQuietly(e.poly);
    return true;
  });
}

ObjHandle FactorList::Take(int i) {
  FactorEntry& entry = (*this)[i];
  ObjHandle poly = entry.poly;
  // Ends the list's ownership. IsUnitPoly is false for an empty slot, so RemoveSpent keeps this
  // entry while its multiplicity is nonzero.
  entry.poly = kNoObj;
  return poly;
}

bool IsUnitPoly(ObjHandle poly) {
  if (!poly) return false;
  if (IsType(poly, '+')) return PolyTerms(poly) == 1 && IsOne(PolyCoeff(poly, 0));
  return IsOne(poly);
}

}  // namespace zv
