#include "algebra/factor_list.h"

#include "algebra/poly_lists.h"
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

int FactorList::IndexOf(int serial) const {
  for (int i = 0; i < size(); ++i) {
    if (entries_[i].serial == serial) return i;
  }
  return -1;
}

int FactorList::CountUpTo(int serial) const {
  int n = 0;
  for (const FactorEntry& e : entries_) n += e.serial <= serial;
  return n;
}

void FactorList::RemoveSpent() {
  for (int i = size() - 1; i >= 0; --i) {
    if (entries_[i].multiplicity == 0 || IsUnitPoly(entries_[i].poly)) {
      DisposeObjQuietly(entries_[i].poly);
      entries_.erase(entries_.begin() + i);
    }
  }
}

ObjHandle FactorList::Take(int i) {
  ObjHandle poly = entries_[i].poly;
  entries_[i].poly = kNoObj;
  return poly;
}

bool IsUnitPoly(ObjHandle poly) {
  if (!poly) return false;
  if (IsType(poly, '+')) return PolyTerms(poly) == 1 && IsOne(PolyCoeff(poly, 0));
  return IsOne(poly);
}

}  // namespace zv
