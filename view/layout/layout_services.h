// The view's side of the engine's view services: the engine sizes and measures names
// through these once the view has installed them.
#pragma once

#include "core/view_services.h"

namespace zv {

class LayoutServices : public ViewServices {
 public:
  void SizeObj(ObjHandle obj) override;
  int IconSize() override;
  int IconMode() override;
  bool MeasureName(ObjHandle name, int sizeLevel, Zone& box) override;
  int LayoutUnit() override;
  int RuleWidth() override;
  char FontClassOfFace(const char* face) override;
  int FontNumberFor(const char* face, int size, int style) override;
  bool MeasureTextHeights(int font, const char* text, TextHeights& heights) override;
};

// Installs the layout's services (once; later calls keep the same instance installed).
void InstallLayoutServices();

}  // namespace zv
