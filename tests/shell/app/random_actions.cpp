#include "tests/shell/app/random_actions.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/input_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv::test {
namespace {

constexpr int kGraphMenu = 5;

// Dialogs of one action a person answers with Return before giving up with Escape: a dialog
// offered again after its answer was refused (Taylor Series with no variable to choose) comes
// back as a new window each time.
constexpr int kReturnsBeforeEscape = 10;
// How long one dialog may stay up while it is answered: a slow build under load answers it in
// well under a second.
constexpr std::chrono::seconds kDialogPatience{30};

// What a person types as a new statement (in the names a new notebook declares).
constexpr const char* kStatements[] = {
    "y=x^2+2*x+x", "a*(k+c)", "abs(-x)*(y/2)",     "(x+1)^2",         "y=a/c",   "2+3*4",
    "z=sqrt(x)*x", "x-(a-c)", "sin(x)^2+cos(x)^2", "z=(x^2-1)/(x-1)", "3/4+1/4", "y=-(x+1)",
};

enum class Action {
  kType,
  kCompute,
  kUndo,
  kRedo,
  kDelete,
  kCopyPaste,
  kGraph,
  kComment,
  kSaveAndReopen,
  kKey,
  kShiftClick,
  kDrag,
  kMenuItem,
  kLargeAndSmallNumbers
};
// Save and reopen is left out of the draw until Close Notebook after a save by the menu is
// understood in this driver (it left the window open); kSaveAndReopen is taken by hand.
constexpr Action kActions[] = {
    Action::kType, Action::kType,   Action::kCompute,   Action::kCompute, Action::kUndo,
    Action::kRedo, Action::kDelete, Action::kCopyPaste, Action::kGraph,   Action::kComment};
// Every kind: also the editor's keys, Shift-clicks, drags, the Compute menu's other items and a
// statement of numbers near the limits of the arithmetic.
constexpr Action kEveryAction[] = {
    Action::kType,      Action::kType,       Action::kCompute, Action::kCompute,  Action::kUndo,
    Action::kRedo,      Action::kDelete,     Action::kCopyPaste, Action::kGraph,  Action::kComment,
    Action::kKey,       Action::kKey,        Action::kKey,     Action::kShiftClick, Action::kDrag,
    Action::kMenuItem,  Action::kMenuItem,   Action::kLargeAndSmallNumbers};

// The editor's keys, with the modifiers held.
struct Key {
  int key;
  Qt::KeyboardModifiers modifiers;
};
constexpr Key kKeys[] = {{Qt::Key_Home, {}},          {Qt::Key_End, {}},
                         {Qt::Key_Left, {}},          {Qt::Key_Right, {}},
                         {Qt::Key_Up, {}},            {Qt::Key_Down, {}},
                         {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                         {Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_End, Qt::ShiftModifier},
                         {Qt::Key_Backspace, {}},     {Qt::Key_Delete, {}},
                         {Qt::Key_Return, {}},        {Qt::Key_Tab, {}}};

// The Compute menu's items and those of its submenus that work on a selected statement.
constexpr int kComputeItems[] = {
    kMenuCalculate,        kMenuSimplify,          kMenuExpand,           kMenuCollect,
    kMenuUnCalculate,      kMenuIsolate,           kMenuApply,            kMenuTransform,
    kMenuMiniExpand,       kMenuSubstitute,        kMenuCommute,          kMenuMoveOver,
    kMenuFactor,           kMenuFactorNice,        kMenuFactorOverReals,  kMenuRoundNearest,
    kMenuRoundDown,        kMenuRoundUp,           kMenuFactorPairs,      kMenuReduceRoot,
    kMenuRationalizeDenominator, kMenuRealPart,    kMenuImaginaryPart,    kMenuComplexConjugate,
    kMenuCompleteSquare,   kMenuSolveByFactoring,  kMenuSolveByNewton,    kMenuTaylorSeries,
    kMenuLimitsViaFactoring, kMenuLimitsViaLHopital, kMenuReComputeNow,   kMenuAlwaysReCompute,
    kMenuBreakCascadeAbove, kMenuBreakCascadeBelow, kMenuMakeWorkingStmt, kMenuStopWorkingStmt,
    kMenuGuessWorkingStmts};

const char* ActionName(Action action) {
  switch (action) {
    case Action::kType:
      return "type";
    case Action::kCompute:
      return "compute";
    case Action::kUndo:
      return "undo";
    case Action::kRedo:
      return "redo";
    case Action::kDelete:
      return "delete";
    case Action::kCopyPaste:
      return "copy and paste";
    case Action::kGraph:
      return "graph";
    case Action::kComment:
      return "comment";
    case Action::kSaveAndReopen:
      return "save and reopen";
    case Action::kKey:
      return "key";
    case Action::kShiftClick:
      return "shift-click";
    case Action::kDrag:
      return "drag";
    case Action::kMenuItem:
      return "menu item";
    case Action::kLargeAndSmallNumbers:
      return "large and small numbers";
  }
  return "?";
}

std::string TextOf(NotebookDoc& doc) {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, doc);
  return buffer.text();
}

void CloseFront(NotebookView* view) {
  NotebookWidget* widget = FrontNotebookWidget();
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->view(), view);
  widget->pane()->close();
  Pump();
}

