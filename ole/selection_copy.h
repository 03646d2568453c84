// Copying the notebook's selection to the clipboard: its notebook text (under the program's own
// type, so another notebook of the program reads back everything, and as plain text for other
// programs), its picture (SVG, PNG and the recorded picture), and its typeset form as exprcode.
#pragma once

#include <memory>
#include <string>

#include "core/objects.h"

namespace zv {

class PictureObject;

constexpr int kErrMultipleSelectionCopy = 795;

// The number of records a copy of obj holds: 1, and for a container its propositions' counts.
int CountCopiedObjects(ObjHandle obj);
// The object in the notebook text format, steps left out, numbers rounded when the notebook's
// copy setting asks.
std::string ExprToNotebookText(ObjHandle obj);
// A row as a person reads it: a statement's expression in linear text, a comment's plain text, a
// table's values one point a line; empty for other rows.
std::string RowLinearText(ObjHandle row);
// The selected propositions with their outline blocks as a notebook fragment: levels relative to
// each selected row, conclusions that depend on a proposition not copied made assumptions, the
// others depending on the copies.
std::string SelectedPropositionsText();
// The text Copy puts on the clipboard: a notebook fragment when a proposition is selected, else
// the selected part of the one entry, else a one-row matrix of the entries' parts. Empty with
// nothing selected; raises 826 in a locked notebook.
std::string SelectionAsText();
// Copy and Cut: the selection's text under the notebook-text type, and as plain text (selected
// propositions as their rows' linear text, one a line). False when there was nothing to copy or
// the clipboard did not take it.
bool CopySelectionAsText();
// Copy as Picture: the selected part drawn as a picture, offered as the recorded picture, SVG
// and PNG. Raises 795 for several entries and 826 in a locked notebook.
bool CopySelectionAsPicture();
// The selected part typeset as rich text and written as exprcode, the form the equation editor
// reads; empty with nothing selected. Raises as Copy as Picture does, and 636 for a part that
// has no typeset form (a proposition).
std::string SelectionAsExprcode();
// Copy for the equation editor: that exprcode offered as plain text.
bool CopySelectionAsExprcode();

}  // namespace zv
