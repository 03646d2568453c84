// Working on the notebook by hand in the running program, through real Qt mouse events under
// the offscreen platform: the context menu a right click opens and its commands acting on the
// selection; the selection picked up with Control and dropped onto a target (moved over its
// equals sign, substituted, taken into an empty slot once apply by pointing is on), a drop on
// nothing and a drag given up with Escape; a surface turned by a drag, and the turn taken back by
// Undo and made again by Redo. ZV_SCREENSHOT_DIR names a folder for the picture of the open
// context menu
// (docs/context_menu.png).
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "derive/commute_drag.h"
#include "derive/isolate.h"
#include "derive/step_nodes.h"
#include "derive/substitute.h"
#include "derive/take.h"
#include "exprtext/expr_text.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_redraw.h"
#include "numeric/builtin_ids.h"
#include "platform/win/dialogs.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/picture_cache.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/popup_menus.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/dialog_script.h"
#include "tests/support/graph_screen.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/relayout.h"
#include "view/select/drop_targets.h"
#include "view/select/right_click.h"
#include "view/select/selection_drag.h"

namespace zv::test {
namespace {

class DirectManipulation : public NotebookWindowTest {
 protected:
  void SetUp() override {
    DropSettings() = DropSwitches{};
    NotebookWindowTest::SetUp();
  }
  // Picks the selection up with Control held at from and drops it at `to`.
  void DragSelectionTo(QPoint from, QPoint to, std::function<void()> meanwhile = nullptr) {
    const QPoint middle((from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
    Drag(from, {middle, to}, std::move(meanwhile), Qt::ControlModifier);
  }
  // Lets the program run (its idle passes too) until done() or two seconds have passed.
  static void WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      QTest::qWait(10);
      Pump();
    }
  }
  // The last conclusion of the notebook.
  static ObjHandle LastConclusion() {
    ObjHandle last = kNoObj;
    for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
      if (TypeOf(ChildAt(gCurDoc->root, i)) == 'C') last = ChildAt(gCurDoc->root, i);
    return last;
  }
  // The first step of a conclusion after its source step.
  static int FirstStepOp(ObjHandle conclusion) { return StepsOf(conclusion)->next->op; }
  static std::string Status() { return StatusText(); }

  // A declaration of a function name at the end of the notebook, laid out and drawn.
  static ObjHandle LaidOutFunctionDeclaration(const char* name) {
    const ObjHandle decl = NewDeclaration(NewName(name), kKindFunction);
    AppendProp(decl, gCurDoc->root);
    ClearLayoutFlags(gCurDoc->root);
    Front()->layOut();
    win::UpdateWindow(Front()->pane()->window());
    return decl;
  }
  // Selects obj whole by dragging across it.
  void Select(ObjHandle obj) {
    const Zone z = Abs(obj);
    const int y = (z.top + z.bottom) / 2;
    Drag(ClientPoint({z.left + 1, y}),
         {ClientPoint({(z.left + z.right) / 2, y}), ClientPoint({z.right - 1, y})});
  }
  // A right click at point, the context menu answered by choosing the item with command id.
  static void RightClickChoose(QPoint point, int menu, int id,
                               std::function<void()> seen = nullptr) {
    ChooseWhenPopupOpens(*GetPopupMenu(menu), id, std::move(seen));
    QTest::mouseClick(Client(), Qt::RightButton, {}, point);
    Pump();
  }
};

constexpr int kSimplifyItem = MenuItemId(kContextMenuEditing, 42);
constexpr int kPasteItem = MenuItemId(kContextMenuEditing, 8);

TEST_F(DirectManipulation, SimplifyFromTheContextMenuOfATerm) {
  const ObjHandle equation = ChildAt(Rows({"'y='x+'x"})[0], 0);
  const ObjHandle sum = ChildAt(equation, 1);
  Select(sum);
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, sum);
  // The right click on a term of the sum opens the editing menu (the sum takes it); the
  // selection is what Simplify works on.
  // With ZV_SCREENSHOT_DIR set, the open menu is pictured over the notebook.
  RightClickChoose(At(ChildAt(sum, 1)), kContextMenuEditing, kSimplifyItem, [] {
    if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
      FrameWithPopup().save(QString::fromLocal8Bit(docs) + "/context_menu.png");
  });
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "y=2*x"}));
  EXPECT_EQ(win::GetCapture(), nullptr);
}

