// Comments in the running program under the offscreen platform, driven by real Qt key and mouse
// events: Insert New > Text Comment, prose typed into it, the caret moved by a click and the
// arrows, a word selected with Shift and made bold from the Comment Style menu, Backspace, a
// square root from its key, the palette's templates from its buttons; the notebook saved, opened
// again and saved again to the same bytes. The window's pixels show the
// typed words.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/numbered_names.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/undo_journal.h"
#include "ole/clip_data.h"
#include "platform/sys/clipboard.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/display.h"
#include "richtext/chars.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/layout.h"
#include "richtext/math_boxes.h"
#include "richtext/paragraph_image.h"
#include "richtext/paragraph_lists.h"
#include "richtext/paragraph_ruler.h"
#include "richtext/text_export.h"
#include "richtext/text_style.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"
#include "view/edit/table_clipboard.h"
#include "view/layout/comment_props.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::TypeText;

constexpr int kFileMenu = 1, kEditMenu = 2, kNotebookMenu = 3;

QWidget* Client() { return FrontNotebookWidget()->pane()->window()->widget->client(); }

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(Client(), key, modifiers);
    Pump();
  }
}

// The comments typed in the notebook.
std::vector<ObjHandle> Comments() { return test::CommentRows(); }

// The comment's text: words as they stand, "_" for a space, "*" around bold words, "#" for a
// box, "|" between the paragraph's children.
std::string TextOf(ObjHandle comment) {
  const eParagraph& paragraph = CommentParagraphOf(comment);
  std::string text;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
    if (i > 0) text += '|';
    const eExpr* c = paragraph.child(i);
    if (c->isSpace()) {
      text += '_';
    } else if (c->isWord()) {
      const auto* word = static_cast<const eWord*>(c);
      TextStyle style;
      UnpackTextStyle(style, word->ownStyle);
      const bool bold = style.bold == kStyleOn;
      text += (bold ? "*" : "") + std::string(word->text()) + (bold ? "*" : "");
    } else {
      text += '#';
    }
  }
  return text;
}

// The rectangle (client coordinates) of a node of the comment's text in the window.
QRect RectInWindow(ObjHandle comment, eExpr& node) {
  GetAbsBox(comment);
  const ZonePoint origin = CommentTextOrigin(Layout().drawBox);
  richtext::Layout().paneOrigin = origin;
  AbsoluteZoneOf(node);
  const Zone z = richtext::Layout().current;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QRect(QPoint(z.left + widget->originX, z.top + widget->originY),
               QPoint(z.right - 1 + widget->originX, z.bottom - 1 + widget->originY));
}

// The window point (client coordinates) of a child's zone inside the comment's text: its left
// edge (or right, when `right`) at half its height.
QPoint PointOfChild(ObjHandle comment, int32_t i, bool right) {
  const QRect r = RectInWindow(comment, *CommentParagraphOf(comment).child(i));
  return QPoint(right ? r.right() : r.left() + 1, (r.top() + r.bottom() + 1) / 2);
}

// The dark pixels of the window inside the rectangle.
int InkIn(const QImage& image, const QRect& rect) {
  int ink = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++ink;
  return ink;
}

// The dark pixels of the window inside the child's zone.
int InkOfChild(const QImage& image, ObjHandle comment, int32_t i) {
  const QPoint left = PointOfChild(comment, i, false);
  const QPoint right = PointOfChild(comment, i, true);
  const eExpr* child = CommentParagraphOf(comment).child(i);
  const int half = child->height() / 2;
  return InkIn(image, QRect(QPoint(left.x(), left.y() - half), QPoint(right.x(), left.y() + half - 1)));
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CommentEditing : public test::ProgramFilesTest {
 protected:
  // Starts the program, inserts a text comment, types "alpha beta" into it and selects "beta".
  ObjHandle StartWithBetaSelected() {
    EXPECT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    ChooseMenu(kNotebookMenu, kMenuTextComment);
    const ObjHandle comment = Comments()[0];
    TypeText("alpha beta");
    Key(Qt::Key_Left, Qt::ShiftModifier, 4);
    return comment;
  }
  // Ends the program, giving up the notebooks' changes.
  void QuitWithoutSaving() {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
  }
  void SaveAs(const std::string& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    ChooseMenu(kFileMenu, kMenuSaveAs);
    ASSERT_TRUE(std::filesystem::exists(path));
  }
  // Saves the notebook as `name`, quits, starts the program with the file, lets `check` look at
  // the notebook read back and saves it again: both files hold the same bytes.
  void SaveReopenAndSaveAgain(const std::string& name, const std::function<void()>& check) {
    const std::string first = (folder_ / (name + ".zvn")).string();
    SaveAs(first);
    EXPECT_FALSE(gCurDoc->modified);
    ChooseMenu(kFileMenu, kMenuExit);
    ShutdownApplication();
    ASSERT_TRUE(StartApplication({"/NoSplash", first}));
    Pump();
    check();
    const std::string second = (folder_ / (name + "-again.zvn")).string();
    SaveAs(second);
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    ChooseMenu(kFileMenu, kMenuExit);
    ShutdownApplication();
  }
};

// The operator templates of the palette inserted in a comment: each a row of its empty slots
// ("?") and the operator, the Symbol font's operators in the Symbol font. Saved and read back the
// same.
TEST_F(CommentEditing, OperatorTemplatesGoIntoAComment) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  // "? + ?": its first slot selected, the letter typed takes its place.
  RunCommand(0x472B);  // as the palette's button sends it
  Pump();
  EXPECT_EQ(TextOf(comment), "_|?|_|+|_|?");
  TypeText("a");
  EXPECT_EQ(TextOf(comment), "_|a|_|+|_|?");
  // The cross product's "? \xB4 ?" at the caret, its operator in the Symbol font.
  RunCommand(0x4805);
  Pump();
  const std::string text = "_|a|?|_|\xB4|_|?|_|+|_|?";
  ASSERT_EQ(TextOf(comment), text);
  TextStyle style;
  UnpackTextStyle(style, static_cast<const eWord*>(CommentParagraphOf(comment).child(4))->ownStyle);
  EXPECT_STREQ(style.fontName, "Symbol");
  SaveReopenAndSaveAgain("templates", [&] {
    ASSERT_EQ(Comments().size(), 1u);
    EXPECT_EQ(TextOf(Comments()[0]), text);
  });
}

