#include "richtext/selection_style.h"

#include "base/errors.h"
#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

struct StyleCollector {
  TextStyle& style;
  bool first;
  bool reduce;
  bool emptyInWord;

  void take(const PackedTextStyle& packed) {
    TextStyle own;
    UnpackTextStyle(own, packed);
    if (first) {
      style = own;
      first = false;
    } else {
      CombineTextStyles(style, own);
    }
  }

  // What matches a template of the style table is seen relative to it.
  void reduceAgainstTemplates() {
    if (!reduce) return;
    for (int n = 1; n < kStyleTableSize; ++n) {
      const TextStyle& templ = StyleRecord(n);
      if (templ.inUse != 0 && StyleMatchesTemplate(style, templ)) StyleRelativeTo(style, templ);
    }
  }

  void collectChar(eExpr& leaf) {
    if (emptyInWord) return;
    take(static_cast<eChar&>(leaf).ownStyle);
    reduceAgainstTemplates();
  }

  // Every character under node, whatever the empty-selection flag says.
  void collectAll(eExpr& node) {
    const bool saved = emptyInWord;
    emptyInWord = false;
    TraverseTree(node, true, nullptr, [this](eExpr& leaf) { collectChar(leaf); });
    emptyInWord = saved;
  }

  // The style a caret at index of node stands in: the character before it.
  void atCaret(eExpr& node, int32_t index) {
    if (node.isWord()) {
      if (index == 0 && node.parent != nullptr) {
        atCaret(*node.parent, node.index);
        return;
      }
      take(static_cast<eChar&>(node).ownStyle);
    } else if (node.isSequence()) {
      if (index > 0) {
        if (eExpr* before = node.child(index - 1)) collectAll(*before);
      } else {
        startOfString(node);
      }
    } else if (node.isGrid()) {
      collectAll(node);
    } else {
      AssertionFailure("SectEmptySel");
    }
  }

  // The style at the start of node: the end of whatever stands before it, searching outwards.
  void startOfString(eExpr& node) {
    if (node.parent == nullptr || node.childCount == 0) return;
    if (node.index > 0) {
      if (eExpr* sibling = node.parent->child(node.index - 1))
        atCaret(*sibling, sibling->getSelfSel().end);
      return;
    }
    eExpr* outer = node.parent;
    if (outer->parent == nullptr) return;
    if (!outer->parent->isSequence()) AssertionFailure("getStartOfStringFont");
    startOfString(*outer);
  }

  void emptySelection(const EditRange& range) {
    atCaret(*range.node, range.start);
    reduceAgainstTemplates();
    if (Editor().bound != nullptr) MergeTextStyle(style, Editor().bound->pendingStyle);
  }
};

}  // namespace

void CollectSelectionStyle(const EditRange& range, TextStyle& style, bool first, bool reduce) {
  if (first) ResetTextStyle(style);
  if (range.node == nullptr) return;
  StyleCollector collector{style, first, reduce, range.node->isWord() && range.isCaret()};
  // Traversing notes the range as the last one inserted; a query leaves the editor as it was.
  const EditRange lastInserted = Editor().lastInserted;
  range.node->traverseSel(
      range, false, true, nullptr, [&collector](eExpr& leaf) { collector.collectChar(leaf); },
      [&collector](const EditRange& caret) { collector.emptySelection(caret); });
  Editor().lastInserted = lastInserted;
}

void GetSelectionStyle(const EditRange& range, TextStyle& style) {
  CollectSelectionStyle(range, style, true, true);
}

}  // namespace zv
