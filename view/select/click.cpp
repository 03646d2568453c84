// Click over expressions: the walk down the boxes, brackets, operators, term lists, the leaves
// edited as text and matrices.
#include "view/select/click.h"

#include <cassert>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/brackets.h"
#include "core/constructors.h"
#include "core/name_binding.h"
#include "core/number_text.h"
#include "ports/zone_utils.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"

namespace zv {
namespace {

// An upper bound, not the text's length: the caret functions clamp, so positions past the end
// share its x.
constexpr int kRegisterPositions = 32;  // positions of the leaves shown formatted ('v', 'i', 'r')

}  // namespace

// A stored box is relative to its parent, so drawBox must still hold the parent's box here; the
// caller stores the result. With a parent at left 100, a child box from 5 to 25 becomes 105 to
// 125.
Zone EnterBox(ObjHandle obj) {
  const Zone parent = Layout().drawBox;
  const Zone& z = Hdr(obj).box;
  Zone b = z;
  b.left = parent.left + z.left;
  b.top = parent.top + z.top;
  b.right = parent.left + z.right;
  b.bottom = parent.top + z.bottom;
  return b;
}

// Only the sides move, and taller objects get wider brackets: a height of 32 with a quarterUnit of
// 3 adds 32 / 16 + 3 = 5 on each side.
Zone BracketsWidened(const Zone& b) {
  const int32_t pad = (b.bottom - b.top) / 16 + Layout().quarterUnit;
  Zone wide = b;
  wide.left -= pad;
  wide.right += pad;
  return wide;
}

namespace {

// Both points must lie inside, so a drag that leaves a child makes the child decline and its
// parent takes the selection.
bool Holds(const Zone& b, ZonePoint a, ZonePoint p) { return PtInZone(b, a) && PtInZone(b, p); }

int32_t Width(ObjHandle obj) { return Hdr(obj).box.right - Hdr(obj).box.left; }
int Level(ObjHandle obj) { return Hdr(obj).sizeLevel & 3; }

// The width of the first i characters of a name, plus the rule the name is set in from.
int32_t NameTextX(ObjHandle obj, const char* text, MathFontSet fonts, int i) {
  if (i <= 0) return 0;
  const int length = static_cast<int>(std::strlen(text));
  // The last caret sits at the edge of the object's box rather than at the measured end of the
  // text.
  if (i >= length) return Width(obj);
  return MeasureRun(Level(obj), fonts, text, i) + Layout().thickRule[Layout().sizeLevel];
}

// The x of caret i in a number's text: the exponent after the mark is set at the smallest size.
int32_t CaretXText(const char* text, ObjHandle obj, int i) {
  const int length = static_cast<int>(std::strlen(text));
  i = std::clamp(i, 0, length);
  const char* mark = std::strchr(text, kExponentMark);
  const int k = mark != nullptr ? static_cast<int>(mark - text) : -1;
  // The mark itself is measured at the object's own size. With the mark at index 3 and i = 6, the
  // first 4 characters are measured at that size and the last 2 at the smallest; a caret at or
  // before the mark needs only the plain measure below.
  if (k >= 0 && k < i)
    return MeasureRun(Level(obj), kTextFontSet, text, k + 1) +
           MeasureRun(kScriptScriptLevel, kTextFontSet, text + k + 1, i - k - 1);
  return MeasureRun(Level(obj), kTextFontSet, text, i);
}

}  // namespace

// Children get the first chance; what none of them claims belongs to the operator itself. For a
// box from 100 to 140 and a doubleLine of 4, two points left of 104 give the caret before, two
// right of 136 the caret after, and anything else the whole object.
void ClickOperator(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle child = ChildAt(obj, i);
    if (child && ClickObj(child, a, p, out)) return;
  }
  const Zone& b = Layout().drawBox;
  const int32_t e = Layout().doubleLine;
  RangeCode code = kCodeWhole;
  if (a.x < b.left + e && p.x < b.left + e) code = kCodeCaretBefore;
  else if (a.x > b.right - e && p.x > b.right - e) code = kCodeCaretAfter;
  SetSelEntry(out, obj, DecodeRange(obj, code));
}

