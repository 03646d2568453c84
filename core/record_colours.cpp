/*
 * Keeps the background and foreground of records in a map keyed by master pointer number, with an
 * entry just for a pair that differs from the defaults. A setter reads the record's pair, changes
 * one half and hands it to Keep, which stores the pair or drops the entry. After each change
 * gColouredRecords is set to the map's size.
 */
#include "core/record_colours.h"

#include <new>
#include <unordered_map>

#include "base/errors.h"
#include "core/objects.h"

namespace zv {
namespace {

struct Colours {
  uint32_t background = kDefaultBackground;
  uint32_t foreground = 0;
  bool operator==(const Colours&) const = default;
};

// Made at the first colour set and kept for the life of the process, as the pool's tables are.
std::unordered_map<uint32_t, Colours>* gKept = nullptr;

// The master pointer number of a live record (debug builds stop on a stale handle).
uint32_t LiveRecordNumber(ObjHandle obj) {
  static_cast<void>(HandleBlock(obj));
  return MasterPointerIndex(obj);
}

Colours ColoursOf(uint32_t number) {
  // The map may not exist while the count is 0, so this test must come before gKept is
  // dereferenced.
  if (gColouredRecords == 0) return {};
  auto found = gKept->find(number);
  return found == gKept->end() ? Colours{} : found->second;
}

void Keep(uint32_t number, const Colours& colours) {
  // Setting the foreground back to 0 on a record with the default background ends here, and its
  // entry goes.
  if (colours == Colours{}) {
    ForgetRecordColours(number);
    return;
  }
  try {
    if (gKept == nullptr) gKept = new std::unordered_map<uint32_t, Colours>;
    (*gKept)[number] = colours;
  } catch (const std::bad_alloc&) {
    Fail(kErrOutOfMemory);
  }
  gColouredRecords = static_cast<uint32_t>(gKept->size());
}

}  // namespace

uint32_t gColouredRecords = 0;

// Needs gKept to exist, which the nonzero count tested in ForgetRecordColours ensures.
void ForgetKeptColours(uint32_t number) {
  gKept->erase(number);
  gColouredRecords = static_cast<uint32_t>(gKept->size());
}

// A source with default colours erases whatever `to` had kept.
void CopyKeptColours(uint32_t from, uint32_t to) { Keep(to, ColoursOf(from)); }

uint32_t ObjBackground(ObjHandle obj) { return ColoursOf(LiveRecordNumber(obj)).background; }
uint32_t ObjForeground(ObjHandle obj) { return ColoursOf(LiveRecordNumber(obj)).foreground; }

void SetObjBackground(ObjHandle obj, uint32_t colour) {
  uint32_t number = LiveRecordNumber(obj);
  Colours colours = ColoursOf(number);
  colours.background = colour;
  Keep(number, colours);
}

void SetObjForeground(ObjHandle obj, uint32_t colour) {
  uint32_t number = LiveRecordNumber(obj);
  Colours colours = ColoursOf(number);
  colours.foreground = colour;
  Keep(number, colours);
}

void ResetObjColours(ObjHandle obj) { ForgetRecordColours(LiveRecordNumber(obj)); }

}  // namespace zv
