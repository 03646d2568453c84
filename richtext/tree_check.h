// The invariants of a rich-text tree, checked in one walk: every child knows its parent and its
// index, no slot is empty, words hold at most 255 bytes below their capacity (even counts in wide
// words) and are not empty, a node not laid out has no laid-out ancestor, and every range of an
// editor lies on a node of the tree within its bounds, no two on related nodes.
#pragma once

#include <string>

#include "richtext/enode.h"

namespace zv {

struct EditorState;

// The first fault found, or "" for a sound tree.
std::string CheckTree(const eExpr& root);
std::string CheckEditor(const EditorState& state);
// The tree as text: one line per node with its depth, class, text, style and colour (for
// comparisons).
std::string DumpTree(const eExpr& root);

}  // namespace zv
