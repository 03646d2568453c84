// The shared current objects of the engine: the theory a computation runs in, the root of the
// current document, and the expression a dialog previews. Set around computations, when a view
// activates, and before a dialog that shows an expression runs.
#pragma once

#include "core/objects.h"

namespace zv {

ObjHandle CurrentTheory();
void SetCurrentTheory(ObjHandle container);
ObjHandle CurrentRoot();
void SetCurrentRoot(ObjHandle root);
// The expression the next dialog shows in its expression views (not owned; null for none).
ObjHandle DialogPreviewExpr();
void SetDialogPreviewExpr(ObjHandle expr);

}  // namespace zv
