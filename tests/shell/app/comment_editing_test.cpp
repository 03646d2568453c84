// Comments in the running program under the offscreen platform, driven by real Qt key and mouse
// events: Insert New > Text Comment, prose typed into it, the caret moved by a click and the
// arrows, a word selected with Shift and made bold from the Comment Style menu, Backspace; the
// notebook saved, opened again and saved again to the same bytes. The window's pixels show the
// typed words.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "richtext/chars.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/layout.h"
#include "richtext/text_style.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"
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

// The comments of the front notebook.
std::vector<ObjHandle> Comments() {
  std::vector<ObjHandle> comments;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstChildIndex(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'Q') comments.push_back(ChildAt(root, i));
  return comments;
}

// The comment's text: words as they stand, "_" for a space, "*" around bold words.
std::string TextOf(ObjHandle comment) {
  const eParagraph& paragraph = CommentParagraphOf(comment);
  std::string text;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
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

// The window point (client coordinates) of a child's zone inside the comment's text: its left
// edge (or right, when `right`) at half its height.
QPoint PointOfChild(ObjHandle comment, int32_t i, bool right) {
  GetAbsBox(comment);
  const ZonePoint origin = CommentTextOrigin(Layout().drawBox);
  richtext::Layout().paneOrigin = origin;
  AbsoluteZoneOf(*CommentParagraphOf(comment).child(i));
  const Zone z = richtext::Layout().current;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint((right ? z.right - 1 : z.left + 1) + widget->originX,
                (z.top + z.bottom) / 2 + widget->originY);
}

// The dark pixels of the window inside the child's zone.
int InkOfChild(const QImage& image, ObjHandle comment, int32_t i) {
  const QPoint left = PointOfChild(comment, i, false);
  const QPoint right = PointOfChild(comment, i, true);
  const eExpr* child = CommentParagraphOf(comment).child(i);
  const int half = child->height() / 2;
  int ink = 0;
  for (int y = left.y() - half; y < left.y() + half; ++y)
    for (int x = left.x(); x <= right.x(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++ink;
  return ink;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CommentEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("zv_comments_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    TheShellHost().messageBoxScript = [](const char* text, unsigned) {
      ADD_FAILURE() << "message box: " << text;
      return static_cast<int>(IDCANCEL);
    };
  }
  void TearDown() override {
    TheShellHost().fileDialogScript = nullptr;
    TheShellHost().messageBoxScript = nullptr;
    std::filesystem::remove_all(folder_);
  }
  void SaveAs(const std::string& path) {
    TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
      chosen = path;
      return true;
    };
    ChooseMenu(kFileMenu, kMenuSaveAs);
    ASSERT_TRUE(std::filesystem::exists(path));
  }
  std::filesystem::path folder_;
};

TEST_F(CommentEditing, TypeStyleSaveAndReopen) {
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  ChooseMenu(kNotebookMenu, kMenuTextComment);
  ASSERT_EQ(Comments().size(), 1u);
  const ObjHandle comment = Comments()[0];
  EXPECT_EQ(EditedComment(), comment);
  EXPECT_EQ(TextOf(comment), "_");

  TypeText("Some wide world");
  EXPECT_EQ(TextOf(comment), "_Some_wide_world");
  Key(Qt::Key_Backspace, Qt::NoModifier, 2);
  TypeText("d.");
  EXPECT_EQ(TextOf(comment), "_Some_wide_word.");
  EXPECT_TRUE(gCurDoc->modified);

  // A click at the left edge of "Some" puts the caret before it.
  QTest::mouseClick(Client(), Qt::LeftButton, {}, PointOfChild(comment, 1, false));
  Pump();
  EXPECT_EQ(EditedComment(), comment);
  TypeText("A");
  EXPECT_EQ(TextOf(comment), "_ASome_wide_word.");

  // From the end of "word." (a click at its right edge), the arrows go back to the start of
  // the word and then before the space; Shift with the arrow takes the word "wide" before it.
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
  EXPECT_EQ(TextOf(comment), "_ASome_*wide*_word.");
  EXPECT_EQ(EditedComment(), comment);

  // The words are drawn where the layout puts them; the bold word has more ink than it had.
  Pump();
  const QImage image = Client()->grab().toImage();
  for (int32_t i : {1, 3, 5}) EXPECT_GT(InkOfChild(image, comment, i), 20) << i;
  EXPECT_EQ(InkOfChild(image, comment, 2), 0);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    image.save(QString::fromLocal8Bit(docs) + "/comment_window.png");

  const std::string first = (folder_ / "comment.zvn").string();
  SaveAs(first);
  EXPECT_FALSE(gCurDoc->modified);
  ChooseMenu(kFileMenu, kMenuExit);
  ShutdownApplication();

  ASSERT_TRUE(StartApplication({first}));
  Pump();
  ASSERT_EQ(Comments().size(), 1u);
  EXPECT_EQ(TextOf(Comments()[0]), "_ASome_*wide*_word.");
  const std::string second = (folder_ / "again.zvn").string();
  SaveAs(second);
  EXPECT_EQ(FileBytes(second), FileBytes(first));
  ChooseMenu(kFileMenu, kMenuExit);
  ShutdownApplication();
}

}  // namespace
}  // namespace zv
