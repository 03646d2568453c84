#include "view/layout/change_pass.h"

#include <algorithm>
#include <vector>

#include "core/change_report.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/outline_edit.h"
#include "core/view_services.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

bool IsOpenDoc(const NotebookDoc* doc) {
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next())
    if (static_cast<NotebookView*>(item)->doc == doc) return true;
  return false;
}

// Each record once, in no particular order (a command may report thousands), those freed since
// left out.
std::vector<ObjHandle> LiveOnce(std::vector<ObjHandle> objs) {
  const auto byValue = [](ObjHandle a, ObjHandle b) { return a.value < b.value; };
  std::sort(objs.begin(), objs.end(), byValue);
  objs.erase(std::unique(objs.begin(), objs.end()), objs.end());
  std::erase_if(objs, [](ObjHandle obj) { return !IsLiveHandle(obj); });
  return objs;
}

void ApplyChangeSet(const ChangeSet& set) {
  for (ObjHandle obj : set.exposed)
    if (IsLiveHandle(obj)) ExposeObj(obj);
  if (set.resizeAll) View().ResizeAll(set.doc);
  const std::vector<ObjHandle> relaid = LiveOnce(set.relaid);
  if (!relaid.empty()) ReLayoutObjs(relaid.data(), relaid.size());
  for (ObjHandle obj : LiveOnce(set.repainted)) InvalObj(obj);
  if (set.repaintAll) InvalAllPanes(set.doc);
  if (set.namesChanged) View().RebuildNamePalette();
  if (set.statusText != 0) View().ShowStatusText(set.statusText);
  if (set.retitled)
    for (int i = 0; i < set.doc->viewCount; ++i) View().RenameViewWindow(set.doc->views[i]);
  if (set.revealObj && IsLiveEntry(SelEntry{set.revealObj, set.revealRange}))
    View().ScrollViewsToSelection(set.revealObj, set.revealRange);
  else if (set.showSelection)
    View().ShowSelection();
}

// Applies a set with its document current, as it was when its requests were made.
void ApplyInItsDocument(const ChangeSet& set) {
  if (set.doc == gCurDoc || set.doc == nullptr) return ApplyChangeSet(set);
  if (!IsOpenDoc(set.doc)) return;
  const CurrentNotebookState saved = CurrentNotebook();
  struct Restore {
    const CurrentNotebookState& saved;
    ~Restore() {
      const bool changed = CurrentNotebook().notebookChanged;
      CurrentNotebook() = saved;
      CurrentNotebook().notebookChanged = changed;
    }
  } restore{saved};
  SetCurrentNotebook(set.doc);
  ApplyChangeSet(set);
}

}  // namespace

// The view's services take the report before a document is laid out.
void NotebookViewServices::SizeObj(ObjHandle obj) {
  ApplyReportedChanges();
  LayoutServices::SizeObj(obj);
}

void ApplyReportedChanges() {
  ChangeReport& report = Changes();
  if (!report.HasPending() || !report.StartPass()) return;
  struct PassEnd {
    ~PassEnd() { Changes().EndPass(); }
  } end;
  // Unfolding reports the unfolded rows again: a few rounds take every such follow-up.
  constexpr int kMaxRounds = 4;
  for (int round = 0; round < kMaxRounds && report.HasPending(); ++round)
    for (const ChangeSet& set : report.Take()) ApplyInItsDocument(set);
}

}  // namespace zv
