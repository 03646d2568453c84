// The "Did You Know?" tips: dialogs that explain one topic each (customizing the new notebook and
// the Starter Library, keystrokes, typing function names, contextual menus) with pictures of the
// keys and files they speak of, and close again.
#pragma once

namespace zv {

constexpr int kTipNewNotebookDialog = 4285;
constexpr int kTipStarterLibraryDialog = 4286;
constexpr int kTipSecretKeystrokesDialog = 4287;
constexpr int kTipFunctionNamesDialog = 4288;
constexpr int kTipContextualMenusDialog = 4289;

// 1 for OK; 0 for Cancel where the tip has one (Escape is Cancel there and does nothing
// elsewhere).
int RunTipDialog(int templateId);
// The Did You Know? items: the tip of the item chosen.
void ShowTipCommand(int code);

}  // namespace zv
