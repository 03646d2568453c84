// Pictures and comments in the running program, driven from its menus: a picture on the
// clipboard pasted into the comment being edited stands in its text and is saved with it; a
// picture comment made from the clipboard holds the picture, or the formula an expression
// picture carries; Copy As Picture of a row draws the row with its outline block and leaves the
// notebook as it was.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "ole/picture_comments.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/pictures/clipboard_pictures.h"
#include "ports/pictures/picture_object.h"
#include "richtext/boxes.h"
#include "richtext/chars.h"
#include "richtext/comments.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::CommentRows;
using test::kEditMenu;
using test::kFileMenu;
using test::kNotebookMenu;
using test::Pump;
using test::TypeText;

// A 30 x 16 picture: a black bar on white.
std::unique_ptr<PictureObject> BarPicture() {
  std::unique_ptr<BitmapPort> port(NewBitmapPort(Zone{0, 0, 30, 16, 0, 0}, ScreenTextScale(), kRgbDepth));
  port->eraseZone(port->bounds);
  port->paintZone(Zone{4, 4, 26, 12, 0, 0}, RGBColour{0, 0, 0, 255});
  return NewPictureFromPort(*port, 2);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QImage ClipboardPng() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QImage image;
  if (data != nullptr && data->hasFormat("image/png")) image.loadFromData(data->data("image/png"), "PNG");
  return image;
}

// The rows of the image holding dark pixels, as bands of consecutive rows.
int InkBands(const QImage& image) {
  int bands = 0;
  bool previous = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink && !previous) ++bands;
    previous = ink;
  }
  return bands;
}

class PictureComments : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    ProgramFilesTest::SetUp();
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    ProgramFilesTest::TearDown();
  }
  void SaveAs(const std::filesystem::path& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path.string();
      return true;
    };
    ChooseMenu(kFileMenu, kMenuSaveAs);
  }
};

// Edit > Paste of a picture while a comment is edited puts the picture in the text, where the
// window shows it; saved, opened and saved again, the notebook is the same bytes.
TEST_F(PictureComments, APictureOnTheClipboardPastesIntoTheEditedComment) {
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  const ObjHandle comment = CommentRows().at(0);
  TypeText("See ");
  std::unique_ptr<PictureObject> bar = BarPicture();
  ASSERT_TRUE(PutPictureOnClipboard(bar.get()));
  ChooseMenu(kEditMenu, kMenuPaste);
  const int32_t at = CommentParagraphOf(comment).childCount - 1;
  ASSERT_TRUE(CommentParagraphOf(comment).child(at)->isPicture());
  TypeText(" here");
  Pump();
  // The paragraph is rebuilt as it grows: it is looked up again.
  EXPECT_EQ(CommentParagraphOf(comment).childCount, at + 3);
  const QImage shown = FrontNotebookWidget()->pane()->window()->store->image;
  const QPoint middle = test::MiddleOf(comment);
  int ink = 0;
  for (int y = middle.y() - 20; y < middle.y() + 20; ++y)
    for (int x = 0; x < shown.width(); ++x) ink += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
  EXPECT_GT(ink, 22 * 8);  // the bar, with the words beside it

  const std::filesystem::path first = folder_ / "picture.zvn";
  const std::filesystem::path second = folder_ / "picture-again.zvn";
  SaveAs(first);
  ChooseMenu(kFileMenu, kMenuExit);
  ShutdownApplication();
  ASSERT_TRUE(StartApplication({first.string()}));
  Pump();
  ASSERT_EQ(CommentRows().size(), 1u);
  const eParagraph& read = CommentParagraphOf(CommentRows()[0]);
  ASSERT_EQ(read.childCount, at + 3);
  EXPECT_TRUE(read.child(at)->isPicture());
  SaveAs(second);
  EXPECT_EQ(FileBytes(second), FileBytes(first));
}

// A picture comment made from the clipboard: a plain picture stands as a picture character; an
// expression picture (Copy As Picture of a formula) brings the formula's rich text. Undo takes
// the comment away.
TEST_F(PictureComments, APictureCommentHoldsThePictureOrTheFormulaItCarries) {
  TypeText("y=x^2");
  test::SelectStatement();
  const ObjHandle row = gCurDoc->selection.entries[0].obj;
  ASSERT_TRUE(row);
  // The formula alone: its picture carries it.
  ClearSelection();
  Select_Nowin(ChildAt(row, 0), kRangeWhole);
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  ASSERT_TRUE(NewPictureComment(row));
  ASSERT_EQ(CommentRows().size(), 1u);
  const eParagraph& formula = CommentParagraphOf(CommentRows()[0]);
  ASSERT_GE(formula.childCount, 5);
  EXPECT_TRUE(formula.child(0)->isWord());
  EXPECT_EQ(static_cast<const eWord*>(formula.child(0))->text(), "y");
  EXPECT_TRUE(formula.child(4)->isBox());
  ChooseMenu(kEditMenu, kMenuUndo);
  EXPECT_TRUE(CommentRows().empty());

  std::unique_ptr<PictureObject> bar = BarPicture();
  ASSERT_TRUE(PutPictureOnClipboard(bar.get()));
  ASSERT_TRUE(NewPictureComment(row));
  ASSERT_EQ(CommentRows().size(), 1u);
  const eParagraph& picture = CommentParagraphOf(CommentRows()[0]);
  ASSERT_EQ(picture.childCount, 1);
  EXPECT_TRUE(picture.child(0)->isPicture());
  EXPECT_EQ(gCurDoc->selection.entries[0].obj, CommentRows()[0]);

  QGuiApplication::clipboard()->setText("words");
  EXPECT_FALSE(NewPictureComment(row));
}

// Copy As Picture of a row draws the row and the rows of its outline block; the notebook keeps
// its rows and its Undo.
TEST_F(PictureComments, ARowsPictureHoldsItsOutlineBlock) {
  TypeText("a=b");
  test::PressKey(Qt::Key_Return);
  TypeText("c=d");
  ChooseMenu(kNotebookMenu, kMenuIndentRight);
  const std::vector<std::string> statements = test::StatementTexts();
  ASSERT_EQ(statements.size(), 2u);
  ObjHandle first = kNoObj;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root) && !first; ++i)
    if (TypeOf(ChildAt(root, i)) == 'A') first = ChildAt(root, i);
  ASSERT_TRUE(first);
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, test::MiddleOf(ChildAt(first, 0)));
  Pump();
  test::SelectStatement();
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, first);
  const int rows = ChildCount(root);
  const int depth = UndoDepth();
  auto types = [root] {
    std::string out;
    for (int i = FirstProp(root); i < ChildCount(root); ++i) out += static_cast<char>(TypeOf(ChildAt(root, i)));
    return out;
  };
  const std::string before = types();
  ChooseMenu(kEditMenu, kMenuCopyAsPicture);
  EXPECT_EQ(types(), before);
  const QImage block = ClipboardPng();
  ASSERT_FALSE(block.isNull());
  EXPECT_EQ(InkBands(block), 2);
  EXPECT_EQ(test::StatementTexts(), statements);
  EXPECT_EQ(UndoDepth(), depth);
  EXPECT_EQ(ChildCount(root), rows);
}

}  // namespace
}  // namespace zv