TEST_F(CommentEditing, TypeStyleSaveAndReopen) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  ASSERT_EQ(Comments().size(), 1u);
  const ObjHandle comment = Comments()[0];
  EXPECT_EQ(EditedComment(), comment);
  EXPECT_EQ(TextOf(comment), "_");

  TypeText("Some wide world");
  EXPECT_EQ(TextOf(comment), "_|Some|_|wide|_|world");
  Key(Qt::Key_Backspace, Qt::NoModifier, 2);
  TypeText("d.");
  EXPECT_EQ(TextOf(comment), "_|Some|_|wide|_|word|.");
  EXPECT_TRUE(gCurDoc->modified);

  // A click at the left edge of "Some" puts the caret before it.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(comment, 1, false));
  Pump();
  EXPECT_EQ(EditedComment(), comment);
  TypeText("A");
  EXPECT_EQ(TextOf(comment), "_|ASome|_|wide|_|word|.");

  // From a click at the right edge of "word" the arrows go back to the start of the word and
  // then before the space; Shift with the arrow takes the word "wide" before it.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(comment, 5, true));
  Pump();
  Key(Qt::Key_Left, Qt::NoModifier, 5);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(EditedCommentSession().state.ranges.size(), 1u);
  const EditRange selected = EditedCommentSession().state.ranges[0];
  EXPECT_EQ(selected.node, &CommentParagraphOf(comment));
  EXPECT_EQ(std::min(selected.start, selected.end), 3);
  EXPECT_EQ(std::max(selected.start, selected.end), 4);
  ChooseMenu(kEditMenu, kMenuStyleBold);
  EXPECT_EQ(TextOf(comment), "_|ASome|_|*wide*|_|word|.");
  EXPECT_EQ(EditedComment(), comment);

  // Control-R puts a square root at the caret (after the full stop), whose radicand takes the digit
  // typed next.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(comment, 6, true));
  Pump();
  Key(Qt::Key_Right);
  QTest::sendKeyEvent(QTest::Press, Client(), Qt::Key_R, QString(QChar(0x12)), Qt::ControlModifier);
  QTest::sendKeyEvent(QTest::Release, Client(), Qt::Key_R, QString(), Qt::ControlModifier);
  Pump();
  TypeText("2");
  ASSERT_EQ(TextOf(comment), "_|ASome|_|*wide*|_|word|.|#");
  const eExpr& root = *CommentParagraphOf(comment).child(7);
  ASSERT_TRUE(root.isBox());
  EXPECT_EQ(static_cast<const eBox&>(root).kindCode(), 0x0032);
  ASSERT_EQ(root.child(0)->childCount, 1);
  EXPECT_EQ(static_cast<const eWord*>(root.child(0)->child(0))->text(), "2");
  EXPECT_EQ(root.child(1)->childCount, 0);

  // The words are drawn where the layout puts them; the bold word has more ink than it had.
  Pump();
  const QImage image = Client()->grab().toImage();
  for (int32_t i : {1, 3, 5, 7}) EXPECT_GT(InkOfChild(image, comment, i), 20) << i;
  EXPECT_EQ(InkOfChild(image, comment, 2), 0);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    image.save(QString::fromLocal8Bit(docs) + "/comment_window.png");

  SaveReopenAndSaveAgain("comment", [&] {
    ASSERT_EQ(Comments().size(), 1u);
    EXPECT_EQ(TextOf(Comments()[0]), "_|ASome|_|*wide*|_|word|.|#");
  });
}

// A control key as the keyboard sends it (the control code as its text).
void ControlKey(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
  const auto code = static_cast<char16_t>(key - Qt::Key_A + 1);
  QTest::sendKeyEvent(QTest::Press, Client(), key, QString(QChar(code)), Qt::ControlModifier | more);
  QTest::sendKeyEvent(QTest::Release, Client(), key, QString(), Qt::ControlModifier | more);
  Pump();
}

// The words of a box's slot, "|" between them.
std::string SlotText(const eExpr& box, int32_t slot) {
  std::string text;
  const eExpr& row = *box.child(slot);
  for (int32_t i = 0; i < row.childCount; ++i) {
    if (i > 0) text += '|';
    const eExpr* c = row.child(i);
    text += c->isWord() ? std::string(static_cast<const eWord*>(c)->text()) : c->isSpace() ? "_" : "#";
  }
  return text;
}

// A point just right of a child of the comment's text (past its last ink).
QPoint PointAfterChild(ObjHandle comment, int32_t i) {
  return PointOfChild(comment, i, true) + QPoint(3, 0);
}

uint16_t KindAt(ObjHandle comment, int32_t i) {
  const eExpr* c = CommentParagraphOf(comment).child(i);
  return c->isBox() ? static_cast<const eBox*>(c)->kindCode() : 0;
}

// Scripts and an integral from their keys: the selected letter becomes the base, the digit typed
// next its script; a click just right of a formula puts the caret after it.
TEST_F(CommentEditing, ScriptsAndIntegralsFromTheirKeys) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("Let x");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ControlKey(Qt::Key_H);
  TypeText("2");
  ASSERT_EQ(TextOf(comment), "_|Let|_|#");
  EXPECT_EQ(KindAt(comment, 3), 0x5003);
  const eExpr& square = *CommentParagraphOf(comment).child(3);
  EXPECT_EQ(SlotText(square, 0), "x");
  EXPECT_EQ(SlotText(square, 1), "");
  EXPECT_EQ(SlotText(square, 2), "2");

  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointAfterChild(comment, 3));
  Pump();
  TypeText(" and a");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ControlKey(Qt::Key_L);
  TypeText("n");
  ASSERT_EQ(TextOf(comment), "_|Let|_|#|_|and|_|#");
  EXPECT_EQ(KindAt(comment, 7), 0x5003);
  const eExpr& indexed = *CommentParagraphOf(comment).child(7);
  EXPECT_EQ(SlotText(indexed, 0), "a");
  EXPECT_EQ(SlotText(indexed, 1), "n");
  EXPECT_EQ(SlotText(indexed, 2), "");

  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointAfterChild(comment, 7));
  Pump();
  TypeText(" in ");
  ControlKey(Qt::Key_J);
  TypeText("f");
  ASSERT_EQ(TextOf(comment), "_|Let|_|#|_|and|_|#|_|in|_|#");
  EXPECT_EQ(KindAt(comment, 11), 0x2003);
  const eExpr& integral = *CommentParagraphOf(comment).child(11);
  EXPECT_EQ(SlotText(integral, 0), "f");
  EXPECT_EQ(SlotText(integral, 1), "?");

  // Each box has ink where the layout puts it.
  Pump();
  const QImage image = Client()->grab().toImage();
  for (int32_t i : {3, 7, 11}) EXPECT_GT(InkOfChild(image, comment, i), 20) << i;
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    image.save(QString::fromLocal8Bit(docs) + "/comment_formulas.png");

  SaveReopenAndSaveAgain("formulas", [&] {
    ASSERT_EQ(Comments().size(), 1u);
    const ObjHandle again = Comments()[0];
    EXPECT_EQ(TextOf(again), "_|Let|_|#|_|and|_|#|_|in|_|#");
    EXPECT_EQ(SlotText(*CommentParagraphOf(again).child(3), 2), "2");
    EXPECT_EQ(SlotText(*CommentParagraphOf(again).child(7), 1), "n");
    EXPECT_EQ(KindAt(again, 11), 0x2003);
  });
}

