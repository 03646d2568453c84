/*
 * Opens a pass by installing the style and then the port, after the saved_ member has already
 * copied the outer context, and paints an expression preview inside such a pass. The preview lays
 * out a duplicate, so boxes and flags are written to the copy and not to the caller's object.
 */
#include "view/layout/layout_pass.h"

#include <algorithm>

#include "core/dup_dispose.h"
#include "core/quiet_dispose.h"
#include "ports/port.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

// The preview's copy, freed quietly when the drawing ends or fails.
class PreviewCopy {
 public:
  explicit PreviewCopy(ObjHandle obj) : obj_(obj) {}
  ~PreviewCopy() { DisposeObjQuietly(obj_); }
  PreviewCopy(const PreviewCopy&) = delete;
  PreviewCopy& operator=(const PreviewCopy&) = delete;
  ObjHandle get() const { return obj_; }

 private:
  ObjHandle obj_;
};

}  // namespace

LayoutPass::LayoutPass(oGr& port, const NotebookSettings* settings) {
  SetMathStyle(settings);
  UseLayoutPort(&port);
  Layout().updateRect = port.bounds;
}

LayoutPass::LayoutPass(oMeasurePort& port, const NotebookSettings* settings) {
  SetMathStyle(settings);
  // Without this the outer pass's draw port would stay in force during measuring.
  Layout().drawPort = nullptr;
  SetLayoutPort(&port);
}

void DrawPreviewExpr(oGr& port, ObjHandle expr, const NotebookSettings* settings) {
  if (!expr) return;
  LayoutPass pass(port, settings);
  PreviewCopy owner(DupObj(expr));
  const ObjHandle copy = owner.get();
  SizeAtLevel(copy, kNormalLevel);
  const Zone& box = Hdr(copy).box;
  // Bounds ending at 100 and a box 40 high give an offset of 30; a box larger than the port stays
  // at 0, so its top left corner remains visible.
  const int32_t dy = std::max(0, (port.bounds.bottom - (box.bottom - box.top)) / 2);
  const int32_t dx = std::max(0, (port.bounds.right - (box.right - box.left)) / 2);
  OffsetObjBox(copy, dx, dy);
  DrawAtOrigin(copy);
}

}  // namespace zv