// A double click with Control inside the selection: a formula is simplified, a row with rows
// under it folds. (The first click picks the selection up and puts it back where it was.)
TEST_F(DirectManipulation, ADoubleClickWithControlInsideTheSelectionSimplifiesOrFolds) {
  const std::vector<ObjHandle> rows = Rows({{"'y='x+'x", 0}, {"'b", 1}});
  const ObjHandle sum = ChildAt(ChildAt(rows[0], 0), 1);
  Select(sum);
  const QPoint term = At(ChildAt(sum, 1));
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ControlModifier, term);
  Pump();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "b"}));
  SecondClickOfDouble(Client(), term, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "b", "y=2*x"}));
  EXPECT_EQ(win::GetCapture(), nullptr);
  // The row, selected by its icon, folds over the row under it.
  const QPoint icon = At(rows[0], 1);
  QTest::mouseClick(Client(), Qt::LeftButton, {}, icon);
  Pump();
  ASSERT_EQ(gCurDoc->selection.entries[0].obj, rows[0]);
  QTest::mouseClick(Client(), Qt::LeftButton, Qt::ControlModifier, icon);
  Pump();
  SecondClickOfDouble(Client(), icon, Qt::ControlModifier);
  Pump();
  EXPECT_TRUE(Hdr(rows[0]).flags & kObjCollapsed);
  EXPECT_TRUE(Hdr(rows[1]).flags & kObjHidden);
}

TEST_F(DirectManipulation, ARightClickOnALeafShowsNoMenuAndCancelChangesNothing) {
  const ObjHandle quotient = ChildAt(Rows({"('a+'b)/'c"})[0], 0);
  const ObjHandle c = ChildAt(quotient, 1);
  // On c nothing opens: the click returns at once and nothing changes.
  QTest::mouseClick(Client(), Qt::RightButton, {}, At(c));
  Pump();
  EXPECT_EQ(PopupMenuWindow(), nullptr);
  // On a, the menu of the sum opens; Escape closes it without a command.
  ObjHandle sum = ChildAt(quotient, 0);
  if (TypeOf(sum) == '(') sum = ChildAt(sum, 0);
  RightClickChoose(At(ChildAt(sum, 0)), kContextMenuEditing, 0);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "(a+b)/c"}));
  // The menu's items run through the command table: built commands are live.
  const Menu* menu = GetPopupMenu(kContextMenuEditing);
  EXPECT_FALSE(menu->FindCommand(kPasteItem)->flags & kMenuGrayed);
  EXPECT_FALSE(menu->FindCommand(kSimplifyItem)->flags & kMenuGrayed);
}

TEST_F(DirectManipulation, DraggingATermAcrossTheEqualsSignMovesItOver) {
  const ObjHandle equation = ChildAt(Rows({"3*'x+5=9"})[0], 0);
  const ObjHandle five = ChildAt(ChildAt(equation, 0), 1);
  // Without Auto Simplify the moved term stays as it was moved.
  ASSERT_TRUE(gCurDoc->settings.autoSimplify);
  ChooseMenu(4, kMenuAutoSimplify);
  ASSERT_FALSE(gCurDoc->settings.autoSimplify);
  Select(five);
  DragSelectionTo(At(five), At(ChildAt(equation, 1)));
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "3*x+5=9", "3*x=9-5"}));
  const ObjHandle conclusion = LastConclusion();
  EXPECT_EQ(FirstStepOp(conclusion), kComputationMoveOver);
  EXPECT_EQ(win::GetCapture(), nullptr);
  // The drop is one undo step.
  ChooseMenu(2, kMenuUndo);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "3*x+5=9"}));
}