// A minus sign counts as a plus sign of its sum: a double click on it selects the sum.
void ClickNegation(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickOperator(obj, a, p, out);
  if (!CurrentClickKeys().doubleClick || !out.obj) return;
  // The parent tested is that of the object ClickOperator selected, which may be a descendant of
  // obj.
  const ObjHandle parent = ParentOf(out.obj);
  if (parent && TypeOf(parent) == '+') SetSelEntry(out, parent, kRangeWhole);
}

void ClickTermList(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickTextGrid(Layout().drawBox.left, ChildCount(obj), obj, a, p, out, CaretXTerms, true);
}

namespace {

void ClickLeaf(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out, int n, CaretXFn caretX) {
  ClickTextGrid(Layout().drawBox.left, n, obj, a, p, out, caretX, false);
}

}  // namespace

void ClickTypedName(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickLeaf(obj, a, p, out, static_cast<int>(strnlen(TextPayload(obj), kObjTextSize)), CaretXName);
}

void ClickNumber(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickLeaf(obj, a, p, out, static_cast<int>(strnlen(TextPayload(obj), kObjTextSize)), CaretXNumber);
}

void ClickVariable(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickLeaf(obj, a, p, out, kRegisterPositions, CaretXVariable);
}

void ClickInteger(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickLeaf(obj, a, p, out, kRegisterPositions, CaretXInteger);
}

void ClickReal(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  ClickLeaf(obj, a, p, out, kRegisterPositions, CaretXReal);
}

// Cells are tried first, so the rest handles points that no single cell holds: a one-row matrix
// works like a list with carets between its elements, a larger one selects a block of rows and
// columns.
void ClickMatrix(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  for (int i = 0; i < ChildCount(obj); ++i) {
    const ObjHandle cell = ChildAt(obj, i);
    if (cell && ClickObj(cell, a, p, out)) return;
  }
  int rows = 0, columns = 0;
  GetDimensions(obj, rows, columns);
  if (rows <= 0 || columns <= 0) {
    SetSelEntry(out, obj, kRangeWhole);
    return;
  }
  const Zone& b = Layout().drawBox;
  if (rows == 1) {
    ClickTextGrid(b.left, columns, obj, a, p, out, CaretXTerms, false);
    // The run is restated as cells of row 0, so 1 to 3 becomes columns 1 up to but excluding 3. A
    // double click has already chosen the whole matrix and is left alone.
    if (out.range.kind == RangeKind::kRun)
      SetSelEntryCells(out, obj, 0, out.range.start, 1, out.range.end);
    return;
  }
  if (CurrentClickKeys().doubleClick) {
    SetSelEntry(out, obj, kRangeWhole);
    return;
  }
  const int32_t x0 = std::min(a.x, p.x), x1 = std::max(a.x, p.x);
  const int32_t y0 = std::min(a.y, p.y), y1 = std::max(a.y, p.y);
  // Rows and columns are taken as equally large, whatever the cells' real sizes; the minimum of 1
  // avoids dividing by zero in a tiny box.
  const int32_t h = std::max<int32_t>(1, (b.bottom - b.top) / rows);
  const int32_t c = std::max<int32_t>(1, (b.right - b.left) / columns);
  const int32_t pad = Layout().quarterUnit;
  // The end is exclusive and pad makes a dead band around each boundary. With columns 20 wide,
  // left 0 and pad 2, a drag from 5 to 35 gives 7 / 20 = 0 and 53 / 20 = 2, so columns 0 and 1; a
  // click at 19 gives 1 and 1, which spans none.
  int firstCol = std::clamp((x0 + pad - b.left) / c, 0, columns);
  int endCol = std::clamp((x1 + c - b.left - pad) / c, 0, columns);
  int firstRow = std::clamp((y0 + pad - b.top) / h, 0, rows);
  int endRow = std::clamp((y1 + h - b.top - pad) / h, 0, rows);
  // A drag that spans no whole column takes every column of the rows it touched, and one that
  // spans no whole row every row of its columns.
  if (endCol <= firstCol) {
    firstCol = 0;
    endCol = columns;
  }
  if (endRow <= firstRow) {
    firstRow = 0;
    endRow = rows;
  }
  SetSelEntryCells(out, obj, firstRow, firstCol, endRow, endCol);
}