class RandomActions {
 public:
  RandomActions(uint32_t seed, const std::filesystem::path& folder)
      : random_(seed), path_((folder / "random.zvn").string()) {}

  // Takes the action; where names it in a failure.
  void Take(Action action, const std::string& where) {
    switch (action) {
      case Action::kType:
        ClickBelowTheRows();
        TypeText(kStatements[Pick(static_cast<int>(std::size(kStatements)))]);
        break;
      case Action::kCompute: {
        static constexpr int kComputations[] = {kMenuSimplify, kMenuExpand, kMenuCalculate,
                                                kMenuCollect};
        if (!ClickARow()) break;
        ChooseMenu(kComputeMenu, kComputations[Pick(4)]);
        break;
      }
      case Action::kUndo:
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        break;
      case Action::kRedo: {
        // Redo is offered once an Undo took something back; it brings the notebook back.
        const std::string before = TextOf(*gCurDoc);
        PressKey(Qt::Key_Z, Qt::ControlModifier);
        Pump();
        if (TextOf(*gCurDoc) == before) break;
        // Redo greyed after an Undo that changed the notebook is left alone (the menu is closed).
        if (!ChooseMenu(kEditMenu, kMenuRedo)) break;
        Pump();
        EXPECT_EQ(TextOf(*gCurDoc), before) << where << ": Redo did not bring back what Undo took";
        break;
      }
      case Action::kDelete:
        if (!ClickARow()) break;
        ChooseMenu(kEditMenu, kMenuSelectProposition);
        ChooseMenu(kEditMenu, kMenuClear);
        break;
      case Action::kCopyPaste:
        if (!ClickARow()) break;
        ChooseMenu(kEditMenu, kMenuSelectProposition);
        ChooseMenu(kEditMenu, kMenuCopy);
        ClickBelowTheRows();
        ChooseMenu(kEditMenu, kMenuPaste);
        break;
      case Action::kGraph:
        // A statement the graph needs no question for, selected whole, graphed.
        ClickBelowTheRows();
        TypeText("y=x^2");
        ChooseMenu(kEditMenu, kMenuSelectProposition);
        ChooseMenu(kGraphMenu, kMenuGraphCurve);
        break;
      case Action::kComment:
        ClickBelowTheRows();
        ChooseMenu(kNotebookMenu, kMenuTextComment);
        TypeText("note ");
        break;
      case Action::kSaveAndReopen:
        SaveCloseAndReopen();
        break;
      case Action::kKey: {
        const Key& key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
        PressKey(key.key, static_cast<int>(key.modifiers));
        break;
      }
      case Action::kShiftClick: {
        const ObjHandle row = ARow();
        if (row == kNoObj) break;
        QTest::mouseClick(NotebookClient(), Qt::LeftButton, Qt::ShiftModifier, MiddleOfRow(row));
        break;
      }
      case Action::kDrag: {
        const ObjHandle from = ARow();
        const ObjHandle to = ARow();
        if (from == kNoObj) break;
        const QPoint start = MiddleOfRow(from);
        const QPoint end = MiddleOfRow(to) + QPoint(Pick(40), 0);
        DragThrough(NotebookClient(), start, {(start + end) / 2, end});
        break;
      }
      case Action::kMenuItem:
        if (!ClickARow()) break;
        ChooseMenu(kComputeMenu, kComputeItems[Pick(static_cast<int>(std::size(kComputeItems)))]);
        break;
      case Action::kLargeAndSmallNumbers:
        ClickBelowTheRows();
        TypeText("(t*n/1e-300/10+x*2147483648+(2+n)^2)=1.5");
        PressKey(Qt::Key_Return);
        break;
    }
    Pump();
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  // A statement chosen at random; none when there is none.
  ObjHandle ARow() {
    const ObjHandle root = gCurDoc->root;
    std::vector<ObjHandle> rows;
    for (int i = FirstProp(root); i < ChildCount(root); ++i)
      if (TypeOf(ChildAt(root, i)) == 'A' || TypeOf(ChildAt(root, i)) == 'C')
        rows.push_back(ChildAt(root, i));
    if (rows.empty()) return kNoObj;
    return rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))];
  }

  static QPoint MiddleOfRow(ObjHandle row) {
    return MiddleOf(ChildCount(row) > 0 ? ChildAt(row, 0) : row);
  }

  // Clicks into a statement chosen at random; false when there is none.
  bool ClickARow() {
    const ObjHandle row = ARow();
    if (row == kNoObj) return false;
    QTest::mouseClick(NotebookClient(), Qt::LeftButton, {}, MiddleOfRow(row));
    Pump();
    return true;
  }

  // File > Save As (first) or Save, Close Notebook, open the file again: the same notebook
  // comes back.
  void SaveCloseAndReopen() {
    const std::string before = TextOf(*gCurDoc);
    TheShellHost().fileDialogScript = [&](const FileDialogRequest&, std::string& chosen) {
      chosen = path_;
      return true;
    };
    ChooseMenu(kFileMenu, saved_ ? kMenuSave : kMenuSaveAs);
    saved_ = true;
    ChooseMenu(kFileMenu, kMenuCloseNotebook);
    EXPECT_EQ(NotebookWindowCount(), 0) << "the saved notebook did not close";
    TheShellHost().fileDialogScript = nullptr;
    // With no notebook window left the file is opened as the desktop hands it over.
    OpenNotebookByPath(path_.c_str(), false);
    Pump();
    ASSERT_NE(gCurDoc, nullptr);
    EXPECT_EQ(TextOf(*gCurDoc), before) << "saved and opened again, the notebook changed";
  }

  std::mt19937 random_;
  std::string path_;
  bool saved_ = false;
};

}  // namespace

