// The colours of the records whose colours are not the defaults, kept by master pointer number
// for the handle pool, which carries them to a byte copy of a record and forgets them when the
// record is freed. While no record has colours of its own, the pool looks nothing up.
#pragma once

#include <cstdint>

namespace zv {

// How many master pointers have colours kept.
extern uint32_t gColouredRecords;

void ForgetKeptColours(uint32_t number);
// Raises 595 when memory runs out.
void CopyKeptColours(uint32_t from, uint32_t to);

inline void ForgetRecordColours(uint32_t number) {
  if (gColouredRecords != 0) ForgetKeptColours(number);
}
inline void CopyRecordColours(uint32_t from, uint32_t to) {
  if (gColouredRecords != 0) CopyKeptColours(from, to);
}

}  // namespace zv