TEST_F(DirectManipulation, DroppingAnEquationOnANameSubstitutesAndRecomputes) {
  const std::vector<ObjHandle> rows = Rows({"'y=2*'x", "'y^2+'y"});
  const ObjHandle target = ChildAt(ChildAt(rows[1], 0), 1);
  Select(ChildAt(rows[0], 0));
  DragSelectionTo(At(ChildAt(ChildAt(rows[0], 0), 0)), At(target));
  ASSERT_EQ(StatementTexts().size(), 4u);
  EXPECT_EQ(StatementTexts()[3], "y^2+y=2*x+y^2");
  const ObjHandle conclusion = LastConclusion();
  EXPECT_EQ(FirstStepOp(conclusion), kStepSubstituteByDrop);
  // y = 2x becomes y = 3x: the conclusion follows.
  const ObjHandle two = ChildAt(ChildAt(ChildAt(rows[0], 0), 1), 0);
  Select(two);
  TypeText("3");
  ChooseMenu(4, kMenuReComputeNow);
  WaitFor([] { return StatementTexts()[3] != "y^2+y=2*x+y^2"; });
  EXPECT_EQ(StatementTexts()[1], "y=3*x");
  EXPECT_EQ(StatementTexts()[3], "y^2+y=3*x+y^2");
}

TEST_F(DirectManipulation, AnEquationDroppedOnItsRightSideElsewhereSubstitutesBack) {
  const std::vector<ObjHandle> rows = Rows({"'x=2", "'z=2+'y"});
  const ObjHandle two = ChildAt(ChildAt(ChildAt(rows[1], 0), 1), 0);
  Select(ChildAt(rows[0], 0));
  DragSelectionTo(At(ChildAt(ChildAt(rows[0], 0), 0)), At(two));
  ASSERT_EQ(StatementTexts().size(), 4u);
  EXPECT_EQ(StatementTexts()[3], "z=x+y");
  // Its own statement takes no drop of it.
  Select(ChildAt(rows[0], 0));
  DragSelectionTo(At(ChildAt(ChildAt(rows[0], 0), 0)), At(ChildAt(ChildAt(rows[0], 0), 1)));
  EXPECT_EQ(StatementTexts().size(), 4u);
}

// Apply by pointing, off until the developer mode's F7 turns it on (developer_mode_test.cpp).
TEST_F(DirectManipulation, PointingAPartIntoAnEmptySlotTakesIt) {
  DropSettings().applyByPointing = true;
  const std::vector<ObjHandle> rows = Rows({"'a+'b", "'x=?"});
  const ObjHandle b = ChildAt(ChildAt(rows[0], 0), 1);
  const ObjHandle slot = ChildAt(ChildAt(rows[1], 0), 1);
  ASSERT_EQ(TypeOf(slot), '?');
  Select(b);
  DragSelectionTo(At(b), At(slot));
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "a+b", "x=?", "x=b"}));
  EXPECT_EQ(FirstStepOp(LastConclusion()), kStepTakeByPointing);
  // The source changes: the conclusion takes the new part.
  Select(ChildAt(ChildAt(rows[0], 0), 1));
  TypeText("c");
  ChooseMenu(4, kMenuReComputeNow);
  WaitFor([] { return StatementTexts()[3] != "x=b"; });
  EXPECT_EQ(StatementTexts()[1], "a+c");
  EXPECT_EQ(StatementTexts()[3], "x=c");
}

TEST_F(DirectManipulation, DraggingATermToAnotherGapOfItsSumCommutes) {
  const ObjHandle sum = ChildAt(Rows({"'a+'b+'c"})[0], 0);
  const ObjHandle a = ChildAt(sum, 0);
  Select(a);
  const Zone c = Abs(ChildAt(sum, 2));
  DragSelectionTo(At(a), ClientPoint({c.right + 1, (c.top + c.bottom) / 2}));
  ASSERT_EQ(StatementTexts(), (std::vector<std::string>{"?", "a+b+c", "a+b+c=b+c+a"}));
  EXPECT_EQ(FirstStepOp(LastConclusion()), kStepCommuteMove);
}

