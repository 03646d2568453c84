#include "ole/container_pictures.h"

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_object.h"
#include "ports/port.h"
#include "ports/print_ports.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

// An expression (lower-case and operator records) rather than a proposition or container.
bool IsFormulaPart(ObjHandle obj) {
  const ObjType type = TypeOf(obj);
  return !(type >= 'A' && type <= 'Z');
}

}  // namespace

std::unique_ptr<PictureObject> PictureOfPart(ObjHandle part) {
  Zone zone;
  {
    std::unique_ptr<oMeasurePort> measure(NewMeasurePort(ScreenTextScale(), false));
    LayoutPass pass(*measure, gCurSettings);
    SizeAtLevel(part, kNormalLevel);
    zone = Hdr(part).box;
  }
  if (zone.right <= zone.left || zone.bottom <= zone.top) return nullptr;
  std::unique_ptr<MetafilePort> port(NewMetafilePort(zone, 0, 1, 0, 0));
  if (port == nullptr) return nullptr;
  {
    LayoutPass pass(*port, gCurSettings);
    port->eraseZone(port->bounds);
    SizeAtLevel(part, kNormalLevel);
    DrawAtOrigin(part);
  }
  // A formula's picture carries the formula, so that it can come back as one.
  if (IsFormulaPart(part) && CurrentExprPictureServices() != nullptr)
    WriteExprComments(*port, part, part, zone, kWhiteColour, false);
  return port->makePicture();
}

std::unique_ptr<PictureObject> RenderContainerPicture(ObjHandle container) {
  std::unique_ptr<PictureObject> picture = PictureOfPart(container);
  if (gCurDoc != nullptr) View().ResizeAll(gCurDoc);
  return picture;
}

std::unique_ptr<PictureObject> PropositionPicture(ObjHandle prop) {
  const ObjHandle container = ParentOf(prop);
  if (container == kNoObj || gCurDoc == nullptr) return nullptr;
  // The copies stand in a theory of their own, outside the notebook, drawn as the notebook shows
  // the rows.
  OwnedObj theory(NewMainTheory(gCurDoc));
  const int first = IndexInParent(prop);
  const int end = BlockEnd(container, first);
  for (int i = first; i < end; ++i)
    InsertChild(theory.get(), ChildCount(theory.get()), DupObj(ChildAt(container, i)));
  return RenderContainerPicture(theory.get());
}

}  // namespace zv
