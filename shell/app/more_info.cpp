// "More Info": what the notebook knows of a declared name (its declaration, definition, range,
// increment and maximum order), the declaration of a predefined name, or the propositions a
// conclusion or graph is derived from. Each is drawn in a view of its own; a click on one closes
// the dialog and selects it in the notebook.
#include <memory>

#include "core/builtin_names.h"
#include "core/current_objects.h"
#include "core/objects.h"
#include "core/outline_edit.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "numeric/knowledge.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/get_info.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kMostItems = 7;

// The dialog that shows the items and the views that draw them, item k in view views[k].
struct MoreInfoForm {
  int templateId;
  int count;
  int views[kMostItems];
};
constexpr MoreInfoForm kNameForm = {kMoreInfoNameDialog, 6, {6759, 6761, 6763, 6764, 6766, 6768}};
constexpr MoreInfoForm kPredefinedForm = {kMoreInfoPredefinedDialog, 1, {7014}};
constexpr MoreInfoForm kDerivationForm = {
    kMoreInfoDerivationDialog, kMostItems, {7271, 7272, 7273, 7274, 7275, 7276, 7277}};

// What the views show, item k in view k (null: nothing).
struct MoreInfoItems {
  ObjHandle at[kMostItems] = {};
};

struct MoreInfoState {
  const MoreInfoForm* form = nullptr;
  MoreInfoItems items;
  std::unique_ptr<DialogPicture> views[kMostItems];
  DialogPosition positions[3];
};
MoreInfoState gMore;

int ItemOfView(int viewId) {
  for (int k = 0; k < gMore.form->count; ++k)
    if (gMore.form->views[k] == viewId) return k;
  return -1;
}

DialogPosition& Position() {
  return gMore.positions[gMore.form == &kNameForm ? 0 : gMore.form == &kPredefinedForm ? 1 : 2];
}

void DrawItem(DialogPicture& picture) {
  const int k = ItemOfView(win::GetDlgCtrlID(picture.window()));
  DrawExprView(picture, k >= 0 ? gMore.items.at[k] : kNoObj);
}

void EndMoreInfo(win::HWND dialog, int result) {
  for (auto& view : gMore.views) view.reset();
  CloseDialog(dialog, result);
}

win::INT_PTR MoreInfoProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                          win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, Position());
      for (int k = 0; k < gMore.form->count; ++k)
        gMore.views[k] = NewDialogPicture(gMore.form->views[k], DrawItem);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // Escape does not close it: only OK and a click on an item do.
      if (id == win::IDOK) {
        EndMoreInfo(dialog, 1);
        return 1;
      }
      const int k = ItemOfView(id);
      // A click on an empty view does nothing.
      if (k >= 0 && gMore.items.at[k]) EndMoreInfo(dialog, k + 2);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, Position());
      return 0;
    default:
      return 0;
  }
}

// Runs the form over items; after a click on item k, the item is exposed and selected in the
// notebook.
void ShowItems(const MoreInfoForm& form, const MoreInfoItems& items) {
  RegisterEngineDialogTemplates();
  gMore.form = &form;
  gMore.items = items;
  const intptr_t result = RunDialog(form.templateId, MoreInfoProc);
  for (auto& view : gMore.views) view.reset();
  const intptr_t k = result - 2;
  if (k < 0 || k >= form.count || !items.at[k]) return;
  ClearSelection();
  ExposeAndSelect(items.at[k]);
  View().ShowSelection();
}

}  // namespace

void ShowNameFacts(ObjHandle name) {
  while (TypeOf(name) == '_' && ChildCount(name) > 0) name = ChildAt(name, 0);
  MoreInfoItems facts;
  facts.at[0] = BaseDeclaration(name);
  if (GetBuiltinId(name) != 0) {
    ShowItems(kPredefinedForm, facts);
    return;
  }
  // The name's knowledge as its declaration's container knows it.
  const ObjHandle saved = CurrentTheory();
  SetCurrentTheory(facts.at[0] ? OwningContainer(facts.at[0]) : kNoObj);
  if (const KnowledgeEntry* entry = FindKnowledgeEntry(name)) {
    facts.at[1] = entry->definition;
    facts.at[2] = entry->lowerBound;
    facts.at[3] = entry->upperBound;
    facts.at[4] = entry->increment;
    facts.at[5] = entry->order;
  }
  SetCurrentTheory(saved);
  ShowItems(kNameForm, facts);
}

void ShowDerivationSources(ObjHandle conclusion) {
  MoreInfoItems items;
  const int count = ContingencyCount(conclusion);
  for (int k = 0; k < count && k < kMostItems; ++k) items.at[k] = ContingencyAt(conclusion, k);
  ShowItems(kDerivationForm, items);
}

}  // namespace zv
