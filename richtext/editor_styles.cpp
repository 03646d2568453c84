/*
 * Holds one shared style that SetPendingStyle records and ApplyStyleOverRange later writes into
 * the selected characters, so the style has to be set before it is applied.
 */
#include "richtext/editor_styles.h"

#include "richtext/chars.h"
#include "richtext/editor.h"
#include "richtext/editor_selection.h"
#include "richtext/style_table.h"

namespace zv {

EditorStyleState& EditorStyles() {
  static EditorStyleState state;
  return state;
}

void SetPendingStyle(const TextStyle& style) {
  EditorStyleState& styles = EditorStyles();
  styles.dialogStyle = style;
  // The test compares addresses, not contents: only the natural style record itself turns reset
  // on, and an equal copy of it is applied like any other style.
  styles.reset = &style == &StyleRecord(kNaturalStyle);
  EditorState* state = Editor().bound;
  if (state == nullptr) return;
  state->pendingStyle = styles.reset ? NoChangeStyle() : style;
}

void ApplyStyleOverRange(const EditRange& range) {
  if (range.isCaret()) {
    AddRangeRec(&range);
    return;
  }
  const EditorStyleState& styles = EditorStyles();
  range.node->traverseSel(
      range, true, true, nullptr,
      [&styles](eExpr& leaf) {
        auto& character = static_cast<eChar&>(leaf);
        if (styles.reset) {
          PackTextStyle(NoChangeStyle(), character.ownStyle);
          character.unmark();
        } else {
          character.applyStyle(styles.dialogStyle);
        }
        ShowEdit(character);
        Editor().pendingStyleUsed = true;
      },
      nullptr);
  // The traversal may divide words and replace nodes, so the range to select is read back
  // afterwards rather than reused from the argument.
  const EditRange done = Editor().lastInserted;
  AddRangeRec(&done);
}

}  // namespace zv