TEST_F(DirectManipulation, ADropOnNothingOrAfterEscapeChangesNothingAndSaysWhy) {
  const std::vector<ObjHandle> rows = Rows({"'y=2*'x", "'y^2+'y"});
  const ObjHandle equation = ChildAt(rows[0], 0);
  Select(equation);
  // Released far right of every row: no target.
  const Zone root = Abs(gCurDoc->root);
  DragSelectionTo(At(ChildAt(equation, 0)), ClientPoint({root.right - 2, root.bottom - 2}));
  EXPECT_EQ(StatementTexts().size(), 3u);
  EXPECT_EQ(Status(), AppText(kStrDropNoTarget));
  EXPECT_EQ(gCurDoc->selection.entries[0].obj, equation);
  // Escape during the drag: the release on a target does nothing. (The press is away from the
  // last one, so that it is no double click.)
  DragSelectionTo(At(ChildAt(equation, 1)), At(ChildAt(ChildAt(rows[1], 0), 1)),
                  [] { QTest::keyPress(Client(), Qt::Key_Escape); });
  QTest::keyRelease(Client(), Qt::Key_Escape);
  Pump();
  EXPECT_EQ(StatementTexts().size(), 3u);
  EXPECT_EQ(Status(), AppText(kStrDropCancelled));
  EXPECT_EQ(win::GetCapture(), nullptr);
}

// A part picked up with Control in one notebook window and let go over an empty slot of another
// notebook's window: that notebook gets a copy of the part there, as one undo step; the notebook
// it came from keeps it.
TEST_F(DirectManipulation, APartDroppedOnAnotherNotebooksWindowIsCopiedThere) {
  const ObjHandle sum = ChildAt(ChildAt(Rows({"'y='a+'b"})[0], 0), 1);
  Select(sum);
  NotebookWidget* first = Front();
  ChooseMenu(1, kMenuNewNotebook);
  NotebookWidget* second = Front();
  ASSERT_NE(second, first);
  const ObjHandle slot = ChildAt(ChildAt(Rows({"'x=?"})[0], 0), 1);
  ASSERT_EQ(TypeOf(slot), '?');
  // The two windows side by side.
  win::RECT frame{};
  win::GetClientRect(win::GetParent(first->pane()->window()), &frame);
  const int half = (frame.right - frame.left) / 2;
  win::MoveWindow(first->pane()->window(), 0, 0, half, frame.bottom, 1);
  win::MoveWindow(second->pane()->window(), half, 0, half, frame.bottom, 1);
  Pump();

  auto middle = [](NotebookWidget* widget, ObjHandle obj) {
    const Zone z = Abs(obj);
    return QPoint((z.left + z.right) / 2 + widget->originX, (z.top + z.bottom) / 2 + widget->originY);
  };
  QWidget* from = first->pane()->window()->widget->client();
  QWidget* onto = second->pane()->window()->widget->client();
  const QPoint start = middle(first, sum);
  const QPoint end = from->mapFromGlobal(onto->mapToGlobal(middle(second, slot)));
  auto drag = [&] {
    QTest::mousePress(from, Qt::LeftButton, Qt::ControlModifier, start);
    Scripted({[&] { QTest::mouseMove(from, (start + end) / 2); },
              [&] { QTest::mouseMove(from, end); },
              [&] { QTest::mouseRelease(from, Qt::LeftButton, Qt::ControlModifier, end); }},
             Pump);
  };
  drag();
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_EQ(Front(), first);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=a+b"}));
  second->view()->activate();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "x=a+b"}));
  ChooseMenu(2, kMenuUndo);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "x=?"}));

  // A locked notebook takes no drop, and the status line says why.
  second->view()->doc->lockKey = 0x12345;
  second->view()->doc->locked = 1;
  first->view()->activate();
  drag();
  EXPECT_EQ(Status(), AppText(826));
  second->view()->activate();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "x=?"}));
}