// Ctrl+H with nothing selected: the superscript comes at the caret with the caret in its slot, so
// that what is typed next is raised after the text before it, no empty slot is left, and the text
// after it keeps its size.
TEST_F(CommentEditing, SuperscriptKeyWithNothingSelectedRaisesWhatIsTypedNext) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("Let x be");
  Key(Qt::Key_Left, Qt::NoModifier, 3);
  ControlKey(Qt::Key_H);
  TypeText("2");
  ASSERT_EQ(TextOf(comment), "_|Let|_|x|#|_|be");
  EXPECT_EQ(KindAt(comment, 4), 0x5003);
  const eExpr& script = *CommentParagraphOf(comment).child(4);
  EXPECT_EQ(SlotText(script, 0), "");
  EXPECT_EQ(SlotText(script, 1), "");
  EXPECT_EQ(SlotText(script, 2), "2");
  Pump();
  const eParagraph& paragraph = CommentParagraphOf(comment);
  const QRect x = RectInWindow(comment, *paragraph.child(3));
  const QRect raised = RectInWindow(comment, *paragraph.child(4));
  EXPECT_LT(raised.bottom(), x.center().y());  // above the middle of the x before it
  EXPECT_EQ(RectInWindow(comment, *paragraph.child(6)).height(),
            RectInWindow(comment, *paragraph.child(1)).height());
  const QImage image = Client()->grab().toImage();
  EXPECT_GT(InkOfChild(image, comment, 4), 5);
  EXPECT_GT(InkOfChild(image, comment, 6), 20);
  QuitWithoutSaving();
}

// A button of the name palette types the declared name into the comment being edited.
TEST_F(CommentEditing, ADeclaredNameFromTheNamePalette) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuNameDeclaration);
  TypeText("vel");
  int number = 0;
  while (NumberedNameDecl(gCurDoc->root, number) && std::string(DeclNameText(NumberedNameDecl(gCurDoc->root, number))) != "vel") ++number;
  ASSERT_TRUE(NumberedNameDecl(gCurDoc->root, number));
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("Let ");
  RunCommand(0x5600 + number);  // as the name's button sends it
  Pump();
  TypeText(" be");
  EXPECT_EQ(TextOf(comment), "_|Let|_|vel|_|be");
  // Declared a function, the name comes with a parenthesised slot.
  Decl(NumberedNameDecl(gCurDoc->root, number)).kind.value = kKindFunction;
  TypeText(" ");
  RunCommand(0x5600 + number);
  Pump();
  EXPECT_EQ(TextOf(comment), "_|Let|_|vel|_|be|_|vel|#");
  QuitWithoutSaving();
}

// Keypad Enter divides the comment at the caret; Backspace at the start of the second joins it
// to the first again; divided once more, both comments are saved and read back.
TEST_F(CommentEditing, SplitAndJoinFromTheKeys) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("First part second");
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(comment, 5, false));
  Pump();
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(Comments().size(), 2u);
  EXPECT_EQ(Comments()[1], comment);
  EXPECT_EQ(TextOf(Comments()[0]), "_|First|_|part|_");
  EXPECT_EQ(TextOf(comment), "second");
  EXPECT_EQ(EditedComment(), comment);
  const EditRange caret = EditedCommentSession().state.ranges.at(0);
  EXPECT_EQ(caret.node, &CommentParagraphOf(comment));
  EXPECT_EQ(caret.start, 0);

  Key(Qt::Key_Backspace);
  ASSERT_EQ(Comments().size(), 1u);
  const ObjHandle joined = Comments()[0];
  EXPECT_EQ(TextOf(joined), "_|First|_|part|_|second");
  EXPECT_EQ(EditedComment(), joined);
  TypeText("X");
  EXPECT_EQ(TextOf(joined), "_|First|_|part|_|Xsecond");

  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(joined, 3, false));
  Pump();
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(Comments().size(), 2u);
  SaveReopenAndSaveAgain("split", [&] {
    ASSERT_EQ(Comments().size(), 2u);
    EXPECT_EQ(TextOf(Comments()[0]), "_|First|_");
    EXPECT_EQ(TextOf(Comments()[1]), "part|_|Xsecond");
  });
}

// Edit > Cut takes the selected word to the clipboard as plain text and deletes it; Paste puts it
// back where the caret is; plain text from elsewhere is typed in; Cut with nothing selected
// deletes nothing and leaves the clipboard alone.
TEST_F(CommentEditing, CutCopyAndPasteInsideAComment) {
  const ObjHandle comment = StartWithBetaSelected();
  ChooseMenu(kEditMenu, kMenuCut);
  std::string clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "beta");
  EXPECT_EQ(TextOf(comment), "_|alpha|_");

  TypeText("gamma ");
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(TextOf(comment), "_|alpha|_|gamma|_|beta");
  ASSERT_TRUE(PutClipboardText("x\r\ny"));
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(TextOf(comment), "_|alpha|_|gamma|_|betax|_|y");

  // A caret selects nothing: Cut keeps the text and the clipboard.
  ChooseMenu(kEditMenu, kMenuCut);
  EXPECT_EQ(TextOf(comment), "_|alpha|_|gamma|_|betax|_|y");
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "x\r\ny");

  // A bold letter copied with its style comes back bold (and joins the bold letter before it).
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ChooseMenu(kEditMenu, kMenuStyleBold);
  ChooseMenu(kEditMenu, kMenuCopy);
  Key(Qt::Key_Right);
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(TextOf(comment), "_|alpha|_|gamma|_|betax|_|*yy*");

  SaveReopenAndSaveAgain("clipboard", [&] {
    EXPECT_EQ(TextOf(Comments()[0]), "_|alpha|_|gamma|_|betax|_|*yy*");
  });
}

