// A command's result is scrolled into view: in a notebook longer than its window, a computation
// on a row the window no longer shows brings its conclusion into the window; one whose result is
// in view already leaves the window where it is.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "ports/scroll_bar.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/program_driver.h"
#include "view/layout/relayout.h"
#include "view/select/highlight.h"

namespace zv {
namespace {

class RevealSelection : public test::NotebookWindowTest {
 protected:
  static int FirstLine() { return Front()->verticalBar->position; }
  // Whether the window shows all of (obj, whole).
  static bool Shown(ObjHandle obj) {
    Zone rect;
    if (!HiliteObj(obj, SelRange{}, rect)) return false;
    const Zone& seen = Front()->bounds;
    return rect.top >= seen.top && rect.bottom <= seen.bottom && rect.left >= seen.left && rect.right <= seen.right;
  }
  // The conclusion the last command made: the selected proposition's row.
  static ObjHandle SelectedRow() { return GetSelProp(gCurDoc->selection.entries[0]); }
};

TEST_F(RevealSelection, AResultBelowTheWindowIsScrolledIntoViewAndOneInViewStays) {
  const ObjHandle top = Rows({"a=b+b"})[0];
  for (int i = 0; i < 60; ++i)
    AppendProp(NewAssumption(test::Parse(("r" + std::to_string(i) + "=" + std::to_string(i)).c_str())), gCurDoc->root);
  const ObjHandle bottom = Rows({"y=x+x"})[0];
  ASSERT_EQ(FirstLine(), 0);
  ASSERT_FALSE(Shown(bottom));

  // The row at the bottom, selected while the window shows the top, simplified from the menu.
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(bottom, 0), 1), SelRange{});
  test::ChooseMenu(test::kComputeMenu, kMenuSimplify);
  const ObjHandle result = SelectedRow();
  ASSERT_NE(result, bottom);
  EXPECT_EQ(test::StatementTexts().back(), "y=2*x");
  EXPECT_GT(FirstLine(), 0);
  EXPECT_TRUE(Shown(result));
  test::ExpectNoStalePixels();

  // Back at the top, a result that appears in the window leaves the window where it is.
  for (int notch = 0; notch < 400 && FirstLine() > 0; ++notch) test::WheelNotch(120);
  ASSERT_EQ(FirstLine(), 0);
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(top, 0), 1), SelRange{});
  test::ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_TRUE(Shown(SelectedRow()));
  EXPECT_EQ(FirstLine(), 0);
  test::ExpectNoStalePixels();
}

}  // namespace
}  // namespace zv