// The lit target goes dark as soon as Escape goes down, before the pointer moves again.
TEST_F(DirectManipulation, EscapeDarkensTheLitTargetAtOnce) {
  const std::vector<ObjHandle> rows = Rows({"'y=2*'x", "'y^2+'y"});
  const ObjHandle equation = ChildAt(rows[0], 0);
  Select(equation);
  const ObjHandle target = ChildAt(ChildAt(rows[1], 0), 1);
  const QPoint to = At(target);
  const Zone zone = Abs(target);
  const QPoint inside = ClientPoint({zone.left + 1, zone.top + 1});
  // The window's backing store: what the drag drew on it.
  win::UpdateWindow(FrontNotebookWidget()->pane()->window());
  const QImage& store = FrontNotebookWidget()->pane()->window()->store->image;
  auto pixel = [&store, inside] { return store.pixel(inside); };
  const QRgb before = pixel();
  QRgb lit = 0, afterEscape = 0;
  QTest::mousePress(Client(), Qt::LeftButton, Qt::ControlModifier, At(ChildAt(equation, 0)));
  Scripted({[to] { QTest::mouseMove(Client(), to); }, [] {}, [] {}, [&] { lit = pixel(); },
            [] { QTest::keyPress(Client(), Qt::Key_Escape); }, [] {}, [] {}, [&] { afterEscape = pixel(); },
            [to] { QTest::mouseRelease(Client(), Qt::LeftButton, Qt::ControlModifier, to); }},
           Pump);
  QTest::keyRelease(Client(), Qt::Key_Escape);
  Pump();
  EXPECT_NE(lit, before);
  EXPECT_EQ(afterEscape, before);
  EXPECT_EQ(StatementTexts().size(), 3u);
  EXPECT_EQ(Status(), AppText(kStrDropCancelled));
}

TEST_F(DirectManipulation, ADeclarationsBehaviourPopupListsTheBuiltInsAndGivesTheChosenMeaning) {
  const ObjHandle decl = LaidOutFunctionDeclaration("s");
  const Zone box = Abs(decl);
  const Zone popup = Decl(decl).behaviour.zone;
  ASSERT_GT(popup.right, popup.left);
  const Menu& menu = *GetPopupMenu(kBehaviourMenu);
  const int sine = FindMenuItemByValue(kBehaviourMenu, kBuiltinSin);
  ASSERT_NE(menu.FindCommand(sine), nullptr);
  EXPECT_EQ(menu.FindCommand(sine)->text, "Sine");
  EXPECT_EQ(menu.FindCommand(kBehaviourUserDefined)->text, "defined by user");
  // The person clicks the pop-up and chooses Sine in the menu that opens.
  ChooseWhenPopupOpens(menu, sine);
  QTest::mouseClick(Client(), Qt::LeftButton, {},
                    ClientPoint({box.left + (popup.left + popup.right) / 2,
                                 box.top + (popup.top + popup.bottom) / 2}));
  Pump();
  EXPECT_EQ(DeclBuiltinId(decl), kBuiltinSin);
  EXPECT_EQ(win::GetCapture(), nullptr);
}

// A right click on a declaration's pop-up opens it as the left click does; elsewhere on the row
// the editing menu opens, and the selection stays as it was.
TEST_F(DirectManipulation, ARightClickOnADeclarationsPopupOpensIt) {
  const ObjHandle decl = LaidOutFunctionDeclaration("s");
  const Zone box = Abs(decl);
  const Zone popup = Decl(decl).behaviour.zone;
  const int sine = FindMenuItemByValue(kBehaviourMenu, kBuiltinSin);
  ChooseWhenPopupOpens(*GetPopupMenu(kBehaviourMenu), sine);
  QTest::mouseClick(Client(), Qt::RightButton, {},
                    ClientPoint({box.left + (popup.left + popup.right) / 2, box.top + (popup.top + popup.bottom) / 2}));
  Pump();
  EXPECT_EQ(DeclBuiltinId(decl), kBuiltinSin);
  // On the row's icon: the editing menu, given up with Escape.
  const int selected = SelectionCount(gCurDoc->selection);
  bool editingMenu = false;
  ChooseWhenPopupOpens(*GetPopupMenu(kContextMenuEditing), 0, [&] { editingMenu = PopupMenuWindow() != nullptr; });
  QTest::mouseClick(Client(), Qt::RightButton, {}, ClientPoint({box.left + 2, (box.top + box.bottom) / 2}));
  Pump();
  EXPECT_TRUE(editingMenu);
  EXPECT_EQ(DeclBuiltinId(decl), kBuiltinSin);
  EXPECT_EQ(SelectionCount(gCurDoc->selection), selected);
  EXPECT_EQ(win::GetCapture(), nullptr);
}

