// Leaves: names, declared names, numbers, empty slots and wildcards. Each measures one text run
// (numbers with an exponent two) at the current size level.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "ports/port.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

// The declaration class whose names are indented twice.
constexpr int kWideIndentClass = 4;
constexpr char kUndeclaredText[] = "??";

MathFontSet NameFonts(const char* text) { return IsSingleLetterName(text) ? kNameFontSet : kTextFontSet; }

int32_t NameMargin() { return Layout().thickRule[Layout().sizeLevel] + 1; }

void SizeNameText(const char* text) {
  Zone box;
  SizeTextBox(Layout().sizeLevel, NameFonts(text), text, box);
  SetBoxResult(box.right - box.left + 2 * NameMargin(), box.bottom - box.top, box.axis);
}

void DrawNameText(const char* text, int32_t indent) {
  const LayoutContext& c = Layout();
  Zone box = c.drawBox;
  box.left += indent;
  DrawRun(c.sizeLevel, NameFonts(text), text, box);
}

// A number's text, split after the exponent mark.
struct NumberParts {
  std::string mantissa;
  std::string exponent;
  bool hasExponent = false;
};

NumberParts NumberTextOf(ObjHandle obj) {
  char buffer[kNumberBufferSize] = {};
  const char* text = buffer;
  switch (TypeOf(obj)) {
    case 'i': FormatInt(IntPayload(obj), buffer); break;
    case 'r': FormatReal(RealPayload(obj), buffer, false, 0); break;
    default: text = TextPayload(obj); break;
  }
  NumberParts parts;
  const char* mark = std::strchr(text, kExponentMark);
  if (mark == nullptr) {
    parts.mantissa = text;
  } else {
    parts.mantissa.assign(text, static_cast<size_t>(mark - text + 1));
    parts.exponent = mark + 1;
    parts.hasExponent = true;
  }
  return parts;
}

// Moves the exponent so that it starts at the mantissa's right edge with its axis at the
// mantissa's top + half the mantissa's axis, and joins the two boxes into `joined`.
void PlaceExponentBox(const Zone& mantissa, Zone& exponent, Zone& joined) {
  const int32_t dx = mantissa.right - exponent.left;
  const int32_t dy = mantissa.top + mantissa.axis / 2 - (exponent.top + exponent.axis);
  exponent.left += dx;
  exponent.right += dx;
  exponent.top += dy;
  exponent.bottom += dy;
  joined.top = std::min(mantissa.top, exponent.top);
  joined.bottom = std::max(mantissa.bottom, exponent.bottom);
  joined.left = mantissa.left;
  joined.right = exponent.right;
  joined.axis = mantissa.top + mantissa.axis - joined.top;
  joined.baseline = mantissa.top + mantissa.baseline - joined.top;
}

// The mantissa and exponent boxes and their joined box, relative to the same point.
struct NumberBoxes {
  Zone mantissa, exponent, joined;
};

NumberBoxes MeasureNumber(const NumberParts& parts) {
  NumberBoxes boxes;
  SizeTextBox(Layout().sizeLevel, kTextFontSet, parts.mantissa.c_str(), boxes.mantissa);
  boxes.joined = boxes.mantissa;
  if (parts.hasExponent) {
    SizeTextBox(kScriptScriptLevel, kTextFontSet, parts.exponent.c_str(), boxes.exponent);
    PlaceExponentBox(boxes.mantissa, boxes.exponent, boxes.joined);
  }
  return boxes;
}

void MoveZone(Zone& zone, int32_t dx, int32_t dy) {
  zone.left += dx;
  zone.right += dx;
  zone.top += dy;
  zone.bottom += dy;
}

}  // namespace

void SizeTypedName(ObjHandle obj) { SizeNameText(TextPayload(obj)); }

void DrawTypedName(ObjHandle obj) {
  LoadOwnMetrics(obj);
  DrawNameText(TextPayload(obj), NameMargin());
}

