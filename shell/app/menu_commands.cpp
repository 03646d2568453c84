#include "shell/app/menu_commands.h"

#include <new>
#include <string>
#include <vector>

#include "algebra/collect.h"
#include "algebra/commute_step.h"
#include "algebra/expand.h"
#include "algebra/factor_commands.h"
#include "algebra/multiply_by_one.h"
#include "algebra/uncalculate.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/undo_journal.h"
#include "derive/apply_command.h"
#include "derive/calculus_commands.h"
#include "derive/cascades.h"
#include "derive/commands.h"
#include "derive/isolate.h"
#include "derive/ode_command.h"
#include "derive/substitute.h"
#include "derive/tabulate_command.h"
#include "numeric/fourier.h"
#include "shell/ui/main_menu.h"
#include "view/edit/command_codes.h"
#include "view/edit/router.h"

namespace zv {
namespace {

constexpr int kErrOutOfMemoryQuit = 620;

struct Entry {
  int id;
  const char* text;
  int routerCode;            // 0: call `direct`
  void (*direct)() = nullptr;
};

// The digits items 2561..2570 and the digits each sets.
constexpr int kDigitsMenu = 10;
constexpr int kDigits[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 15};

// A computation on the selection by its id.
template <int kId>
void Computation() {
  ApplyComputationCommand(kId);
}

struct Submenu {
  const char* title;
  std::vector<Entry> items;
};

// One menu of the menu bar: its own items, then its submenus.
struct MenuOfBar {
  const char* title;
  std::vector<Entry> items;
  std::vector<Submenu> submenus;
  bool displayPrecision = false;  // the Display Precision submenu comes before the submenus
};

const std::vector<MenuOfBar>& MenuBarMenus() {
  static const std::vector<MenuOfBar> menus = {
      {"&File",
       {{259, "&New Notebook", kCmdNewNotebook},
        {260, "&Open Notebook...", kCmdOpenNotebook},
        {261, "&Close Notebook", kCmdCloseNotebook},
        {263, "&Save Notebook", kCmdSaveNotebook},
        {264, "S&ave as...", kCmdSaveAs},
        {267, "Revert to Saved", kCmdRevert},
        {273, "&Exit", kCmdExit}},
       {}},
      {"&Edit",
       {{513, "&Undo", kCmdUndo},
        {514, "&Redo", kCmdRedo},
        {515, "&Cut", kCmdCut},
        {516, "C&opy", kCmdCopy},
        {520, "P&aste", kCmdPaste},
        {521, "Clear", kCmdClear}},
       {{"Select",
         {{769, "&Select In", kCmdSelectIn},
          {770, "S&elect Out", kCmdSelectOut},
          {771, "Select Next", kCmdSelectNext},
          {772, "Select Expression", kCmdSelectExpression},
          {773, "Se&lect Proposition", kCmdSelectProposition}}}}},
      {"&Notebook",
       {},
       {{"Formatting",
         {{2822, "&Indent Left", kCmdIndentLeft}, {2823, "I&ndent Right", kCmdIndentRight}}},
        {"Insert New",
         {{3073, "Maths Statement", kCmdMathStatement},
          {3074, "Text Comment", kCmdTextComment}}}},
       true},
      {"&Compute",
       {{3841, "&Calculate", 0, CalculateCommand},
        {3842, "&Simplify", 0, SimplifyCommand},
        {3843, "&Expand", 0, Computation<kComputationExpand>},
        {3844, "C&ollect", 0, Computation<kComputationCollect>},
        {3845, "&UnCalculate", 0, Computation<kComputationUnCalculate>}},
       {{"Manipulations",
         {{4097, "&Isolate", 0, IsolateCommand},
          {kMenuApply, "&Apply", 0, ApplyCommand},
          {4100, "&MiniExpand", 0, Computation<kComputationMiniExpand>},
          {kMenuSubstitute, "Substitute", 0, SubstituteCommand},
          {4103, "Commute", 0, Computation<kComputationCommute>},
          {4104, "Move Over", 0, MoveOverCommand}}},
        {"Factoring",
         {{4353, "&Factor", 0, Computation<kComputationFactor>},
          {4354, "Factor Nice", 0, Computation<kComputationFactorNice>},
          {4355, "Factor Over Reals", 0, Computation<kComputationFactorOverReals>}}},
        {"Macros: Arithmetic",
         {{4616, "Rationalize Denominator", 0, Computation<kComputationMultiplyByOne>}}},
        {"Macros: Calculus",
         {{5377, "Taylor Series", 0, TaylorCommand},
          {5378, "Integrate by Parts", 0, IntegrateByPartsCommand}}},
        {"Tabular",
         {{5889, "&Generate Table...", 0, TabulateCommand},
          {5891, "Integrate Differential Equation...", 0, ODECommand},
          {5892, "Fourier Transform", 0, FFTCommand},
          {5893, "Inverse Fourier Transform", 0, InverseFFTCommand}}},
        {"Conclusions",
         {{6145, "ReCompute Now", kCmdReComputeNow},
          {6147, "Break Cascade Above", 0, BreakCascadeAbove},
          {6148, "Break Cascade Below", 0, BreakCascadeBelow},
          {6149, "Divert Cascade", 0, DivertCascadeCommand}}},
        {"Computation Prefs",
         {{kMenuAutoSimplify, "Auto Simplify", kCmdAutoSimplify},
          {kMenuAutoCasing, "Auto Casing", kCmdAutoCasing}}}}},
  };
  return menus;
}

constexpr int kComputeMenuIndex = 3;

// Calls visit for every entry of the menu bar.
template <class Visit>
void ForEachEntry(Visit&& visit) {
  for (const MenuOfBar& menu : MenuBarMenus()) {
    for (const Entry& entry : menu.items) visit(entry);
    for (const Submenu& submenu : menu.submenus)
      for (const Entry& entry : submenu.items) visit(entry);
  }
}

// Appends the items of one menu, with a separator in each gap of positions.
void AppendItems(Menu& menu, const std::vector<Entry>& items) {
  int next = items.front().id;
  for (const Entry& entry : items) {
    while (next < entry.id) {
      menu.AppendSeparator();
      ++next;
    }
    menu.Append(entry.id, entry.text);
    next = entry.id + 1;
  }
}

std::unique_ptr<Menu> MenuOf(const std::vector<Entry>& items) {
  auto menu = std::make_unique<Menu>();
  AppendItems(*menu, items);
  return menu;
}

const Entry* FindEntry(int id) {
  const Entry* found = nullptr;
  ForEachEntry([&](const Entry& entry) {
    if (entry.id == id && found == nullptr) found = &entry;
  });
  return found;
}

void RunEntry(int id, bool& handled) {
  if (id >= kDigitsMenu * 256 + 1 && id <= kDigitsMenu * 256 + 10) {
    handled = true;
    DoCommand(kCmdDisplayPrecisionFirst + kDigits[id - kDigitsMenu * 256 - 1]);
    UpdateMenuChecks();
    return;
  }
  const Entry* entry = FindEntry(id);
  if (entry == nullptr) return;
  handled = true;
  if (entry->routerCode != 0) {
    DoCommand(entry->routerCode);
  } else {
    entry->direct();
  }
  UpdateMenuChecks();
}

}  // namespace

std::unique_ptr<Menu> BuildMainMenuTemplate() {
  auto bar = std::make_unique<Menu>();
  for (const MenuOfBar& spec : MenuBarMenus()) {
    auto menu = spec.items.empty() ? std::make_unique<Menu>() : MenuOf(spec.items);
    if (!spec.items.empty() && !spec.submenus.empty()) menu->AppendSeparator();
    if (spec.displayPrecision) {
      auto digits = std::make_unique<Menu>();
      for (int k = 0; k < 10; ++k)
        digits->Append(kDigitsMenu * 256 + 1 + k,
                       std::to_string(kDigits[k]) + (k == 0 ? " digit" : " digits"));
      menu->AppendSubmenu(std::move(digits), "Display Precision");
    }
    for (const Submenu& submenu : spec.submenus)
      menu->AppendSubmenu(MenuOf(submenu.items), submenu.title);
    bar->AppendSubmenu(std::move(menu), spec.title);
  }
  return bar;
}

bool DoMenuCommand(int id) {
  bool handled = false;
  ErrorFrame frame;
  try {
    RunEntry(id, handled);
  } catch (const Failure& failure) {
    ClearFailing();
    AlertById(failure.id);
    return true;
  } catch (const std::bad_alloc&) {
    // Out of memory: say so, keep what can be kept beside the notebooks, and end in order.
    ClearFailing();
    AlertById(kErrOutOfMemoryQuit);
    CurrentHost().SaveRecoveryCopies();
    CurrentHost().CloseAllWindows(true);
    CurrentHost().RequestQuit(1);
    return true;
  }
  return handled;
}

void UpdateMenuChecks() {
  const NotebookSettings* settings = gCurSettings;
  for (int k = 0; k < 10; ++k)
    CheckMenuCommand(kDigitsMenu * 256 + 1 + k, settings != nullptr && settings->displayDigits == kDigits[k]);
  // Computations need a notebook.
  const MenuOfBar& compute = MenuBarMenus()[kComputeMenuIndex];
  for (const Entry& entry : compute.items) EnableMenuCommand(entry.id, gCurDoc != nullptr);
  for (const Submenu& submenu : compute.submenus)
    for (const Entry& entry : submenu.items) EnableMenuCommand(entry.id, gCurDoc != nullptr);
  EnableMenuCommand(kMenuUndo, CanUndo());
  EnableMenuCommand(kMenuRedo, CanRedo());
  CheckMenuCommand(kMenuAutoSimplify, gCurDoc != nullptr && gAutoSimplifyOn != 0);
  CheckMenuCommand(kMenuAutoCasing, gCurDoc != nullptr && gAutoCasingOn != 0);
}

}  // namespace zv
