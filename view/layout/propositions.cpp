/*
 * Sizes and draws the rows of an outline: theories, statements, page breaks and framed boxes for
 * other records. The sizing functions work in relative coordinates and leave width, height and
 * axis in the layout context; the drawing functions start from drawBox, the row's absolute box.
 * Both halves must agree on the room for icons, lines, error text and step names, so a change to
 * one needs the matching change in the other. The port's colours and drawBox are shared state,
 * which the drawing code sets and restores as it goes.
 */
#include "view/layout/propositions.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/status_message.h"
#include "core/containers.h"
#include "core/engine_services.h"
#include "core/outline_rows.h"
#include "core/statement_record.h"
#include "derive/step_nodes.h"
#include "ports/colours.h"
#include "ports/port.h"
#include "view/layout/cached_rows.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/op_support.h"
#include "view/layout/outline_draw.h"
#include "view/select/fault_view.h"

namespace zv {
namespace {

constexpr int kErrDependencyFailed = 755;
constexpr int kStrCannotRecompute = 138;
constexpr RGBColour kDependencyErrorColour{0x70, 0x00, 0x20, 255};
constexpr RGBColour kErrorColour{0xCF, 0x00, 0x20, 255};
// Multiplied by the script level's size to give the width of the message column: 270 for a level
// size of 9.
constexpr int32_t kErrorColumnLevelSizes = 30;
constexpr int32_t kTableRounding = 32;
// Boxes shown for the records whose layout belongs to the graph and comment modules
// until those are in place: an icon and a frame.
constexpr int32_t kScaffoldUnits = 12;

oGr* Port() { return Layout().drawPort; }

// Modes 2 and 3 show icons on all rows; mode 4 adds to EitherIconsShown alone, so it shows icons
// for case theories and scaffold boxes but not for statements or page breaks.
bool StatementIconsShown() {
  const int mode = Layout().style.iconMode;
  return mode == 2 || mode == 3;
}
bool EitherIconsShown() { return StatementIconsShown() || Layout().style.iconMode == 4; }

void DrawIconId(const IconIds& ids, const Zone& zone) {
  const int32_t side = Layout().iconSize;
  // The limits are inclusive: a side of 16 takes the medium icon, 17 the large one.
  const int id = side <= 8 ? ids.small : side <= 16 ? ids.medium : ids.large;
  Port()->strImage(id, zone);
}

// All bits set means that no colour is chosen; SetObjColors recognises that result by its alpha
// and uses its default. Otherwise the top byte is ignored, so 0x00CF0020 gives red CF, green 00
// and blue 20, always opaque.
RGBColour ColourOfWord(uint32_t word) {
  if (word == 0xFFFFFFFFu) return RGBColour{};
  return RGBColour{static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
                   static_cast<uint8_t>(word), 255};
}

void ResetColours() {
  oGr* port = Port();
  port->foreground = kBlackColour;
  port->background = kWhiteColour;
  port->setColors(nullptr, nullptr);
}

// ---- Theories ----

}  // namespace

void SizeMainTheory(ObjHandle theory) {
  Zone zone;
  LayoutOutline(theory, zone);
  SetBoxResult(zone.right, zone.bottom, zone.axis);
}

void DrawMainTheory(ObjHandle theory) {
  SetObjColors(theory);
  DrawContainer(theory);
}

void SizeCaseTheory(ObjHandle theory) {
  const LayoutContext& c = Layout();
  // The outline starts inside the frame, so the right and bottom edges it returns already include
  // the left and top margins.
  Zone zone{c.quarterUnit + c.lineWidth, c.quarterUnit, 0, 0, 0, 0};
  LayoutOutline(theory, zone);
  // At least the icon's height, so that a theory with few or no rows still has room for it.
  SetBoxResult(zone.right, std::max(zone.bottom, c.iconSize) + c.quarterUnit,
               zone.axis + c.quarterUnit);
}

void DrawCaseTheory(ObjHandle theory) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  SetObjColors(theory);
  DrawContainer(theory);
  const int32_t l = c.lineWidth;
  const int32_t left = box.left + l, top = box.top + l;
  const int32_t right = box.right - 2 * l, bottom = box.bottom - 2 * l;
  oGr* port = Port();
  // The frame is one stroke from the bottom right corner round to its start, drawn after the rows.
  port->startDeluxeLine(c.penWidth, port->foreground, kSolidPattern, kCopyMode);
  port->moveTo(right, bottom);
  port->lineTo(left, bottom);
  if (EitherIconsShown()) {
    // With icons shown, the outline steps around a square at the top left, which is left to the
    // icon: an icon of 16 and a line of 1 make the step 18.
    const int32_t corner = c.iconSize + 2 * l;
    port->lineTo(left, top + corner);
    port->lineTo(left + corner, top + corner);
    port->lineTo(left + corner, top);
  } else {
    port->lineTo(left, top);
  }
  port->lineTo(right, top);
  port->lineTo(right, bottom);
  port->endLine();
  DrawIconPictEither(kCaseTheoryIcons, IconRect(left, top));
  DrawPropMarks(theory);
}