void SizeVariable(ObjHandle obj) {
  LayoutContext& c = Layout();
  ObjHandle decl = ChildAt(obj, 0);  // the declaration, kept in word 0 but not counted as a child
  ObjHandle name = decl ? DeclName(decl) : kNoObj;
  if (!name || TypeOf(name) != '\'') {
    SetBoxResult(c.levelSize[c.sizeLevel], c.levelSize[c.sizeLevel], c.levelSize[c.sizeLevel]);
    return;
  }
  if (!Decl(decl).measured) {
    const int savedBracket = c.bracketLevel;
    LayoutDeclaration(decl);
    c.bracketLevel = savedBracket;
  }
  if (!Decl(decl).measured) {  // nothing could measure it: measure the text here
    SizeNameText(TextPayload(name));
    return;
  }
  const int16_t* entry = Decl(decl).nameBoxes[c.sizeLevel];
  SetBoxResult(static_cast<uint16_t>(entry[1]), static_cast<uint16_t>(entry[0]), static_cast<uint16_t>(entry[2]));
}

void DrawVariable(ObjHandle obj) {
  LoadOwnMetrics(obj);
  ObjHandle decl = ChildAt(obj, 0);  // the declaration, kept in word 0 but not counted as a child
  ObjHandle name = decl ? DeclName(decl) : kNoObj;
  if (!name || TypeOf(name) != '\'') {
    DrawNameText(kUndeclaredText, NameMargin());
    return;
  }
  const int32_t indent = DeclKind(decl) == kWideIndentClass ? 2 * NameMargin() : NameMargin();
  DrawNameText(TextPayload(name), indent);
}

void SizeNumber(ObjHandle obj) {
  const NumberBoxes boxes = MeasureNumber(NumberTextOf(obj));
  const Zone& joined = boxes.joined;
  int32_t height = joined.bottom - joined.top;
  // Digits that never reach below the baseline take no room for descenders.
  if (!Layout().style.digitsDescend) height = joined.baseline;
  SetBoxResult(joined.right - joined.left, height, joined.axis);
}

void DrawNumber(ObjHandle obj) {
  LoadOwnMetrics(obj);
  const NumberParts parts = NumberTextOf(obj);
  NumberBoxes boxes = MeasureNumber(parts);
  const Zone& at = Layout().drawBox;
  const int32_t dx = at.left - boxes.joined.left, dy = at.top - boxes.joined.top;
  MoveZone(boxes.mantissa, dx, dy);
  DrawRun(Layout().sizeLevel, kTextFontSet, parts.mantissa.c_str(), boxes.mantissa);
  if (parts.hasExponent) {
    MoveZone(boxes.exponent, dx, dy);
    DrawRun(kScriptScriptLevel, kTextFontSet, parts.exponent.c_str(), boxes.exponent);
  }
}

void SizeQuestionMark(ObjHandle) {
  const LayoutContext& c = Layout();
  Zone box;
  SizeTextBox(c.sizeLevel, kBoldFontSet, "?", box);
  SetBoxResult(box.right - box.left, box.axis + c.halfLevel[c.sizeLevel], box.axis);
}

void DrawQuestionMark(ObjHandle obj) {
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const Zone& box = c.drawBox;
  c.drawPort->drawString("?", c.style.fonts[kBoldFontSet][c.sizeLevel], box.left,
                         box.top + box.axis + c.axisHeight[c.sizeLevel]);
}

namespace {

std::string WildcardText(ObjHandle obj) { return std::string(1, static_cast<char>(WildcardPayload(obj)[0])); }

}  // namespace

void SizeWildcard(ObjHandle obj) {
  Zone box;
  SizeTextBox(Layout().sizeLevel, kBoldFontSet, WildcardText(obj).c_str(), box);
  // Room for the outline around the letters and their shadow.
  const int32_t width = box.right - box.left + 3, height = box.bottom - box.top + 3;
  SetBoxResult(width + 2 * NameMargin(), height, box.axis);
}

void DrawWildcard(ObjHandle obj) {
  LoadOwnMetrics(obj);
  const LayoutContext& c = Layout();
  const std::string text = WildcardText(obj);
  const int font = c.style.fonts[kBoldFontSet][c.sizeLevel];
  const int32_t x = c.drawBox.left + NameMargin();
  const int32_t y = c.drawBox.top + c.drawBox.axis + c.axisHeight[c.sizeLevel];
  // Hollow letters with a shadow to the lower right.
  static constexpr ZonePoint kOffsets[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0},
                                           {-1, 1},  {0, 1},  {1, 1},  {1, 2},  {2, 2}};
  for (const ZonePoint& d : kOffsets)
    c.drawPort->drawDeluxeString(text.c_str(), font, x + d.x, y + d.y, kBlackColour, kCopyMode);
  c.drawPort->drawDeluxeString(text.c_str(), font, x, y, kWhiteColour, kCopyMode);
}

}  // namespace zv
