// The notebook selection as data: a list of at most 250 (object, range) entries ended by a null
// object. The view draws and hit-tests it; the core keeps it in each document and changes it
// when commands select what they made.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// What part of an object an entry selects: the whole object, the whole object reached by Select
// Out, the caret before or after it; otherwise start * 65536 + end of a run, or four row and
// column bytes of a matrix block.
using RangeCode = int32_t;
constexpr RangeCode kRangeWhole = -1;
constexpr RangeCode kRangeWholeOut = -2;
constexpr RangeCode kRangeCaretBefore = -3;
constexpr RangeCode kRangeCaretAfter = -4;

constexpr int kMaxSelEntries = 250;
constexpr int kErrTooManySelections = 797;

struct SelEntry {
  ObjHandle obj;
  RangeCode range;
};

struct Selection {
  SelEntry entries[kMaxSelEntries + 1] = {};  // ended by a null object
};

int SelectionCount(const Selection& selection);

// The current document's selection (null when no document is current).
Selection* CurrentSelection();
void SetCurrentSelection(Selection* selection);

// Empties the current selection.
void ClearSelection();
// Adds (obj, range) to the current selection without drawing. Selecting inside or around an
// already selected object removes that entry instead. A 251st entry raises 797; with no current
// selection the program stops ("Select_Nowin").
void Select_Nowin(ObjHandle obj, RangeCode range);
// The proposition that holds an entry's object (the nearest structural ancestor, or the object
// itself); an object outside any proposition stops the program ("GetSelProp detached").
ObjHandle GetSelProp(const SelEntry& entry);

// Whether obj is `ancestor` or lies inside it.
bool IsWithin(ObjHandle obj, ObjHandle ancestor);

}  // namespace zv
