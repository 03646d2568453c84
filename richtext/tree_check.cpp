/*
 * Checks a rich-text tree and an editor's ranges for broken invariants, and prints a tree as text.
 * The walks keep their own stack instead of recursing, so a deep tree does not use up the call
 * stack. CheckEditor checks the tree first and looks at the ranges only when it is sound, since
 * the range checks rely on its links.
 */
#include "richtext/tree_check.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "richtext/chars.h"
#include "richtext/editor.h"

namespace zv {
namespace {

// Climbs to the root and puts each index in front: child 2 of the root's child 0 is "/0/2", the
// root itself "/".
std::string Where(const eExpr& node) {
  std::string path;
  for (const eExpr* n = &node; n->parent != nullptr; n = n->parent)
    path = "/" + std::to_string(n->index) + path;
  return path.empty() ? "/" : path;
}

std::string KindOf(const eExpr& node) {
  // Words and pictures are picked out first, so the cast to eSpecialChar below meets only the
  // other character leaves.
  if (node.isWord()) return static_cast<const eWord&>(node).isWide() ? "wide" : "word";
  if (node.isPicture()) return "picture";
  if (node.isCharLeaf())
    return std::string("special ") + static_cast<const eSpecialChar&>(node).code();
  if (node.isSequence()) return "row";
  return "node";
}

}  // namespace

std::string CheckTree(const eExpr& root) {
  if (root.parent != nullptr) return "the root has a parent";
  std::vector<const eExpr*> stack{&root};
  while (!stack.empty()) {
    const eExpr* n = stack.back();
    stack.pop_back();
    if (n->isWord()) {
      const auto& w = static_cast<const eWord&>(*n);
      if (w.length() == 0) return "empty word at " + Where(*n);
      // The length must stay below the capacity: a word of 255 bytes needs a capacity of at least
      // 256.
      if (w.length() > kLongestWord || w.length() >= w.capacity())
        return "word overflows at " + Where(*n);
      // Characters of a wide word take two bytes each, so an odd length means half a character.
      if (w.isWide() && w.length() % 2 != 0) return "odd wide word at " + Where(*n);
    }
    if (n->isCharLeaf() && n->childCount != 0) return "leaf with children at " + Where(*n);
    // Looking at the direct parent is enough: the walk makes this test at each node, so a laid-out
    // ancestor further up shows as a fault somewhere between.
    if (!n->laidOut() && n->parent != nullptr && n->parent->laidOut())
      return "laid-out parent over a changed node at " + Where(*n);
    for (int32_t i = 0; i < n->childCount; ++i) {
      const eExpr* c = n->child(i);
      if (c == nullptr) return "empty slot " + std::to_string(i) + " at " + Where(*n);
      // Checked before the child is pushed, so Where can climb from each node visited. It also
      // makes the walk end: a node put into two slots has one parent and one index and fails at
      // one of them.
      if (c->parent != n || c->index != i)
        return "wrong parent link at " + Where(*n) + "/" + std::to_string(i);
      stack.push_back(c);
    }
  }
  return "";
}

std::string CheckEditor(const EditorState& state) {
  if (state.root == nullptr) return "no root";
  std::string fault = CheckTree(*state.root);
  if (!fault.empty()) return fault;
  for (size_t k = 0; k < state.ranges.size(); ++k) {
    const EditRange& r = state.ranges[k];
    if (r.node == nullptr) return "range without a node";
    if (!IsAncestorOrSelf(state.root, r.node)) return "range outside the tree";
    const int32_t limit = r.node->getSelfSel().end;
    // Both ends are tested against both bounds because a range may run backwards, with start above
    // end.
    if (r.start < 0 || r.end < 0 || r.start > limit || r.end > limit)
      return "range beyond its node at " + Where(*r.node);
    if (r.node->isWord() && static_cast<const eWord*>(r.node)->isWide() &&
        (r.start % 2 != 0 || r.end % 2 != 0))
      return "odd range in a wide word";
    if (!r.node->isWord() && !r.node->isSequence() && !r.node->isGrid()) return "range on a leaf";
    // Each pair is compared once but in both directions; two ranges on the same node fail as well.
    for (size_t j = k + 1; j < state.ranges.size(); ++j)
      if (IsAncestorOrSelf(r.node, state.ranges[j].node) ||
          IsAncestorOrSelf(state.ranges[j].node, r.node))
        return "ranges on related nodes";
  }
  return "";
}

std::string DumpTree(const eExpr& root) {
  std::string out;
  std::vector<std::pair<const eExpr*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto [n, depth] = stack.back();
    stack.pop_back();
    out += std::to_string(depth) + " " + KindOf(*n);
    if (n->isWord()) out += " \"" + static_cast<const eWord&>(*n).text() + "\"";
    if (n->isCharLeaf()) {
      const auto& c = static_cast<const eChar&>(*n);
      TextStyle s;
      UnpackTextStyle(s, c.ownStyle);
      out += " [" + std::string(s.fontName) + " " + std::to_string(s.size) + " b" +
             std::to_string(s.bold) + " u" + std::to_string(s.underline) + " f" +
             std::to_string(s.faceCodes) + "]";
    }
    out += " c" + std::to_string(n->colour) + "\n";
    // Pushed last to first, so the children come off the stack in their own order and each subtree
    // is printed before the next sibling. Empty slots are skipped here, not reported.
    for (int32_t i = n->childCount - 1; i >= 0; --i)
      if (const eExpr* c = n->child(i)) stack.push_back({c, depth + 1});
  }
  return out;
}

}  // namespace zv
