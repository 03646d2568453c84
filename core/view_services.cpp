/*
 * Calls go through one pointer that starts at the headless base and returns to it on null, so it
 * never is null.
 */
#include "core/view_services.h"

namespace zv {
namespace {

ViewServices gHeadless;
ViewServices* gView = &gHeadless;

}  // namespace

void ViewServices::ReLayoutObj(ObjHandle obj) { InvalSizeUp(obj); }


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

void MoveObjBoxTo(ObjHandle obj, int32_t x, int32_t y) {
  Zone& box = Hdr(obj).box;
  // The far edges shift first, while left and top still hold the old corner: left 10, right 30 and
  // x 15 give right 35.
  box.right += x - box.left;
  box.bottom += y - box.top;
  box.left = x;
  box.top = y;
}

}  // namespace zv