// One shared instance, read by the handlers deep in the walk, so the keys must be set before
// ClickRoot is called.
ClickKeys& CurrentClickKeys() {
  static ClickKeys keys;
  return keys;
}

oWidget*& ClickPort() {
  static oWidget* port = nullptr;
  return port;
}

// A record of a type the view cannot handle: the click selects nothing (debug builds stop).
void ClickUnhandled(ObjHandle, ZonePoint, ZonePoint, SelEntry&) {
  // ClickObj has already put a null object in the entry, so with asserts off the object still
  // claims the points but selects nothing.
  assert(false && "UnClick");
}

bool HasClickHandler(ObjType type) {
  const auto handler = ClickOps().Find(type);
  return handler != nullptr && handler != ClickUnhandled;
}

bool ClickRoot(ObjHandle root, ZonePoint anchor, ZonePoint point, SelEntry& out) {
  DrawBoxScope scope;
  // With a zero box as parent, the root's own box is taken as absolute.
  Layout().drawBox = Zone{};
  SetSelEntry(out, kNoObj, kRangeWhole);
  return root && ClickObj(root, anchor, point, out);
}

// The scope must open before drawBox is replaced, and EnterBox must run before that too, since it
// reads the parent's box from there. A true result can still come with a null object, when the
// handler found nothing to select.
bool ClickObj(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const ObjHeader& header = Hdr(obj);
  if (header.flags & kObjHidden) return false;
  DrawBoxScope scope;
  const Zone b = EnterBox(obj);
  Layout().drawBox = b;
  if (Holds(b, a, p)) {
    const ObjType type = TypeOf(obj);
    const bool structural = type >= 'A' && type <= 'Z';
    // Types 'A' to 'Z', sums and products still go to their handlers when collapsed; CaretXTerms,
    // for one, has its own rule for a collapsed list.
    if ((header.flags & kObjCollapsed) && !structural && type != '+' && type != '*') {
      SetSelEntry(out, obj, kRangeWhole);
      return true;
    }
    SetSelEntry(out, kNoObj, kRangeWhole);
    ClickOps()(obj, a, p, out);
    return true;
  }
  // Brackets are drawn outside the object's box, so points that miss the box may still be on them.
  const ObjHandle parent = ParentOf(obj);
  if (!parent || !NeedsParens(parent, obj)) return false;
  // The brackets: the left one puts the caret before, the right one after, between them the
  // object is taken with its brackets.
  if (!Holds(BracketsWidened(b), a, p)) return false;
  const int32_t e = Layout().doubleLine;
  const int32_t left = b.left + e, right = b.right - e;
  // For a box from 100 to 140 and a doubleLine of 4, both points at or left of 104 give the caret
  // before, both at or right of 136 the caret after; a drag from one bracket to the other takes
  // the object with its brackets.
  RangeCode code = kCodeCaretAfter;
  if (a.x <= left && p.x <= left) code = kCodeCaretBefore;
  else if (a.x < right || p.x < right) code = kCodeWholeOut;
  SetSelEntry(out, obj, DecodeRange(obj, code));
  return true;
}

