#include "core/view_services.h"

#include "core/notebook_doc.h"
#include "core/notebook_view.h"

namespace zv {
namespace {

ViewServices gHeadless;
ViewServices* gView = &gHeadless;

}  // namespace

void ViewServices::ReLayoutObj(ObjHandle obj) { InvalSizeUp(obj); }

void ViewServices::ResizeAll(NotebookDoc* doc) {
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
  return previous;
}

void InvalSizeUp(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj)) {
    Hdr(obj).flags &= static_cast<uint8_t>(~kObjSizeValid);
    if (IsStructuralObj(obj)) break;
  }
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