// In a locked notebook a comment's selection is not copied out, and neither Cut nor Paste
// changes the comment: each says why.
TEST_F(CommentEditing, ALockedNotebookRefusesTheCommentsCutAndPaste) {
  const ObjHandle comment = StartWithBetaSelected();
  ASSERT_TRUE(PutClipboardText("gamma"));
  gCurDoc->lockKey = 0x12345;
  gCurDoc->locked = 1;
  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
    alerts.push_back(text);
    return static_cast<int>(IDOK);
  };
  for (const int item : {kMenuCut, kMenuCopy, kMenuPaste}) {
    SCOPED_TRACE(item);
    alerts.clear();
    ChooseMenu(kEditMenu, item);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("locked and encrypted"), std::string::npos);
    EXPECT_EQ(TextOf(comment), "_|alpha|_|beta");
    std::string clip;
    ASSERT_TRUE(GetClipboardText(clip));
    EXPECT_EQ(clip, "gamma");
  }
  QuitWithoutSaving();
}

// Text copied from a comment and pasted into a notebook, where no comment is edited, becomes a
// new comment after the selection with the same styled text; Undo takes it away again.
TEST_F(CommentEditing, CopiedCommentTextPastesIntoAnotherNotebookAsAComment) {
  StartWithBetaSelected();
  ChooseMenu(kEditMenu, kMenuStyleBold);
  ChooseMenu(kEditMenu, kMenuCopy);

  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ASSERT_TRUE(Comments().empty());
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(Comments().size(), 1u);
  EXPECT_EQ(TextOf(Comments()[0]), "*beta*");
  EXPECT_EQ(EditedComment(), kNoObj);
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_TRUE(Comments().empty());
  QuitWithoutSaving();
}

// In a comment, Copy for the equation editor offers the plain text alone, none of the program's
// rich text.
TEST_F(CommentEditing, CopyForTheEquationEditorTakesACommentsPlainText) {
  StartWithBetaSelected();
  ChooseMenu(kEditMenu, kMenuStyleBold);
  ChooseMenu(kEditMenu, kMenuCopyAsExprcode);
  std::string clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "beta");
  EXPECT_FALSE(GetClipboardData(kExprCodeMime, clip));
  QuitWithoutSaving();
}

// The picture on the clipboard as PNG, read back.
QImage ClipboardPng() {
  std::string png;
  if (!GetClipboardData("image/png", png)) return {};
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                     "PNG");
  return image;
}

int DarkPixels(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
  return ink;
}

// Copy as Picture in a comment copies the selected text drawn, not the notebook's selection; the
// picture carries the text, so pasted into another notebook it is the same bold word. There a
// comment's selection that is one picture goes to the clipboard as that picture, by Copy too.
TEST_F(CommentEditing, CopyAsPictureTakesTheCommentsSelectedText) {
  StartWithBetaSelected();
  ChooseMenu(kEditMenu, kMenuStyleBold);
  std::string clip;
  ASSERT_TRUE(PutClipboardText("gamma"));
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  EXPECT_FALSE(GetClipboardText(clip));
  const QImage word = ClipboardPng();
  ASSERT_FALSE(word.isNull());
  EXPECT_GT(word.width(), 15);
  EXPECT_LT(word.width(), 100);
  EXPECT_GT(DarkPixels(word), 20);

  ChooseMenu(kFileMenu, kMenuNewNotebook);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(Comments().size(), 1u);
  EXPECT_EQ(TextOf(Comments()[0]), "*beta*");

  // A picture of another program, pasted as a comment, then selected in it and copied.
  test::PutBlackSquareOnClipboard(12);
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(Comments().size(), 2u);
  const ObjHandle pictured = Comments()[1];
  ASSERT_EQ(TextOf(pictured), "#");
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(pictured, 0, true) + QPoint(2, 0));
  Pump();
  ASSERT_EQ(EditedComment(), pictured);
  Key(Qt::Key_End);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_TRUE(PutClipboardText("gamma"));
  ChooseMenu(kEditMenu, kMenuCopy);
  EXPECT_FALSE(GetClipboardText(clip));
  const QImage copied = ClipboardPng();
  ASSERT_FALSE(copied.isNull());
  EXPECT_GE(DarkPixels(copied), 100);
  QuitWithoutSaving();
}

// A table view's copied values pasted while a comment is edited end the editing and go after the
// comment as a table, as the notebook's Paste makes it.
TEST_F(CommentEditing, ATablesCopiedValuesPasteAfterTheComment) {
  const ObjHandle comment = StartWithBetaSelected();
  auto* data = new QMimeData;
  data->setData(kTableDataMime, "1\n2\n3\n");
  data->setText("1\n2\n3\n");
  QGuiApplication::clipboard()->setMimeData(data);
  ChooseMenu(kEditMenu, kMenuPaste);
  EXPECT_EQ(EditedComment(), kNoObj);
  EXPECT_EQ(TextOf(comment), "_|alpha|_|beta");
  const ObjHandle next = ChildAt(ParentOf(comment), IndexInParent(comment) + 1);
  ASSERT_EQ(TypeOf(next), 'N');
  EXPECT_EQ(std::vector<double>(TableCells(next), TableCells(next) + TableCount(next)),
            (std::vector<double>{1, 2, 3}));
  QuitWithoutSaving();
}

// A formula copied as text from elsewhere is pasted typeset, the caret after it; the notebook
// keeps no trace of the reading.
TEST_F(CommentEditing, PastedFormulaTextIsTypeset) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  const int rows = ChildCount(gCurDoc->root);
  TypeText("Let ");
  ASSERT_TRUE(PutClipboardText("x^2+1"));
  ChooseMenu(kEditMenu, kMenuPaste);
  ASSERT_EQ(TextOf(comment), "_|Let|_|#|_|+|_|1");
  EXPECT_EQ(KindAt(comment, 3), 0x5003);
  EXPECT_EQ(SlotText(*CommentParagraphOf(comment).child(3), 0), "x");
  EXPECT_EQ(SlotText(*CommentParagraphOf(comment).child(3), 2), "2");
  EXPECT_EQ(ChildCount(gCurDoc->root), rows);
  EXPECT_EQ(EditedComment(), comment);
  TypeText(" now");
  EXPECT_EQ(TextOf(comment), "_|Let|_|#|_|+|_|1|_|now");

  SaveReopenAndSaveAgain("pasted", [&] {
    EXPECT_EQ(TextOf(Comments()[0]), "_|Let|_|#|_|+|_|1|_|now");
  });
}

