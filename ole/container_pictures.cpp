#include "ole/container_pictures.h"

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "ole/selection_copy.h"
#include "ports/pictures/picture_object.h"

namespace zv {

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
