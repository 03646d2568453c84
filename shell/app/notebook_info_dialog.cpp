/*
 * Builds the notebook information dialog, counts the objects of the current notebook and writes
 * the results into the dialog's items. RunNotebookInfoDialog registers the template once and runs
 * the dialog, whose WM_INITDIALOG makes it the current one and then fills it. The count walks the
 * object tree from the root, and the figures replace the number marks in the texts that the items
 * already hold.
 */
#include "shell/app/notebook_info_dialog.h"

#include <cstring>
#include <initializer_list>

#include "base/app_text.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "platform/sys/paths.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kStrLockedForAuthor = 554;
constexpr int kStrLockedForOthers = 555;

void BuildTemplate() {
  DialogBuilder(kNotebookInfoDialog, 476, 344)
      .Button(win::IDOK, {348, 304, 460, 328}, true)
      .Text(11366, {16, 24, 156, 44})
      .Text(kInfoFileText, {164, 24, 460, 44})
      .Text(11368, {16, 52, 156, 68})
      .Text(kInfoAuthorText, {164, 52, 460, 84})
      .Text(11370, {16, 88, 156, 104})
      .Text(kInfoSecurityText, {164, 88, 460, 136})
      .Text(11372, {16, 140, 156, 156})
      .Text(kInfoContentsText, {164, 140, 460, 204})
      .Text(kInfoTheoriesText, {164, 206, 460, 252})
      .Text(11375, {16, 262, 156, 294})
      .Text(kInfoVersionText, {164, 262, 460, 294})
      .Register();
}

// Counts obj and, by recursion, what lies under it. An object that is not structural adds only to
// objects, but its children are still walked, so a structural one inside it counts as a
// proposition. A structural object's walk starts at FirstChildIndex, which leaves the children
// before it out of every count. Null children are skipped.
void CountObjectsIn(ObjHandle obj, NotebookCounts& counts) {
  ++counts.objects;
  if (!IsStructuralObj(obj)) {
    for (int i = 0; i < ChildCount(obj); ++i)
      if (ObjHandle child = ChildAt(obj, i)) CountObjectsIn(child, counts);
    return;
  }
  ++counts.propositions;
  const char type = TypeOf(obj);
  if (type == 'Q') {
    ++counts.comments;
  } else if (type == 'H') {
    ++counts.rules;
  } else if (IsContainer(obj)) {
    ++counts.theories;
    // The comparison adds 1 or 0. A graph is counted here as well as in theories, so the graph
    // figures are part of the theories figure and not beside it.
    counts.graphs2D += type == 'G';
    counts.graphs3D += type == 'Z';
  }
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) CountObjectsIn(child, counts);
}

// The item's own text with its "%ld" (or "%s") marks replaced by the values in order; the text
// is never used as a format.
void FillItemValues(int id, std::initializer_list<std::string> values) {
  // With the value 12, "%ld" is found at its '%' and ends at the 'd', so all three characters give
  // way to "12". The search then goes on behind the inserted value, so a '%' inside a value is not
  // taken for a mark. Spare values are dropped and spare marks stay. As the marks are used up, an
  // item can be filled only once per opening.
  std::string text = GetDlgText(id);
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find('%', from);
    if (at == std::string::npos) break;
    const size_t end = text.find_first_of("sd", at + 1);
    if (end == std::string::npos) break;
    text.replace(at, end + 1 - at, value);
    from = at + value.size();
  }
  SetDlgText(id, text);
}

win::INT_PTR NotebookInfoProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                              win::LPARAM) {
  // Static, so the place saved at WM_DESTROY is there for the next opening.
  static DialogPosition position;
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, position);
      FillNotebookInfoDialog();
      return 1;
    case win::WM_COMMAND:
      // Only OK (or Enter) closes it.
      if (win::LOWORD(wParam) == win::IDOK) CloseDialog(dialog, 1);
      return 1;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

NotebookCounts CountNotebookObjects(ObjHandle root) {
  NotebookCounts counts;
  if (!root) return counts;
  CountObjectsIn(root, counts);
  for (int i = FirstChildIndex(root); i < ChildCount(root); ++i)
    counts.declaredNames += TypeOf(ChildAt(root, i)) == 'V';
  return counts;
}

std::string FormatVersionText(int version) {
  if (version == 200) return "2.50";
  // Adding 1000 and cutting the first digit keeps leading zeros: 45 becomes 1045, then "045", and
  // shows as "0.4.5".
  const std::string digits = std::to_string(version % 1000 + 1000).substr(1);
  return {digits[0], '.', digits[1], '.', digits[2]};
}

int RunNotebookInfoDialog() {
  RegisterTemplatesOnce<BuildTemplate>();
  return static_cast<int>(RunDialog(kNotebookInfoDialog, NotebookInfoProc));
}

void FillNotebookInfoDialog() {
  const NotebookDoc* doc = gCurDoc;
  if (doc == nullptr) return;
  const NotebookView* view = doc->viewCount > 0 ? doc->views[0] : nullptr;
  SetDlgText(kInfoFileText, view != nullptr && !view->untitled && view->path[0] != '\0'
                                ? GetFileNamePart(view->path)
                                : "-");
  // strnlen stops at the field's size, so a name that fills its field without a terminating zero
  // is not read past its end.
  const std::string author(doc->authorName, strnlen(doc->authorName, kAuthorFieldSize));
  const std::string address(doc->authorAddress, strnlen(doc->authorAddress, kAuthorFieldSize));
  SetDlgText(kInfoAuthorText, author.empty() ? std::string() : author + " <" + address + ">");
  // Without a lock key the item keeps the text it already has.
  if (doc->lockKey != 0)
    SetDlgText(kInfoSecurityText, AppText(doc->locked ? kStrLockedForOthers : kStrLockedForAuthor));
  const NotebookCounts c = CountNotebookObjects(doc->root);
  // The root is among the propositions counted, so one is taken off: 13 counted shows 12.
  FillItemValues(kInfoContentsText, {std::to_string(c.propositions - 1), std::to_string(c.comments),
                                     std::to_string(c.rules), std::to_string(c.declaredNames),
                                     std::to_string(c.objects)});
  FillItemValues(kInfoTheoriesText, {std::to_string(c.theories), std::to_string(c.graphs2D),
                                     std::to_string(c.graphs3D)});
  FillItemValues(kInfoVersionText, {FormatVersionText(NotebookFormatVersion(*doc))});
}

void NotebookInfoCommand(int) {
  if (gCurDoc != nullptr) RunNotebookInfoDialog();
}

}  // namespace zv