// Shift+Return in a comment starts a new paragraph under the caret's: the comment holds a list
// of paragraphs, drawn one under the other, saved and read back the same.
TEST_F(CommentEditing, ShiftReturnStartsANewParagraph) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("first line");
  const int32_t oneLine = CommentBoxOf(comment).height();
  Key(Qt::Key_Return, Qt::ShiftModifier);
  TypeText("second");
  auto list = [](ObjHandle of) -> const eExpr& {
    const eParagraph& text = CommentParagraphOf(of);
    EXPECT_EQ(text.childCount, 1);
    return *text.child(0);
  };
  ASSERT_TRUE(list(comment).isGrid());
  EXPECT_EQ(SlotText(list(comment), 0), "_|first|_|line");
  EXPECT_EQ(SlotText(list(comment), 1), "second");
  EXPECT_EQ(EditedComment(), comment);
  EXPECT_GT(CommentBoxOf(comment).height(), oneLine + oneLine / 2);
  SaveReopenAndSaveAgain("paragraphs", [&] {
    ASSERT_TRUE(list(Comments()[0]).isGrid());
    EXPECT_EQ(SlotText(list(Comments()[0]), 1), "second");
  });
}

// The cells of a comment's list of paragraphs, parted by " / ".
std::string CellsOf(ObjHandle comment) {
  const eParagraph& content = CommentParagraphOf(comment);
  if (!IsParagraphList(content)) return "(no list)";
  const eMatrix& list = ParagraphListOf(content);
  std::string text;
  for (int32_t i = 0; i < list.rows(); ++i) text += (i > 0 ? " / " : "") + SlotText(list, i);
  return text;
}

// A comment of three paragraphs divided inside the third: the first comment keeps the first two
// and the start of the third, the second the rest as plain text; Backspace joins them into one
// list again, the caret at the start of the joined cell. Saved and read back the same.
TEST_F(CommentEditing, AListOfParagraphsSplitsAndJoinsFromTheKeys) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  TypeText("one");
  Key(Qt::Key_Return, Qt::ShiftModifier);
  TypeText("two");
  Key(Qt::Key_Return, Qt::ShiftModifier);
  TypeText("three");
  ASSERT_EQ(CellsOf(Comments()[0]), "_|one / two / three");
  Key(Qt::Key_Left, Qt::NoModifier, 2);
  Key(Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(Comments().size(), 2u);
  EXPECT_EQ(CellsOf(Comments()[0]), "_|one / two / thr");
  EXPECT_EQ(TextOf(Comments()[1]), "ee");
  EXPECT_EQ(EditedComment(), Comments()[1]);

  Key(Qt::Key_Backspace);
  ASSERT_EQ(Comments().size(), 1u);
  const ObjHandle joined = Comments()[0];
  EXPECT_EQ(EditedComment(), joined);
  TypeText("X");
  EXPECT_EQ(CellsOf(joined), "_|one / two / thr / Xee");
  SaveReopenAndSaveAgain("paragraph-lists",
                         [] { EXPECT_EQ(CellsOf(Comments()[0]), "_|one / two / thr / Xee"); });
}

// Notebook > Show Rulers puts a ruler band over each comment's text, where the window shows its
// ticks; chosen again, the band goes.
TEST_F(CommentEditing, ShowRulersPutsABandOverTheComment) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("ruled text");
  const int32_t plain = CommentBoxOf(comment).height();
  const int32_t scale = ScreenTextScale();
  auto bandInk = [&] {
    Pump();
    const QImage shown = FrontNotebookWidget()->pane()->window()->store->image;
    const QPoint start = PointOfChild(comment, 1, false);
    const int top = start.y() - CommentParagraphOf(comment).child(1)->height() / 2 - 2 * scale;
    int ink = 0;
    for (int y = std::max(0, top); y < top + 2 * scale - 2; ++y)
      for (int x = start.x(); x < start.x() + 200 && x < shown.width(); ++x)
        ink += qGray(shown.pixel(x, y)) < 160 ? 1 : 0;
    return ink;
  };
  const int before = bandInk();
  ChooseMenu(kNotebookMenu, kMenuShowRulers);
  EXPECT_EQ(CommentBoxOf(comment).height(), plain + 2 * scale);
  EXPECT_GT(bandInk(), before + 50);
  TypeText("!");
  EXPECT_EQ(TextOf(comment), "_|ruled|_|text|!");
  ChooseMenu(kNotebookMenu, kMenuShowRulers);
  EXPECT_EQ(CommentBoxOf(comment).height(), plain);
  QuitWithoutSaving();
}

// A drag over a comment's words selects from the press to the release; a bold style from the
// menu then makes just those words bold.
TEST_F(CommentEditing, DraggingOverWordsSelectsThem) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("alpha beta gamma");
  test::DragThrough(Client(), PointOfChild(comment, 1, false),
                    {PointOfChild(comment, 2, true), PointOfChild(comment, 3, true)});
  ASSERT_EQ(EditedCommentSession().state.ranges.size(), 1u);
  EXPECT_EQ(EditedCommentSession().state.ranges[0],
            (EditRange{&CommentParagraphOf(comment), 1, 4, 0, 1}));
  ChooseMenu(kEditMenu, kMenuStyleBold);
  EXPECT_EQ(TextOf(comment), "_|*alpha*|_|*beta*|_|gamma");
  test::ExpectNoStalePixels();
  QuitWithoutSaving();
}

// A comment's paragraph is painted through its image: typing drops the image, the next paint
// makes a new one, and the window shows what drawing the paragraph directly shows.
TEST_F(CommentEditing, TypingRepaintsTheParagraphsImage) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("fjord waltz");
  test::ExpectNoStalePixels();
  ASSERT_NE(CommentParagraphOf(comment).imageCache, nullptr);
  const int64_t made = ParagraphImages().imagesMade;
  TypeText(" jiffy");
  Pump();
  EXPECT_GT(ParagraphImages().imagesMade, made);
  EXPECT_NE(CommentParagraphOf(comment).imageCache, nullptr);
  test::ExpectNoStalePixels();
  QuitWithoutSaving();
}

