// Rows and blocks of a container's outline. A row is a proposition with an outline level below
// 255 and the inline propositions (level 255) that follow it; the block of a row is the row and
// every following row indented deeper than it.
#pragma once

#include "core/objects.h"

namespace zv {

inline int OutlineLevel(ObjHandle prop) { return Hdr(prop).outlineLevel; }
inline bool IsInlineProp(ObjHandle prop) { return Hdr(prop).outlineLevel == kOutlineInline; }

// The index after the outline block that starts at slot i: the rows indented deeper below it,
// or, for an inline proposition, the rest of its row.
int BlockEnd(ObjHandle container, int i);
// The index of the next row start after slot i (the child count when there is none).
int NextRowStart(ObjHandle container, int i);
// The first proposition of the row holding prop.
ObjHandle StartOfRowProp(ObjHandle prop);

}  // namespace zv
