// Changing a notebook's outline: moving a row with its block to another place and level,
// folding and unfolding rows (Expose, Collapse, their "All" forms and the toggle of a double
// click), and Indent Left and Right. Rows and blocks are defined in core/outline_rows.h.
#pragma once

#include "core/objects.h"
#include "core/selection.h"

namespace zv {

constexpr int kErrLockedProp = 800;
constexpr int kErrNothingToExpose = 798;
constexpr int kMaxRowLevel = 254;

// Where the row after row i starts that is shown: after i's row's block when that row is
// folded, else the next row start; the child count past the end.
int NextShownRow(ObjHandle container, int i);
// Whether row i has rows indented under it.
bool HasRowsUnder(ObjHandle container, int i);

// Moves the block of row `start` to begin at a new place, re-levelled:
// - afterBlock: after target's block, at target's level;
// - indent: after target's row, one level deeper (target is unfolded unless locked);
// - inlineMove: at the end of target's row, every row of the block inline and unfolded;
// - none: before target, at target's level.
// Every limit is checked before anything changes: making a locked row inline raises 800
// showing the row; a target inside the block, or a level beyond 254, refuses the move (false).
// Re-lays the container out and marks the notebook changed.
bool MoveRowBlock(ObjHandle container, int start, int target, bool afterBlock, bool indent,
                  bool inlineMove);

// Unfolds every folded expression from obj up to its proposition and every folded outline
// ancestor row up through the containers, except locked ones; re-lays obj out and shows the
// selection. Returns the proposition of obj, or the outermost locked folded row that still
// hides it.
ObjHandle ExposeObj(ObjHandle obj);
// ExposeObj, then selects the result whole.
void ExposeAndSelect(ObjHandle obj);
// Expose All (false) and Collapse All (true) over the current notebook: locked rows are left
// alone, rows without rows under them unfolded, the others folded or unfolded; Expose All also
// unfolds expressions; Collapse All empties the selection.
void ExposeOrCollapseAll(bool collapse);
// The Expose (false) and Collapse (true) commands on each selected entry; 798 with nothing
// selected. Exposing hidden terms of a folded sum or product moves its shown term instead.
void ExposeCollapseSel(bool collapse);
// Flips the fold of each selected row that has rows under it and is not locked; true when one
// flipped.
bool ToggleCollapseSel();
// The fold toggle of a double click on a row's icon: flips the fold of a row that is not inline,
// has rows under it and is not locked, re-lays it out and marks the notebook changed. False
// (nothing changes) for any other row.
bool FlipRowFold(ObjHandle row);
// Whether a row can be locked: a row of a container that is not inline.
bool CanLockRow(ObjHandle row);
// Locks the row for good, folded when it has rows under it: they are never shown again.
// Re-lays it out and marks the notebook changed.
void LockRow(ObjHandle row);
// Indent Left and Right of the row of one entry (the caller took the selection; the entry is
// selected again).
void IndentLeft(const SelEntry& entry);
void IndentRight(const SelEntry& entry);

}  // namespace zv