// The comment's paragraph on the window (client coordinates), with rulers shown.
QRect ParagraphOnWindow(ObjHandle comment) {
  GetAbsBox(comment);
  richtext::Layout().paneOrigin = CommentTextOrigin(Layout().drawBox);
  AbsoluteZoneOf(CommentParagraphOf(comment));
  const Zone z = richtext::Layout().current;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QRect(QPoint(z.left + widget->originX, z.top + widget->originY),
               QPoint(z.right - 1 + widget->originX, z.bottom - 1 + widget->originY));
}

// Dragging on a comment's ruler band with the mouse: a stop moved along it, the right-margin bar
// pulled in, a right stop dragged out of the icon row, every stop dragged off the band (one left
// stop at half an inch stays), the centre icon pressed. The notebook keeps the ruler when saved
// and reopened.
TEST_F(CommentEditing, DraggingOnTheRulerSetsStopsWidthAndAlignment) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("ruled text");
  ChooseMenu(kNotebookMenu, kMenuShowRulers);
  Pump();
  auto paragraph = [comment]() -> eParagraph& { return CommentParagraphOf(comment); };
  const RulerMetrics m = RulerMetricsOf(ScreenTextScale());
  auto onBand = [&] { return ParagraphOnWindow(comment).top() + m.tickBase + 3; };
  auto stopAt = [&](size_t slot) {
    return QPoint(ParagraphOnWindow(comment).left() + m.stopOffset(paragraph().tabs[slot]),
                  onBand());
  };

  QPoint from = stopAt(1);
  test::DragThrough(Client(), from,
                    {from + QPoint(m.points(15), 0), from + QPoint(m.points(30), 0)});
  EXPECT_NEAR(TabPosition(paragraph().tabs[1]), 144 + 30, 1);
  EXPECT_EQ(EditedCommentCaret(), (EditRange{&paragraph(), 0, 0}));

  from = QPoint(ParagraphOnWindow(comment).left() + m.marginBarOffset(paragraph()) - 2, onBand());
  test::DragThrough(Client(), from,
                    {from - QPoint(m.points(50), 0), from - QPoint(m.points(100), 0)});
  EXPECT_NEAR(paragraph().width, kDefaultCommentWidth - 100, 1);

  // The right stop's icon is third in the row; its new stop takes the first slot beyond the width.
  const QRect z = ParagraphOnWindow(comment);
  from = QPoint(z.left() + 3 * m.iconPitch + 3, z.top() + m.iconRowTop() + 3);
  const QPoint to(z.left() + m.points(100) - 3, onBand());
  test::DragThrough(Client(), from, {QPoint(from.x(), to.y()), to});
  ASSERT_EQ(TabKindOf(paragraph().tabs[1]), kTabRight);
  EXPECT_NEAR(TabPosition(paragraph().tabs[1]), 100, 1);
  EXPECT_TRUE(
      std::is_sorted(paragraph().tabs.begin(), paragraph().tabs.end(),
                     [](uint16_t a, uint16_t b) { return TabPosition(a) < TabPosition(b); }));

  // Each stop dragged down into the text goes; the last leaves a left stop at 36 points.
  for (int stops = 0; TabPosition(paragraph().tabs[0]) != 36 && stops < kTabStops; ++stops) {
    from = stopAt(0);
    test::DragThrough(Client(), from, {from + QPoint(0, m.band / 2), from + QPoint(0, m.band)});
  }
  EXPECT_EQ(paragraph().tabs[0], MakeTabStop(kTabLeft, 36));
  EXPECT_EQ(TabPosition(paragraph().tabs[1]), kUnusedTabPosition);

  from = QPoint(z.left() + (kRulerFirstAlignmentIcon + 1) * m.iconPitch + 3,
                z.top() + m.iconRowTop() + 3);
  test::DragThrough(Client(), from, {from});
  EXPECT_EQ(paragraph().horizontalAlign, 1);
  EXPECT_TRUE(gCurDoc->modified);
  test::ExpectNoStalePixels();
  const auto tabs = paragraph().tabs;
  const int32_t width = paragraph().width;
  SaveReopenAndSaveAgain("ruler", [&] {
    const eParagraph& back = CommentParagraphOf(Comments()[0]);
    EXPECT_EQ(back.tabs, tabs);
    EXPECT_EQ(back.width, width);
    EXPECT_EQ(back.horizontalAlign, 1);
  });
}

// The rows of the notebook as handles of the rows and of their expressions: a row put in,
// taken out or given a new expression shows here.
std::vector<ObjHandle> RowRecords() {
  std::vector<ObjHandle> records;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstChildIndex(root); i < ChildCount(root); ++i) {
    const ObjHandle row = ChildAt(root, i);
    records.push_back(row);
    if (TypeOf(row) != 'Q' && ChildCount(row) > 0) records.push_back(ChildAt(row, 0));
  }
  return records;
}

// A formula is read for the comment away from the notebook: its rows, its selection and its
// Undo stay as they were, whether the text is typeset, refused, or holds notebook records and
// goes in as words.
TEST_F(CommentEditing, PastedFormulaTextLeavesTheRowsAndUndoAlone) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  TypeText("y=3");
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("Let ");
  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
    alerts.push_back(text);
    return static_cast<int>(IDOK);
  };
  const std::string deep = std::string(401, '(').append("x").append(401, ')').append("+1");
  struct Case {
    std::string clip;
    std::string text;  // the comment's text after the paste
    size_t alerts;
  };
  const Case cases[] = {
      {"x^2+1", "_|Let|_|#|_|+|_|1", 0},
      {deep, "_|Let|_|#|_|+|_|1", 1},
      {"a~b+c", "_|Let|_|#|_|+|_|1|a|~|b|+|c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip.substr(0, 8));
    const std::vector<ObjHandle> rows = RowRecords();
    const std::vector<std::string> statements = test::StatementTexts();
    const int depth = UndoDepth();
    const bool canRedo = CanRedo();
    ASSERT_TRUE(PutClipboardText(c.clip));
    alerts.clear();
    ChooseMenu(kEditMenu, kMenuPaste);
    EXPECT_EQ(TextOf(comment), c.text);
    EXPECT_EQ(alerts.size(), c.alerts);
    EXPECT_EQ(EditedComment(), comment);
    EXPECT_EQ(RowRecords(), rows);
    EXPECT_EQ(test::StatementTexts(), statements);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(CanRedo(), canRedo);
  }
  QuitWithoutSaving();
}