namespace {

// ---- Statements ----

bool IsConclusion(ObjHandle statement) { return TypeOf(statement) == 'C'; }
// Only conclusions carry an error; for other statements 0 stands for none, as it does for a
// conclusion without one.
int32_t ErrorOf(ObjHandle statement) {
  return IsConclusion(statement) ? StatementError(statement) : 0;
}

// The width of the error message column of a conclusion.
int32_t ErrorColumnWidth() { return kErrorColumnLevelSizes * Layout().levelSize[kScriptLevel]; }

// The names of a conclusion's steps shown at its right, when the notebook shows them; empty for
// an assumption and for a conclusion whose error message takes that place.
std::string ShownStepSummary(ObjHandle statement) {
  const NotebookSettings* settings = Layout().style.settings;
  if (!IsConclusion(statement) || settings == nullptr || settings->showStepDescriptions == 0 ||
      ErrorOf(statement) != 0)
    return {};
  return StepSummary(statement);
}

}  // namespace

void SizeStatement(ObjHandle statement) {
  ObjHandle expr = ChildCount(statement) > 0 ? ChildAt(statement, 0) : kNoObj;
  if (!expr) return;
  const LayoutContext& c = Layout();
  SizeObj(expr);
  const int32_t width = c.boxWidth, height = c.boxHeight, axis = c.boxAxis;
  const int32_t l = c.lineWidth;
  // Depth and axis are each at least half an icon, so the icon fits beside a low expression. With
  // iconHalf 8, a line of 1 and an expression 12 high with axis 5, both become 8, the box is 18
  // high with axis 9, and the expression moves down by 4.
  const int32_t d = std::max(c.iconHalf, height - axis);
  const int32_t a = std::max(c.iconHalf, axis);
  int32_t w = width + c.iconSize + c.unit;
  const int32_t boxAxis = a + l;
  int32_t h = d + l + a + l;
  OffsetObjBox(expr, c.iconSize + c.quarterUnit, boxAxis - axis);
  if (ErrorOf(statement) != 0) {
    int32_t ascent = 0, descent = 0;
    FontAscentDescent(c.style.fonts[kItalicFonts][kScriptLevel], ascent, descent);
    w += ErrorColumnWidth();
    // Room for four lines of the italic message font, even if the expression is lower.
    h = std::max(h, 4 * (ascent + descent));
  } else if (const std::string steps = ShownStepSummary(statement); !steps.empty()) {
    // The extra line width is the gap that DrawStatementBody leaves at the right of the names.
    w += GlyphWidth(steps.c_str(), kNameFontSet, kScriptScriptLevel) + l;
  }
  SetBoxResult(w, h, boxAxis);
}

namespace {

const IconIds& StatementIcons(ObjHandle statement) {
  const bool working = Engine().StaysWorking(statement);
  if (IsConclusion(statement)) return working ? kWorkingConclusionIcons : kConclusionIcons;
  return working ? kWorkingAssumptionIcons : kAssumptionIcons;
}

// The message of a conclusion that failed to recompute, in the last columns of its box.
void DrawErrorMessage(int32_t error, const Zone& box) {
  char text[600];
  const char* lead = LoadAppString(kStrCannotRecompute);
  const char* reason = LoadAppString(error);
  const char* status = StatusMessage();
  // The separator appears only with a status text. Strings that fail to load count as empty, and
  // snprintf cuts a long message to fit the buffer.
  std::snprintf(text, sizeof text, "%s%s%s%s", lead ? lead : "", reason ? reason : "",
                status[0] ? " -- " : "", status);
  Zone zone = box;
  // Never starts left of the box, even when the column is wider than the box itself.
  zone.left = std::max(box.left, box.right - ErrorColumnWidth());
  DrawTextInZone(*Port(), text, Layout().style.fonts[kItalicFonts][kScriptLevel], zone);
}

void DrawStatementBody(ObjHandle statement) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  ObjHandle expr = ChildCount(statement) > 0 ? ChildAt(statement, 0) : kNoObj;
  const int32_t error = ErrorOf(statement);
  oGr* port = Port();
  if (error != 0) {
    // Set before the expression is drawn; a failed dependency has its own colour, other errors
    // share one.
    port->foreground = error == kErrDependencyFailed ? kDependencyErrorColour : kErrorColour;
    port->setColors(&port->foreground, nullptr);
  }
  if (expr) DrawObj(expr);
  // Replaces the error colour, so that the message is drawn with the statement's own colours.
  SetObjColors(statement);
  if (error != 0) {
    DrawErrorMessage(error, box);
    ResetColours();
  } else if (const std::string steps = ShownStepSummary(statement); !steps.empty()) {
    // Right-aligned, centred on the statement's axis.
    const int32_t width = GlyphWidth(steps.c_str(), kNameFontSet, kScriptScriptLevel);
    DrawGlyph(steps.c_str(), kNameFontSet, kScriptScriptLevel, box.right - c.lineWidth - width,
              box.top + box.axis + c.axisHeight[kScriptScriptLevel]);
  }
  // Centred on the axis; sizing made the axis at least iconHalf plus a line, so the icon's top
  // stays inside the box.
  DrawIconPict(StatementIcons(statement),
               IconRect(box.left + c.lineWidth, box.top + box.axis - c.iconHalf));
  DrawPropMarks(statement);
  if (expr && IsConclusion(statement) && (StatementFlags(statement) & kStatementDirty)) {
    // GetAbsBox overwrites drawBox with the expression's box, so that is copied and the
    // statement's box put back before the hatching.
    GetAbsBox(expr);
    const Zone exprBox = Layout().drawBox;
    Layout().drawBox = box;
    HatchRect(exprBox);
  }
}

}  // namespace

