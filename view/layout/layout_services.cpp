/*
 * Answers the engine's sizing and font questions, mostly from the global layout context, so those
 * answers depend on the port and style installed at the time of the call. Measuring a name may
 * install the default port itself, while text heights go straight to that port and leave the
 * context alone.
 */
#include "view/layout/layout_services.h"

#include <cstdio>

#include "ports/fonts.h"
#include "ports/port.h"
#include "ports/region.h"
#include "view/layout/layout.h"

namespace zv {

void LayoutServices::SizeObj(ObjHandle obj) { zv::SizeObj(obj); }

int LayoutServices::IconSize() { return Layout().iconSize; }
int LayoutServices::IconMode() { return Layout().style.iconMode; }

bool LayoutServices::MeasureName(ObjHandle name, int sizeLevel, Zone& box) {
  // A default port installed here stays the layout port after the call, as no scope puts the old
  // state back.
  if (Layout().layoutPort == nullptr) {
    oMeasurePort* port = DefaultMeasurePort();
    if (port == nullptr) return false;
    SetLayoutPort(port);
  }
  // SizeAtLevel works at bracket level 0, so the caller's level is kept and restored around it.
  const int savedBracket = Layout().bracketLevel;
  SizeAtLevel(name, sizeLevel);
  Layout().bracketLevel = savedBracket;
  const Zone& stored = Hdr(name).box;
  box = Zone{0, 0, stored.right - stored.left, stored.bottom - stored.top, stored.axis, stored.baseline};
  return true;
}

int LayoutServices::LayoutUnit() { return Layout().unit; }
int LayoutServices::RuleWidth() { return Layout().thinRule[Layout().sizeLevel]; }

char LayoutServices::FontClassOfFace(const char* face) { return zv::FontClassOfFace(face); }

int LayoutServices::FontNumberFor(const char* face, int size, int style) {
  FontDescription description;
  // A face name longer than the field is cut to fit and still ends in a null character.
  std::snprintf(description.face, sizeof description.face, "%s", face);
  description.size = size;
  description.bold = (style & kFontStyleBold) ? 1 : 0;
  description.italic = (style & kFontStyleItalic) ? 1 : 0;
  return FontNumberForSpec(description);
}

bool LayoutServices::MeasureTextHeights(int font, const char* text, TextHeights& heights) {
  oMeasurePort* port = DefaultMeasurePort();
  if (port == nullptr) return false;
  Zone ink;
  port->measureString(text, font, ink);
  // The ink fits the box when nothing reaches below the baseline.
  heights.text = ink.bottom - ink.top;
  heights.box = ink.baseline - ink.top;
  return true;
}

void InstallLayoutServices() {
  // Static because the engine is handed its address and uses it after this function returns.
  static LayoutServices services;
  InstallViewServices(&services);
}

}  // namespace zv