// Clicks below the last row of the notebook, where typing starts a new one.
void ClickBelowTheRows() {
  const ObjHandle root = gCurDoc->root;
  const QPoint last = test::MiddleOf(ChildAt(root, ChildCount(root) - 1));
  QTest::mouseClick(Client(), Qt::LeftButton, {}, QPoint(last.x(), last.y() + 40));
  Pump();
}

// The comment's text as plain text.
std::string PlainTextOf(ObjHandle comment) {
  return ExportPlainText(CommentParagraphOf(comment), RGBColour{255, 255, 255, 255}, true);
}

// The words of the node's tree that are in the Symbol font, one after another.
std::string SymbolWordsOf(const eExpr& node) {
  if (node.isWord()) {
    const auto& word = static_cast<const eWord&>(node);
    TextStyle style;
    UnpackTextStyle(style, word.ownStyle);
    return std::string(style.fontName) == "Symbol" ? std::string(word.text()) : std::string();
  }
  std::string text;
  for (int32_t i = 0; i < node.childCount; ++i)
    if (const eExpr* c = node.child(i)) text += SymbolWordsOf(*c);
  return text;
}

// The palette's templates that are more than a row of slots and operators, each from its button
// into a new comment: Undo takes the insertion back as it takes back typing, Redo brings it back,
// and the letter typed next takes the place of the first empty slot. Saved and read back, the
// notebook's text is the same; the sum draws its sign with its limits under and over it.
TEST_F(CommentEditing, StructuredTemplatesFromThePalette) {
  struct TemplateCase {
    int code;
    const char* text;     // with "a" typed into it, as plain text
    const char* symbols;  // its words in the Symbol font
  };
  const TemplateCase cases[] = {
      {0x4801, " {[a,? < 0;?,? \xB3 0]\n", "\xB3"},
      {0x4808, " a^+\n", ""},
      {0x4809, " (\xB6" "a)/(\xB6?)\n", "\xB6\xB6"},
      {0x4814, " (\xB6" "a)/(\xB6?)\n", "\xB6\xB6"},
      {0x480A, " \xE5_(n = 1)^(\xA5) a\n", "\xE5\xA5"},
      {0x480B, " \xD5_(n = 1)^(\xA5) a\n", "\xD5\xA5"},
      {0x480E, " lim_(? \xAE ?)^() a\n", "\xAE"},
      {0x4811, " lim_(? \xAE ?^+)^() a\n", "\xAE"},
      {0x4812, " lim_(? \xAE ?^-)^() a\n", "\xAE"},
      {0x4810, " a...?\n", "..."},
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  std::vector<ObjHandle> made;
  for (const TemplateCase& c : cases) {
    ChooseMenu(kNotebookMenu, kMenuTextComment);
    const ObjHandle comment = EditedComment();
    ASSERT_NE(comment, kNoObj);
    const std::string empty = PlainTextOf(comment);
    test::PressPaletteButton(c.code);
    const std::string inserted = PlainTextOf(comment);
    EXPECT_NE(inserted, empty) << std::hex << c.code;
    ChooseMenu(kEditMenu, kMenuUndo);
    EXPECT_EQ(PlainTextOf(comment), empty) << std::hex << c.code;
    ChooseMenu(kEditMenu, kMenuRedo);
    EXPECT_EQ(PlainTextOf(comment), inserted) << std::hex << c.code;
    TypeText("a");
    EXPECT_EQ(PlainTextOf(comment), c.text) << std::hex << c.code;
    EXPECT_EQ(SymbolWordsOf(CommentParagraphOf(comment)), c.symbols) << std::hex << c.code;
    ClickBelowTheRows();
    ASSERT_EQ(EditedComment(), kNoObj);
    made.push_back(comment);
  }
  // The sum: the sign drawn, the lower limit under it and the upper over it.
  const ObjHandle sum = made[4];
  const eParagraph& paragraph = CommentParagraphOf(sum);
  ASSERT_EQ(paragraph.childCount, 2);  // the space the comment starts with, and the sum
  eExpr& script = *paragraph.child(1);
  ASSERT_EQ(script.childCount, 4);
  const QImage image = Client()->grab().toImage();
  const QRect sign = RectInWindow(sum, *script.child(1));
  const QRect lower = RectInWindow(sum, *script.child(2));
  const QRect upper = RectInWindow(sum, *script.child(3));
  EXPECT_GT(InkIn(image, sign), sign.width() * sign.height() / 10);
  EXPECT_GT(InkIn(image, lower), 10);
  EXPECT_GT(InkIn(image, upper), 5);
  EXPECT_GT(lower.top(), sign.bottom());
  EXPECT_LT(upper.bottom(), sign.top());
  const std::string text = test::NotebookText();
  SaveReopenAndSaveAgain("structured", [&] { EXPECT_EQ(test::NotebookText(), text); });
}

// A comment as a person types it: a square root left with the Right arrow and words typed after
// it; Undo and Redo of that typing while the comment is edited; a matrix and a special character
// from the palette's codes, a colour from Comment Colour > Other...; a click below the rows ends
// the editing, and the key typed then makes a new row. Undo takes back the row, then the comment
// with everything typed into it, and Redo brings both back; a finished edit of the comment is
// one step of its own. The notebook saved and read back is the same.
TEST_F(CommentEditing, AFormulaLeftWithTheArrowAndTheEditEndedByAClick) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = Comments()[0];
  TypeText("Root ");
  ControlKey(Qt::Key_R);
  TypeText("2");
  Key(Qt::Key_Right);
  TypeText(" holds");
  ASSERT_EQ(TextOf(comment), "_|Root|_|#|_|holds");
  EXPECT_EQ(SlotText(*CommentParagraphOf(comment).child(3), 0), "2");
  EXPECT_EQ(SlotText(*CommentParagraphOf(comment).child(3), 1), "");

  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_EQ(TextOf(comment), "_|Root|_|#");
  EXPECT_EQ(EditedComment(), comment);
  ChooseMenu(kEditMenu, kMenuRedo);
  EXPECT_EQ(TextOf(comment), "_|Root|_|#|_|holds");
  TypeText(" ");

  // A 2 x 2 matrix takes the letter typed into its first cell; Escape leaves it, and the special
  // character goes after it.
  RunCommand(0x5222);
  Pump();
  TypeText("a");
  Key(Qt::Key_Escape);
  RunCommand(0x5321);
  Pump();
  ASSERT_EQ(TextOf(comment), "_|Root|_|#|_|holds|_|#|#");
  const eExpr& matrix = *CommentParagraphOf(comment).child(7);
  ASSERT_TRUE(matrix.isGrid());
  EXPECT_EQ(SlotText(matrix, 0), "a");
  EXPECT_EQ(SlotText(matrix, 3), "?");
  ASSERT_TRUE(CommentParagraphOf(comment).child(8)->isCharLeaf());
  EXPECT_EQ(static_cast<const eSpecialChar*>(CommentParagraphOf(comment).child(8))->code(), 'h');

  // The special character selected takes the colour chosen in the colour chooser.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  test::AnswerColourChooser("#ff0000");
  ChooseMenu(kEditMenu, kMenuColourOther);
  EXPECT_TRUE(test::ColourChooserAnswered());
  EXPECT_EQ(CommentParagraphOf(comment).child(8)->colour, 0xE0);
  EXPECT_EQ(EditedComment(), comment);

  // A click below the rows ends the editing: the keys typed next make a row of their own.
  const std::string typed = TextOf(comment);
  ClickBelowTheRows();
  EXPECT_EQ(EditedComment(), kNoObj);
  TypeText("x");
  EXPECT_EQ(TextOf(comment), typed);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x"});
  EXPECT_NE(ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1), comment);

  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_TRUE(test::StatementTexts().empty());
  ASSERT_EQ(Comments().size(), 1u);
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_TRUE(Comments().empty());
  ChooseMenu(kEditMenu, kMenuRedo);
  ASSERT_EQ(Comments().size(), 1u);
  EXPECT_EQ(TextOf(Comments()[0]), typed);
  ChooseMenu(kEditMenu, kMenuRedo);
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x"});

  // Words added to the finished comment, the editing ended by Escape: Undo takes back only them.
  const ObjHandle again = Comments()[0];
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(again, 1, false));
  Pump();
  ASSERT_EQ(EditedComment(), again);
  TypeText("A ");
  Key(Qt::Key_Escape);
  EXPECT_EQ(EditedComment(), kNoObj);
  EXPECT_EQ(gCurDoc->selection.entries[0].obj, again);
  EXPECT_EQ(TextOf(again), "_|A|_|Root|_|#|_|holds|_|#|#");
  ChooseMenu(kEditMenu, kMenuUndo);
  ASSERT_EQ(Comments().size(), 1u);
  EXPECT_EQ(TextOf(Comments()[0]), typed);
  ChooseMenu(kEditMenu, kMenuRedo);
  EXPECT_EQ(TextOf(Comments()[0]), "_|A|_|Root|_|#|_|holds|_|#|#");

  SaveReopenAndSaveAgain("typed", [&] {
    ASSERT_EQ(Comments().size(), 1u);
    const ObjHandle read = Comments()[0];
    EXPECT_EQ(TextOf(read), "_|A|_|Root|_|#|_|holds|_|#|#");
    EXPECT_TRUE(CommentParagraphOf(read).child(9)->isGrid());
    EXPECT_EQ(CommentParagraphOf(read).child(10)->colour, 0xE0);
    EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x"});
  });
}