// A right click on a graph, through real mouse events: on its icon square the editing menu opens;
// beside the plot frame (where the graph has no control) the editing menu opens with no item
// current; in the plot area the graph takes the press as it takes a left one (a click without a
// drag: the ranges stay) and no menu opens.
TEST_F(DirectManipulation, ARightClickOnAGraph) {
  const ObjHandle row = Rows({"'y='x^2"})[0];
  ClearSelection();
  Select_Nowin(ChildAt(row, 0), kRangeWhole);
  ChooseMenu(5, kMenuGraphCurve);
  ObjHandle graph = kNoObj;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i))) graph = ChildAt(gCurDoc->root, i);
  ASSERT_NE(graph, kNoObj);
  WaitFor([graph] {
    const BitmapPort* image = GetCachedPict(KeyOf(graph));
    return image != nullptr && !image->isEmpty();
  });
  const Zone box = Abs(graph);
  Zone frame, area;
  {
    std::unique_ptr<BitmapPort> measure(
        NewBitmapPort(Zone{0, 0, 1, 1, 0, 0}, ScreenTextScale(), kScreenDepth));
    LayoutPass pass(*measure, &gCurDoc->settings);
    const QPoint origin = ClientPoint({box.left, box.top});
    SetupGraphCoords(graph, origin.x(), origin.y());
    frame = CurrentGraphCoords().box;
    area = CurrentGraphCoords().plotArea;
  }
  const QPoint topLeft = ClientPoint({box.left, box.top}),
               bottomRight = ClientPoint({box.right, box.bottom});
  const QRect graphRow(topLeft, bottomRight - QPoint(1, 1));
  const QRect plotFrame(QPoint(frame.left, frame.top), QPoint(frame.right - 1, frame.bottom - 1));
  QPoint beside;
  for (const QPoint candidate : {QPoint((frame.left + frame.right) / 2, frame.bottom + 3),
                                 QPoint(frame.right + 3, (frame.top + frame.bottom) / 2)})
    if (graphRow.contains(candidate) && !plotFrame.contains(candidate)) beside = candidate;
  ASSERT_FALSE(beside.isNull()) << "no place in the graph's row outside its frame";

  const std::string ranges = Print(ChildAt(graph, FirstChildIndex(graph)));
  for (const QPoint at : {ClientPoint({box.left + 2, box.top + 2}), beside}) {
    SCOPED_TRACE(at.y());
    bool menuOpen = false;
    ChooseWhenPopupOpens(*GetPopupMenu(kContextMenuEditing), 0,
                         [&] { menuOpen = PopupMenuWindow() != nullptr; });
    QTest::mouseClick(Client(), Qt::RightButton, {}, at);
    Pump();
    EXPECT_TRUE(menuOpen);
  }
  // Should a menu open in the plot area, it is given up so that the test goes on.
  bool menuOpen = false;
  QTimer::singleShot(500, [&] {
    if (win::HWND popup = PopupMenuWindow()) {
      menuOpen = true;
      QTest::keyClick(popup->widget->client(), Qt::Key_Escape);
    }
  });
  QTest::mouseClick(Client(), Qt::RightButton, {},
                    QPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
  Pump();
  QTest::qWait(600);
  Pump();
  EXPECT_FALSE(menuOpen);
  EXPECT_EQ(Print(ChildAt(graph, FirstChildIndex(graph))), ranges);
  EXPECT_EQ(win::GetCapture(), nullptr);
}

