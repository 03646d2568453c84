// The notes: dialogs that explain one topic each, with pictures of the keys and files they speak
// of, and close again. The "Did You Know?" tips (customizing the new notebook and the Starter
// Library, keystrokes, typing function names, contextual menus) and the Help menu's notes (the
// QuickReference sheet, the CD-ROM documentation, the web plug-in, the expression editor, making
// a web page).
#pragma once

namespace zv {

constexpr int kTipNewNotebookDialog = 4285;
constexpr int kTipStarterLibraryDialog = 4286;
constexpr int kTipSecretKeystrokesDialog = 4287;
constexpr int kTipFunctionNamesDialog = 4288;
constexpr int kTipContextualMenusDialog = 4289;
constexpr int kQuickReferenceDialog = 4290;
constexpr int kCdromDocumentationDialog = 4291;
constexpr int kAboutPlugInDialog = 4303;
constexpr int kAboutExpressionEditorDialog = 4304;
constexpr int kHowToMakeWebPageDialog = 4305;

// 1 for OK ("Continue ..." in the QuickReference note); 0 for Cancel where the note has one
// (Escape is Cancel there and does nothing elsewhere). "Go To Download Page" and the link picture
// of the plug-in note open the download page and leave the note up.
int RunTipDialog(int templateId);
// The Did You Know? items and the Help menu's notes: the note of the item chosen.
void ShowTipCommand(int code);
}  // namespace zv