// Typing in a comment taken back by Ctrl+Z is brought back by Edit > Redo also once the editing
// of the comment has ended in between (here by a click on a statement; a graph drawn while the
// program waits can end it too), whether the comment was new or divided from another by
// Notebook > Text Comment; Ctrl+Z then takes it back again.
TEST_F(CommentEditing, RedoBringsBackTypingTakenBackAfterTheEditEnded) {
  for (const bool divided : {false, true}) {
    SCOPED_TRACE(divided ? "divided" : "new");
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    TypeText("a+b");
    const ObjHandle statement = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
    ChooseMenu(kNotebookMenu, kMenuTextComment);
    if (divided) {
      TypeText("first ");
      ChooseMenu(kNotebookMenu, kMenuTextComment);
    }
    const size_t last = divided ? 1 : 0;
    ASSERT_EQ(Comments().size(), last + 1);
    TypeText("note ");
    const std::string typed = TextOf(Comments()[last]);
    const std::string notebook = test::NotebookText();
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Comments().size(), last + 1);
    const std::string takenBack = TextOf(Comments()[last]);
    EXPECT_NE(takenBack, typed);
    QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(statement, 0)));
    Pump();
    EXPECT_EQ(EditedComment(), kNoObj);
    EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
    Pump();
    EXPECT_EQ(TextOf(Comments()[last]), typed);
    EXPECT_EQ(test::NotebookText(), notebook);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Comments().size(), last + 1);
    EXPECT_EQ(TextOf(Comments()[last]), takenBack);
    QuitWithoutSaving();
  }
}

// A second Undo of a comment's typing brings the typing back; Redo then reverses that Undo like
// any other, taking the typing back again, also once the edit has ended (it was offered, and did
// nothing but end the edit).
TEST_F(CommentEditing, RedoReversesASecondUndoThatBroughtTheTypingBack) {
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "edit ended" : "still edited");
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
    TypeText("a+b");
    const ObjHandle statement = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
    ChooseMenu(kNotebookMenu, kMenuTextComment);
    TypeText("note (x+1)^2");
    ASSERT_EQ(Comments().size(), 1u);
    // Undo and Redo after the edit put a copy of the comment in its place.
    const auto comment = [] { return Comments()[0]; };
    const std::string typed = TextOf(comment());
    Key(Qt::Key_Z, Qt::ControlModifier);
    const std::string takenBack = TextOf(comment());
    ASSERT_NE(takenBack, typed);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(TextOf(comment()), typed);
    if (ended) {
      QTest::mouseClick(Client(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(statement, 0)));
      Pump();
      ASSERT_EQ(EditedComment(), kNoObj);
    }
    EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
    Pump();
    EXPECT_EQ(TextOf(comment()), takenBack);
    // And Undo and Redo go on alternating.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(TextOf(comment()), typed);
    EXPECT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
    Pump();
    EXPECT_EQ(TextOf(comment()), takenBack);
    QuitWithoutSaving();
  }
}

}  // namespace
}  // namespace zv

