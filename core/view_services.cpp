#include "core/view_services.h"

#include "core/notebook_doc.h"
#include "core/notebook_view.h"

namespace zv {
namespace {

ViewServices gHeadless;
ViewServices* gView = &gHeadless;

}  // namespace

void ViewServices::ReLayoutObj(ObjHandle obj) { InvalSizeUp(obj); }

void ViewServices::ResizeAll(NotebookDoc* doc) { ClearLayoutFlagsOf(doc); }

void ClearLayoutFlagsOf(NotebookDoc* doc) {
  if (doc == nullptr) return;
  constexpr auto kLayoutFlags = static_cast<uint8_t>(kObjSizeValid | kObjDrawn);
  WalkTree(
      doc->root, [](ObjHandle obj) { Hdr(obj).flags &= static_cast<uint8_t>(~kLayoutFlags); },
      [](ObjHandle) {});
}


ViewServices& View() { return *gView; }

ViewServices* InstallViewServices(ViewServices* services) {
  ViewServices* previous = gView;
  gView = services ? services : &gHeadless;
  if (services == nullptr) Changes().Listen(false);
  return previous;
}


JournalStepSettle ViewServices::SettleForJournalStep(bool undo) {
  StopGraphMotion();
  if (StepEditorTyping(undo)) return JournalStepSettle::kTypingStepped;
  if (CommitEditorSession()) return JournalStepSettle::kCommentCommitted;
  return JournalStepSettle::kReady;
}

void ViewServices::BringViewToFront(NotebookView* view) { view->activate(); }

void MoveObjBoxTo(ObjHandle obj, int32_t x, int32_t y) {
  Zone& box = Hdr(obj).box;
  box.right += x - box.left;
  box.bottom += y - box.top;
  box.left = x;
  box.top = y;
}

}  // namespace zv
