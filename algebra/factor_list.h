// The working list of polynomial factoring: up to 50 entries, each a coefficient list in the
// main variable with a multiplicity (0 for a trial factor that has divided nothing yet). Entries
// keep their order; removing one moves the later ones down.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kMaxFactorEntries = 50;

struct FactorEntry {
  ObjHandle poly;  // owned: a coefficient list, or the constant 1 once its factors are taken
  int32_t multiplicity;
  int serial;  // order of appending, to find an entry again after removals
};

class FactorList {
 public:
  FactorList() = default;
  ~FactorList();
  FactorList(const FactorList&) = delete;
  FactorList& operator=(const FactorList&) = delete;

  int size() const { return static_cast<int>(entries_.size()); }
  // Entry i, 0 <= i < size() (another index stops the program).
  FactorEntry& operator[](int i);
  // Appends poly (consumed) and returns its index.
  int Append(ObjHandle poly, int32_t multiplicity);
  // The index of the entry with this serial, or -1 once removed.
  int IndexOf(int serial) const;
  // How many entries were appended before or with `serial` and are still there.
  int CountUpTo(int serial) const;
  // Removes every entry whose polynomial is 1 or whose multiplicity is 0.
  void RemoveSpent();
  // Hands the polynomial of entry i over (the slot is left empty).
  ObjHandle Take(int i);

 private:
  std::vector<FactorEntry> entries_;
  int nextSerial_ = 0;
};

// Whether a factor's polynomial is the constant 1 (the integer or real 1, or a list of it).
bool IsUnitPoly(ObjHandle poly);

}  // namespace zv
