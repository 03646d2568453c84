/*
 * Puts typed characters, key words and whole nodes where the editor's current range stands. Most
 * keys go through ReplaceSelection, while a character typed into a row takes a slot of that row
 * directly. Both ways end by setting the caret or selection and then showing the edit.
 */
#include "richtext/typing.h"

#include <algorithm>
#include <string>

#include "richtext/chars.h"
#include "richtext/edit_changes.h"
#include "richtext/editor_context.h"
#include "richtext/editor_selection.h"
#include "richtext/rows.h"

namespace zv {

bool FindPlaceholder(EditRange& range) {
  eExpr* found = nullptr;
  int32_t position = 0;
  range.node->traverseSel(
      range, false, true, nullptr,
      [&found, &position](eExpr& leaf) {
        // The walk goes on after a hit, so later leaves are passed over here. Within the word the
        // last '?' counts: "a?b?" gives the range 3 to 4.
        if (found != nullptr || !leaf.isWord()) return;
        const std::string& text = static_cast<eWord&>(leaf).text();
        const size_t at = text.rfind('?');
        if (at == std::string::npos) return;
        found = &leaf;
        position = static_cast<int32_t>(at);
      },
      nullptr);
  if (found == nullptr) return false;
  range = EditRange{found, position, position + 1};
  return true;
}

// Takes ownership of node, which is wrapped in a row unless it is a sequence already.
void ReplaceSelection(eExpr* node, bool fillPlaceholder) {
  EditorContext& editor = Editor();
  NodeOwner inserted(node->isSequence() ? node : WrapInRow(node));
  // A copy, because the range is needed again after the inserts below.
  const EditRange range = editor.current;
  NodeOwner old(range.node->extract(range));
  if (old != nullptr && fillPlaceholder) {
    EditRange placeholder = inserted->getSelfSel();
    if (FindPlaceholder(placeholder)) {
      // The placeholder's row may be rebuilt: the top of the tree that holds it afterwards is
      // what is inserted.
      static_cast<void>(inserted.release());
      placeholder.node->insert(placeholder, old.release());
      // The insert into the placeholder has set lastInserted, and climbing from there finds the
      // tree to own again.
      inserted.reset(RootOf(*editor.lastInserted.node));
    }
  }
  range.node->insert(range, inserted.release());
  // FindPlaceholder overwrites its argument when it succeeds, so it gets a copy and lastInserted
  // stays for the caret and ShowEdit.
  EditRange placed = editor.lastInserted;
  if (FindPlaceholder(placed)) {
    AddRangeRec(&placed);
  } else {
    const EditRange caret{editor.lastInserted.node, editor.lastInserted.end,
                          editor.lastInserted.end};
    AddRangeRec(&caret);
  }
  ShowEdit(*editor.lastInserted.node);
}

void eSequence::keystroke() {
  const EditRange range = Editor().current;
  // The range may run backwards, but resize takes its lower end first.
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  NodeOwner typed(NewTypedChar());
  // The row may be another object after resizing, so the child goes into the one returned. Until
  // then typed owns the new node and frees it should resize fail.
  eSequence* fresh = resize(start, end, 1);
  eExpr* node = typed.release();
  fresh->setChild(start, node);
  const EditRange caret = node->getEnclosingSel();
  AddRangeRec(&caret);
  ShowEdit(*node);
}

void eSequence::addKey(uint16_t key) { ReplaceSelection(NewWideWordFromKey(key), false); }


void eWideWord::keystroke() { ReplaceSelection(NewTypedChar(), false); }

void eWord::addKey(uint16_t key) { ReplaceSelection(NewWideWordFromKey(key), false); }

}  // namespace zv
