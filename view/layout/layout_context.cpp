/*
 * Keeps the one global layout context, saves and restores it for nested passes, and turns a port's
 * scales into pixel metrics. Each scope holds a full copy of the context and a link to the scope
 * around it; through that chain a vanishing port is cleared from the saved copies as well as the
 * live context.
 */
#include "view/layout/layout_context.h"

#include <algorithm>

#include "ports/port.h"

namespace zv {
namespace {

LayoutContext gContext;
// The scopes alive, innermost first.
LayoutContextScope* gInnermostScope = nullptr;

}  // namespace

LayoutContext& Layout() { return gContext; }

LayoutContextScope::LayoutContextScope() : saved_(gContext), outer_(gInnermostScope) { gInnermostScope = this; }
// Scopes must end in the reverse order of their creation, since each makes its own outer scope the
// innermost again.
LayoutContextScope::~LayoutContextScope() {
  gContext = saved_;
  gInnermostScope = outer_;
}

void ForgetLayoutPort(const oMeasurePort* port) {
  if (port == nullptr) return;
  auto forget = [port](LayoutContext& context) {
    if (context.layoutPort == port) context.layoutPort = nullptr;
    if (static_cast<const oMeasurePort*>(context.drawPort) == port) context.drawPort = nullptr;
  };
  forget(gContext);
  for (LayoutContextScope* scope = gInnermostScope; scope != nullptr; scope = scope->outer_) forget(scope->saved_);
}

void SetLayoutPort(oMeasurePort* port) {
  LayoutContext& c = gContext;
  c.layoutPort = port;
  c.unit = port->textScale;
  c.halfUnit = c.unit / 2;
  c.quarterUnit = c.halfUnit / 2;
  c.lineWidth = port->wholeScale;
  c.doubleLine = 2 * c.lineWidth;
  c.penWidth = std::max(1, c.lineWidth / 2);
  c.finePen = std::max(1, c.penWidth / 2);
  for (int level = 0; level < kSizeLevels; ++level) {
    // A size of 12 with a unit of 32 gives 24 pixels, and from it an axis height of 6 and a thick
    // rule of 3.
    const int32_t size = c.style.sizes[level] * c.unit / 16;
    c.levelSize[level] = size;
    c.collapsedWidth[level] = 2 * size;
    c.halfLevel[level] = size / 2;
    c.axisHeight[level] = size / 4;
    c.thickRule[level] = std::max(1, size / 8);
    c.thinRule[level] = std::max(1, size / 16);
  }
  // Icons are 8 pixels square below a normal size of 13 pixels and double with each bit of k.
  int32_t k = (c.levelSize[0] + c.levelSize[0] / 4) >> 4;
  if (k < 0) k = 0;
  int shift = 0;
  // The shift is the number of bits in k: 12 pixels give k = 0 and icons of 8, 13 give k = 1 and
  // 16, 26 give k = 2 and 32.
  while (k > 0) {
    ++shift;
    k >>= 1;
  }
  c.iconShift = shift;
  c.iconSize = 8 << shift;
  c.iconHalf = c.iconSize / 2;
}

void UseLayoutPort(oGr* port) {
  gContext.drawPort = port;
  SetLayoutPort(port);
}

}  // namespace zv
