#include "shell/app/menu_commands.h"

#include <new>
#include <string>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "derive/commands.h"
#include "derive/ode_command.h"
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

const std::vector<Entry>& FileItems() {
  static const std::vector<Entry> items = {
      {259, "&New Notebook", kCmdNewNotebook},   {260, "&Open Notebook...", kCmdOpenNotebook},
      {261, "&Close Notebook", kCmdCloseNotebook}, {263, "&Save Notebook", kCmdSaveNotebook},
      {264, "S&ave as...", kCmdSaveAs},          {267, "Revert to Saved", kCmdRevert},
      {273, "&Exit", kCmdExit},
  };
  return items;
}

const std::vector<Entry>& EditItems() {
  static const std::vector<Entry> items = {
      {513, "&Undo", kCmdUndo}, {515, "&Cut", kCmdCut}, {516, "C&opy", kCmdCopy},
      {520, "P&aste", kCmdPaste}, {521, "Clear", kCmdClear},
  };
  return items;
}

const std::vector<Entry>& SelectItems() {
  static const std::vector<Entry> items = {
      {769, "&Select In", kCmdSelectIn}, {770, "S&elect Out", kCmdSelectOut},
      {771, "Select Next", kCmdSelectNext}, {772, "Select Expression", kCmdSelectExpression},
      {773, "Se&lect Proposition", kCmdSelectProposition},
  };
  return items;
}

const std::vector<Entry>& NotebookItems() {
  static const std::vector<Entry> items = {
      {2822, "&Indent Left", kCmdIndentLeft}, {2823, "I&ndent Right", kCmdIndentRight},
      {3073, "Maths Statement", kCmdMathStatement}, {3074, "Text Comment", kCmdTextComment},
  };
  return items;
}

const std::vector<Entry>& ComputeItems() {
  static const std::vector<Entry> items = {
      {3841, "&Calculate", 0, CalculateCommand},
      {3842, "&Simplify", 0, SimplifyCommand},
  };
  return items;
}

// The Tabular items; they sit at the end of the Compute menu.
const std::vector<Entry>& TabularItems() {
  static const std::vector<Entry> items = {
      {5889, "&Generate Table...", 0, TabulateCommand},
      {5891, "Integrate Differential Equation...", 0, ODECommand},
      {5892, "Fourier Transform", 0, FFTCommand},
      {5893, "Inverse Fourier Transform", 0, InverseFFTCommand},
  };
  return items;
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
  for (const auto* list : {&FileItems(), &EditItems(), &SelectItems(), &NotebookItems(), &ComputeItems(),
                           &TabularItems()})
    for (const Entry& entry : *list)
      if (entry.id == id) return &entry;
  return nullptr;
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
  bar->AppendSubmenu(MenuOf(FileItems()), "&File");
  // The selection moves sit in the Edit menu itself: our pop-up menus open no submenus.
  auto edit = MenuOf(EditItems());
  edit->AppendSeparator();
  AppendItems(*edit, SelectItems());
  bar->AppendSubmenu(std::move(edit), "&Edit");
  auto notebook = MenuOf(NotebookItems());
  auto digits = std::make_unique<Menu>();
  for (int k = 0; k < 10; ++k)
    digits->Append(kDigitsMenu * 256 + 1 + k, std::to_string(kDigits[k]) + (k == 0 ? " digit" : " digits"));
  notebook->AppendSeparator();
  notebook->AppendSubmenu(std::move(digits), "Display Precision");
  bar->AppendSubmenu(std::move(notebook), "&Notebook");
  auto compute = MenuOf(ComputeItems());
  compute->AppendSeparator();
  AppendItems(*compute, TabularItems());
  bar->AppendSubmenu(std::move(compute), "&Compute");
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
  EnableMenuCommand(kMenuSimplify, gCurDoc != nullptr);
}

}  // namespace zv