std::chrono::milliseconds& ActionPatience() {
  static std::chrono::milliseconds patience{300000};
  return patience;
}

bool AnsweringDialogs(const std::function<void()>& body, const std::string& where) {
  QTimer timer;
  win::HWND answered = nullptr;
  int returns = 0;
  // The dialog up at the last look, and since when.
  win::HWND up = nullptr;
  const auto started = std::chrono::steady_clock::now();
  auto upSince = started;
  bool ended = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The program's loop that runs the action never ends (its queue is never empty: work that
    // each pass leaves takes longer than the period of a timer): the action fails, and the
    // program is asked to quit, which ends every loop it runs.
    if (!ended && std::chrono::steady_clock::now() - started > ActionPatience()) {
      ended = true;
      ADD_FAILURE() << where << ": still running after " << ActionPatience().count()
                    << " ms; the program is asked to quit";
      RequestQuit(0);
      return;
    }
    const win::HWND dialog = CurrentDialog();
    if (dialog == nullptr || !win::IsWindowVisible(dialog)) {
      up = nullptr;
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (dialog != up) {
      up = dialog;
      upSince = now;
    }
    // A dialog that Escape does not close, or that never gets a quiet moment to be answered in,
    // would hold the action for ever: it fails the action and is closed as Cancel closes it.
    if (now - upSince > kDialogPatience) {
      char title[256] = "";
      win::GetWindowText(dialog, title, static_cast<int>(sizeof title));
      ADD_FAILURE() << where << ": the dialog \"" << title << "\" was still up after "
                    << std::chrono::duration_cast<std::chrono::seconds>(kDialogPatience).count()
                    << " s"
                    << (dialog == answered ? " of Return and Escape" : " without an answer");
      CloseDialog(dialog, 0);
      up = nullptr;
      return;
    }
    win::MSG queued;
    if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
    const bool giveUp = dialog == answered || returns >= kReturnsBeforeEscape;
    if (!giveUp) ++returns;
    PressDialogKey(giveUp ? Qt::Key_Escape : Qt::Key_Return);
    answered = dialog;
  });
  timer.setInterval(0);
  timer.start();
  body();
  timer.stop();
  return !ended;
}

