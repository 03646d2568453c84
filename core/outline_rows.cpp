/*
 * Rows and blocks are found by linear scans over the container's slots, comparing outline levels.
 * An empty slot ends both a row and a block.
 */
#include "core/outline_rows.h"

#include "core/container_records.h"

namespace zv {
namespace {

// An empty slot counts as a row start at level 0.
int LevelAt(ObjHandle container, int i) {
  ObjHandle prop = ChildAt(container, i);
  return prop ? OutlineLevel(prop) : 0;
}

}  // namespace

int NextRowStart(ObjHandle container, int i) {
  int count = ChildCount(container);
  int j = i + 1;
  while (j < count && LevelAt(container, j) == kOutlineInline) ++j;
  return j;
}

int BlockEnd(ObjHandle container, int i) {
  int count = ChildCount(container);
  int level = LevelAt(container, i);
  if (level == kOutlineInline) return NextRowStart(container, i);
  // Inline level 255 exceeds any row level, so inline propositions stay in the block: levels 0 1
  // 255 2 1 with i = 1 give 4.
  int j = i + 1;
  while (j < count && LevelAt(container, j) > level) ++j;
  return j;
}

ObjHandle StartOfRowProp(ObjHandle prop) {
  ObjHandle container = ParentOf(prop);
  if (!container) return prop;
  int i = IndexInParent(prop);
  int first = FirstProp(container);
  while (i > first && LevelAt(container, i) == kOutlineInline) --i;
  return ChildAt(container, i);
}

}  // namespace zv