// The nine numbers of a 3D graph's view.
std::vector<float> ViewOf(ObjHandle graph) {
  std::vector<float> view;
  for (const auto& row : GraphOf(graph).view) view.insert(view.end(), std::begin(row), std::end(row));
  return view;
}

ObjHandle FirstGraph() {
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i)
    if (IsGraph(ChildAt(gCurDoc->root, i))) return ChildAt(gCurDoc->root, i);
  return kNoObj;
}

// The graph's picture once drawn: a redraw still queued may drop the cached picture again after
// it first appears, so the wait goes on until a picture stays to be read.
QImage DrawnPicture(ObjHandle graph) {
  QImage picture;
  for (int k = 0; k < 100 && picture.isNull() && WaitForGraphImage(graph); ++k)
    picture = CachedGraphPicture(graph);
  return picture;
}

// Graph > 3D Graph > Surface on z = x y (coarse, so that it turns live and spins after a flick),
// turned by a drag across it with the mouse; a click stops the spin and is no step for Undo.
// Edit > Undo gives the view from before the drag back, the graph still there and drawn as it
// was; Edit > Redo turns it again, and Undo once more takes the turn back.
TEST_F(DirectManipulation, TurningASurfaceIsOneStepForUndo) {
  TypeText("z=x*y");
  for (int k = 0; k < 6 && TypeOf(gCurDoc->selection.entries[0].obj) != '='; ++k)
    ChooseMenu(kEditMenu, kMenuSelectOut);
  DialogScript script;
  script.Run({[] { ClickItem(win::IDOK); }}, [] { ChooseMenu(5, kMenuGraphSurface); });
  ObjHandle graph = FirstGraph();
  ASSERT_TRUE(graph);
  ASSERT_TRUE(WaitForGraphImage(graph));
  GraphOf(graph).resolution = 3;
  RedrawGraph(graph, true);
  ASSERT_TRUE(WaitForGraphImage(graph));
  const std::vector<float> initial = ViewOf(graph);
  const QImage initialPicture = DrawnPicture(graph);
  ASSERT_FALSE(initialPicture.isNull());
  const std::string text = NotebookText();

  const Zone box = GraphClientBox(graph);
  const QPoint centre((box.left + box.right) / 2 + 10, (box.top + box.bottom) / 2 + 10);
  Drag(centre, {centre + QPoint(10, 0), centre + QPoint(20, 0), centre + QPoint(30, 0), centre + QPoint(40, 0)});
  Pump();
  QTest::mouseClick(Client(), Qt::LeftButton, {}, centre);
  Pump();
  ASSERT_EQ(FirstGraph(), graph);
  const std::vector<float> turned = ViewOf(graph);
  ASSERT_NE(turned, initial);
  const QImage turnedPicture = DrawnPicture(graph);
  ASSERT_FALSE(turnedPicture.isNull());
  ASSERT_NE(turnedPicture, initialPicture);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuUndo));
    graph = FirstGraph();
    ASSERT_TRUE(graph) << "Undo took the graph away";
    EXPECT_EQ(ViewOf(graph), initial);
    EXPECT_EQ(NotebookText(), text);
    EXPECT_EQ(DrawnPicture(graph), initialPicture);
    ASSERT_TRUE(ChooseMenu(kEditMenu, kMenuRedo));
    graph = FirstGraph();
    ASSERT_TRUE(graph);
    EXPECT_EQ(ViewOf(graph), turned);
    // The turned view is drawn again (not pixel for pixel as the live turn left it: under the
    // sanitizers the picture drawn after a second Redo has differed from it).
    const QImage redone = DrawnPicture(graph);
    EXPECT_FALSE(redone.isNull());
    EXPECT_NE(redone, initialPicture);
  }
}

}  // namespace
}  // namespace zv::test
