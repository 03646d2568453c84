// A selection dragged out of one notebook window and released over another: the other notebook
// takes a copy of it (its notebook text, as Copy and Paste carry it) in place of what lies under
// the pointer there, or as new rows when nothing does. The notebook dragged from is unchanged.
#pragma once

namespace zv {

// Installs the drop with the view's selection drag (once, at start-up).
void InstallNotebookDrop();

}  // namespace zv