void DrawStatement(ObjHandle statement) {
  DrawCachedRow(statement, [statement] { DrawStatementBody(statement); });
}

namespace {

// ---- Page breaks and the boxes of other records ----

}  // namespace

void SizePageBreak(ObjHandle) {
  const LayoutContext& c = Layout();
  // The icon plus one line width on each side, which is the room the frame takes in DrawPageBreak.
  const int32_t side = c.iconSize + 2 * c.lineWidth;
  SetBoxResult(side, side, side / 2);
}

void DrawPageBreak(ObjHandle page) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  DrawIconPict(kPageBreakIcons, IconRect(box.left + c.lineWidth, box.top + c.lineWidth));
  DrawPropMarks(page);
  Port()->frameZone(box, c.lineWidth, kWhiteColour, kSolidPattern, kCopyMode);
}

// Adds 3 and rounds up to a multiple of 32: 29 gives 32, while 30 gives 64.
int32_t RoundedTableWidth(int32_t width) {
  return (width + 3 + kTableRounding - 1) / kTableRounding * kTableRounding;
}

void SizeScaffold(ObjHandle) {
  const LayoutContext& c = Layout();
  const int32_t side = kScaffoldUnits * c.halfUnit;
  SetBoxResult(RoundedTableWidth(c.iconSize + side), side, side / 2);
}

void DrawScaffold(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const Zone box = c.drawBox;
  const IconIds& icons = TypeOf(obj) == 'Q' ? kCommentIcons : kCaseTheoryIcons;
  DrawIconPictEither(icons, IconRect(box.left + c.lineWidth, box.top + c.lineWidth));
  Zone frame = box;
  // The dotted frame starts to the right of the icon, with a quarter unit between them.
  frame.left += c.iconSize + c.quarterUnit;
  Port()->frameZone(frame, c.lineWidth, kBlackColour, kDottedPattern, kCopyMode);
  DrawPropMarks(obj);
}

Zone IconRect(int32_t x, int32_t y) {
  const LayoutContext& c = Layout();
  return Zone{x, y, x + c.iconSize, y + c.iconSize, c.iconHalf, c.iconSize};
}

void DrawIconPict(const IconIds& ids, const Zone& zone) {
  if (StatementIconsShown()) DrawIconId(ids, zone);
}

void DrawIconPictEither(const IconIds& ids, const Zone& zone) {
  if (EitherIconsShown()) DrawIconId(ids, zone);
}

// The port's fields are filled first because setColors is given pointers to them. A colour that is
// not set falls back to black for the foreground and white for the background.
void SetObjColors(ObjHandle obj) {
  oGr* port = Port();
  const RGBColour foreground = ColourOfWord(ObjForeground(obj));
  const RGBColour background = ColourOfWord(ObjBackground(obj));
  port->foreground = foreground.alpha ? foreground : kBlackColour;
  port->background = background.alpha ? background : kWhiteColour;
  port->setColors(&port->foreground, &port->background);
}

// Marks a collapsed row along its bottom edge, starting to the right of the icon. Needs drawBox to
// be the row's own box, and draws nothing in a mode without statement icons.
void DrawPropMarks(ObjHandle obj) {
  const LayoutContext& c = Layout();
  const uint8_t flags = Hdr(obj).flags;
  if (!(flags & kObjCollapsed) || !StatementIconsShown()) return;
  const Zone& box = c.drawBox;
  const int32_t y = box.bottom - c.penWidth;
  const int32_t x0 = box.left + c.iconSize + c.axisHeight[kNormalLevel];
  oGr* port = Port();
  port->startDeluxeLine(c.penWidth, port->foreground, kSolidPattern, kCopyMode);
  // A locked row gets a solid line one unit long in place of the dots.
  if (flags & kObjLocked) {
    port->moveTo(x0, y);
    port->lineTo(x0 + c.unit, y);
  } else {
    ObjHandle container = ParentOf(obj);
    const int i = IndexInParent(obj);
    // Counts the rows from the next row's start to the end of this row's block; outside a
    // container the count is 0.
    const int hidden = container && IsContainer(container)
                           ? BlockEnd(container, i) - NextRowStart(container, i)
                           : 0;
    // Three dots more than the count, so a collapsed row with nothing below it is still marked: 2
    // rows give 5 dots, a quarter unit apart.
    for (int k = 0; k < hidden + 3; ++k) {
      const int32_t x = x0 + k * c.quarterUnit;
      // A large block would otherwise run its dots past the right edge of the row.
      if (x >= box.right) break;
      port->dotAt(x, y);
    }
  }
  port->endLine();
}

}  // namespace zv