int32_t CaretXTerms(ObjHandle list, int i) {
  const int n = ChildCount(list);
  const int32_t w = Width(list);
  if (i <= 0) return 0;
  if (i >= n) return w;
  if (Hdr(list).flags & kObjCollapsed) {
    // Only child c shows, between elision marks.
    const int c = std::min<int>(Hdr(list).outlineLevel, n - 1);
    // Carets before the shown child are spread over a margin f wide at the left, later ones over
    // one at the right. With 5 terms, c = 2, f = 12 and w = 60, caret 1 is at 12 / 2 = 6 and caret
    // 4 at 60 - 12 / 3 = 56.
    const int32_t f = Layout().levelSize[Level(list)];
    if (i < c) return i * f / std::max(c, 1);
    if (i == c) return (f + Hdr(ChildAt(list, c)).box.left) / 2;
    if (i == c + 1) return (w - f) / 2;
    return w - f * (n - i) / std::max(n - c, 1);
  }
  const ObjHandle before = ChildAt(list, i - 1), after = ChildAt(list, i);
  if (!before || !after) return w;
  // Half-way across the gap: terms ending at 40 and starting at 48 put the caret at 44.
  return (Hdr(before).box.right + Hdr(after).box.left) / 2;
}

int32_t CaretXName(ObjHandle name, int i) {
  const std::string text(TextPayload(name), strnlen(TextPayload(name), kObjTextSize - 1));
  return NameTextX(name, text.c_str(), IsSingleLetterName(text.c_str()) ? kNameFontSet : kTextFontSet, i);
}

int32_t CaretXVariable(ObjHandle v, int i) {
  const char* text = NameText(v);
  if (text == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(text));
  return NameTextX(v, text, IsSingleLetterName(text) ? kNameFontSet : kTextFontSet, std::min(i, length));
}

int32_t CaretXNumber(ObjHandle number, int i) {
  // The bounded copy guarantees the terminator that the strlen and strchr in CaretXText rely on,
  // even when the payload fills its field.
  const std::string text(TextPayload(number), strnlen(TextPayload(number), kObjTextSize - 1));
  return CaretXText(text.c_str(), number, i);
}

int32_t CaretXInteger(ObjHandle number, int i) {
  char buffer[kNumberBufferSize] = {};
  FormatInt(IntPayload(number), buffer);
  return CaretXText(buffer, number, i);
}

int32_t CaretXReal(ObjHandle number, int i) {
  char buffer[kNumberBufferSize] = {};
  FormatReal(RealPayload(number), buffer, false, 0);
  return CaretXText(buffer, number, i);
}

// Each mark lies half-way between neighbouring carets, and the last one passed wins. With carets
// at 0, 10 and 20 the marks are 0, 5 and 15: a click at 12 gives the empty run 1 to 1, a drag from
// 3 to 17 the run 0 to 2.
void ClickTextGrid(int32_t left, int n, ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out, CaretXFn caretX,
                   bool tryChildren) {
  const int32_t lo = std::min(a.x, p.x) - left, hi = std::max(a.x, p.x) - left;
  int start = 0, end = 0;
  int32_t prev = 0;
  for (int i = 0; i <= n; ++i) {
    const int32_t h = caretX(obj, i);
    const int32_t mid = (prev + h) / 2;
    // With a single position, a click exactly on the mark would otherwise give start 0 and end 1
    // and select the item. The shifted tests give start 1 and end 0 there, which the max at the
    // end turns into a caret after it.
    if (n == 1 && i == 1) {
      if (mid - 1 < lo) start = i;
      if (hi >= mid + 1) end = i;
    } else {
      if (mid < lo) start = i;
      if (hi >= mid) end = i;
    }
    if (tryChildren && i < n) {
      const ObjHandle child = ChildAt(obj, i);
      if (child && ClickObj(child, a, p, out)) return;
    }
    prev = h;
  }
  if (CurrentClickKeys().doubleClick) SetSelEntry(out, obj, kRangeWhole);
  else SetSelEntryRun(out, obj, start, std::max(start, end));
}

}  // namespace zv
