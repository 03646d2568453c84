// Styles in the editor: the style a style command writes (the dialog style, or back to the natural
// style), and applying it over a range of the selection character by character.
#pragma once

#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

// The style the next apply writes; `reset` when it is the natural style itself (characters then
// drop their own style).
struct EditorStyleState {
  TextStyle dialogStyle;
  bool reset = false;
};

EditorStyleState& EditorStyles();

// Makes style the dialog style and the bound editor's pending style (no change when the style is
// the natural style record).
void SetPendingStyle(const TextStyle& style);
// Writes the dialog style into every character the range selects (words divided at its ends) and
// adds the range the change leaves to the selection. A caret changes nothing: the pending style
// waits for the next key.
void ApplyStyleOverRange(const EditRange& range);

}  // namespace zv
