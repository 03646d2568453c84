// A record's header and children read in one look-up of its master pointer, for the walks over
// every record of a long typed sum that read little else of each record.
#pragma once

#include <cstddef>

#include "core/objects.h"

namespace zv {

// A record's header (Hdr), always inlined: such a walk is inlined into the large pass over the
// sum, where the compiler would otherwise call Hdr out of line for each record. Debug builds take
// the checked look-up.
[[gnu::always_inline]] inline ObjHeader& HeaderOf(ObjHandle e) {
#ifdef NDEBUG
  uint32_t number = MasterPointerIndex(e);
  return *static_cast<ObjHeader*>(
      gMasterBlocks[number / kMasterBlockSize]->entries[number % kMasterBlockSize].block);
#else
  return Hdr(e);
#endif
}

// The payload words of a record, from its header: a walk that has a record's header reads its
// children without looking the record up again.
inline const ObjSlot* SlotsAfter(const ObjHeader& h) {
  return reinterpret_cast<const ObjSlot*>(reinterpret_cast<const std::byte*>(&h) + kObjHeaderSize);
}

}  // namespace zv