// The click keeps clear of the last row's bottom: just under a tall row (a fraction) it is a
// click beside the row's expression, which puts the caret into it.
void ClickBelowTheRows() {
  const ObjHandle root = gCurDoc->root;
  QPoint below(40, 20);
  if (ChildCount(root) > FirstProp(root))
    below = QPoint(40, ClientBoxOf(ChildAt(root, ChildCount(root) - 1)).bottom() + 20);
  QTest::mouseClick(NotebookClient(), Qt::LeftButton, {}, below);
  Pump();
}

void ExpectReadsBackAsSaved(const std::string& where) {
  NotebookDoc& doc = *gCurDoc;
  const std::string text = TextOf(doc);
  NotebookView* copy = nullptr;
  const int failure = RunGuarded([&] {
    std::unique_ptr<oIMemoryStream> in = NewMemoryInStream(text.data(), text.size());
    copy = OpenNotebookStream(*in, "check", true);
  });
  ASSERT_EQ(failure, 0) << where << ": its saved text does not open\n" << text;
  ASSERT_NE(copy, nullptr) << where;
  // The copy is written as it was read, before its idle work: drawing its graphs encodes it, and
  // a name the window left undeclared (its question waiting for the window's own next
  // computation) would be asked about and declared in the copy first.
  EXPECT_EQ(TextOf(*copy->doc), text) << where << ": read back, it is written differently";
  Pump();
  copy->doc->modified = 0;
  CloseFront(copy);
}

void RunRandomActions(uint32_t seed, int count, const std::filesystem::path& folder,
                      ActionKinds kinds, std::ostream* progress) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> internalChecks;
  TheShellHost().messageBoxScript = [&](const char* text, unsigned) {
    const std::string shown = text != nullptr ? text : "";
    if (shown.find("found a fault in itself") != std::string::npos) internalChecks.push_back(shown);
    return static_cast<int>(IDNO);
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  RandomActions actions(seed, folder);
  std::mt19937 choose(seed * 7919u + 1u);
  bool readBack = true;
  for (int n = 1; n <= count; ++n) {
    const Action action =
        kinds == ActionKinds::kEvery
            ? kEveryAction[std::uniform_int_distribution<size_t>(0, std::size(kEveryAction) - 1)(choose)]
            : kActions[std::uniform_int_distribution<size_t>(0, std::size(kActions) - 1)(choose)];
    const std::string where = "seed " + std::to_string(seed) + ", action " + std::to_string(n) +
                              " (" + ActionName(action) + ")";
    if (progress != nullptr)
      *progress << where << " at "
                << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()
                << " s" << std::endl;
    if (!AnsweringDialogs([&] { actions.Take(action, where); }, where)) break;
    ASSERT_TRUE(internalChecks.empty()) << where << ": " << internalChecks.front();
    ASSERT_EQ(NotebookWindowCount(), 1) << where;
    // A notebook found saved differently stays different: the actions go on without the check,
    // whose every later failure would repeat the first, so that a crash or a hang still shows.
    if (readBack) ExpectReadsBackAsSaved(where);
    if (::testing::Test::HasFatalFailure()) break;
    readBack = readBack && !::testing::Test::HasFailure();
  }
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  CloseAllNotebooks(false);
  ShutdownApplication();
  TheShellHost().messageBoxScript = nullptr;
}

}  // namespace zv::test
