// Pictures of parts of the notebook: an object outside the tree, a container's propositions, and
// a row with the rows of its outline block, drawn as the notebook shows them.
#pragma once

#include <memory>

#include "core/objects.h"

namespace zv {

class PictureObject;

// An object that belongs to no tree, laid out and drawn at the screen's scale into a picture;
// null when it has no area or no picture can be made.
std::unique_ptr<PictureObject> PictureOfPart(ObjHandle part);
// The container's propositions drawn into a picture; every object of the notebook is laid out
// again afterwards (the layout ran for the picture's port). Null when it has no area.
std::unique_ptr<PictureObject> RenderContainerPicture(ObjHandle container);
// The picture of prop and its outline block: copies of them in a theory of their own, outside
// the notebook, drawn; the notebook is not changed.
std::unique_ptr<PictureObject> PropositionPicture(ObjHandle prop);

}  // namespace zv
