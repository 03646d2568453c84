// What the running program's screen looks like, read from its windows' pixels: formulas and
// comment text anti-aliased on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/app/notebook_window.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

using test::Pump;
using test::TypeText;

// The distinct colours of the image inside the rectangle.
size_t ColoursIn(const QImage& image, const QRect& area) {
  std::set<QRgb> colours;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

class ScreenLook : public test::DialogProgramTest {
 protected:
  // What the front notebook window shows, and where an object of its notebook stands in it.
  static QImage Shown() {
    Pump();
    const win::HWND window = FrontNotebookWidget()->pane()->window();
    win::UpdateWindow(window);
    return window->store->image.copy();
  }
  static QRect WindowBox(ObjHandle obj) {
    GetAbsBox(obj);
    const Zone box = Layout().drawBox;
    const NotebookWidget* widget = FrontNotebookWidget();
    return QRect(QPoint(box.left + widget->originX, box.top + widget->originY),
                 QPoint(box.right - 1 + widget->originX, box.bottom - 1 + widget->originY));
  }
};

// A formula and a comment's words on screen have grey edges: more than their ink and paper.
TEST_F(ScreenLook, FormulasAndCommentsAreAntiAliasedOnScreen) {
  TypeText("y=sqrt(x)/2+1");
  ClearSelection();
  const ObjHandle formula = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  QImage shown = Shown();
  EXPECT_GT(ColoursIn(shown, WindowBox(formula)), 2u);
  test::ChooseMenu(3, kMenuTextComment);
  TypeText("Some words");
  ClearSelection();
  const std::vector<ObjHandle> comments = test::CommentRows();
  ASSERT_EQ(comments.size(), 1u);
  shown = Shown();
  EXPECT_GT(ColoursIn(shown, WindowBox(comments[0])), 2u);
  test::ExpectNoStalePixels();
}

}  // namespace
}  // namespace zv
