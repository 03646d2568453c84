// The layout gallery, laid out once and drawn on any port.
#include "tools/gallery_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "exprtext/expr_text.h"
#include "ports/fonts.h"
#include "view/layout/box_tree_text.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

constexpr int kLabelWidth = 190;
// The left edges come to 190, 450 and 640, which makes the columns 260, 190 and 150 wide within
// kGalleryWidth (790). They are fixed: layout measures only the row heights.
constexpr int kColumnX[3] = {kLabelWidth, kLabelWidth + 260, kLabelWidth + 450};
constexpr int kRowGap = 10;
constexpr RGBColour kGrey{110, 110, 110, 255};

// Builds a record straight from its parts, with an optional integer in the slot after the last
// child. childCount leaves that slot out: {"x", "y"} with a word makes three slots, childCount 2
// and the word in slot 2.
ObjHandle Node(ObjType type, std::initializer_list<const char*> children, int32_t word = 0, bool hasWord = false) {
  const int count = static_cast<int>(children.size());
  ObjHandle node = NewObj(type, (children.size() + (hasWord ? 1 : 0)) * sizeof(ObjSlot));
  Hdr(node).childCount = count;
  int i = 0;
  for (const char* child : children) SetChild(node, i++, test::Parse(child));
  if (hasWord) Slot(node, count).int32 = word;
  return node;
}

ObjHandle NumberWithExponent() {
  ObjHandle n = NewObj('n', kObjTextSize);
  // The literal is split because a hex escape takes every hex digit after it: joined, the 2 and 3
  // would become part of \x90.
  SetTextPayload(n, "6.02\x90" "23");
  return n;
}

ObjHandle Wildcard() {
  ObjHandle w = NewObj('`', 8);
  WildcardPayload(w)[0] = 'a';
  return NewSum(w, test::Parse("1"));
}

ObjHandle CollapsedSum() {
  ObjHandle sum = test::Parse("a+b+c+d+e");
  // Set on the record before the picture is made, since GalleryPicture sizes its entries in the
  // constructor.
  Hdr(sum).flags |= kObjCollapsed;
  Hdr(sum).outlineLevel = 2;
  return sum;
}

int LabelFont() {
  FontDescription description;
  std::strcpy(description.face, "Helvetica");
  description.size = 9;
  return FontNumberForSpec(description);
}

// Sizes every entry at the three levels (copies for the smaller two) and returns each row's
// height; the copies are kept in `copies`.
std::vector<int> RowHeights(const std::vector<GalleryEntry>& entries, std::vector<std::array<ObjHandle, 3>>& copies) {
  std::vector<int> heights;
  for (const GalleryEntry& entry : entries) {
    // The first cell is the entry's own expression, not a copy. Each level needs a separate object
    // because sizing leaves its result in the object's box.
    std::array<ObjHandle, 3> row = {entry.expr, DupObj(entry.expr), DupObj(entry.expr)};
    int height = 0;
    for (int level = 0; level < 3; ++level) {
      ObjHandle expr = row[static_cast<size_t>(level)];
      SizeAtLevel(expr, level);
      height = std::max(height, BoxHeight(expr));
    }
    copies.push_back(row);
    // The tallest of the three levels sets the row: heights of 14, 11 and 9 give 14 + 10 = 24.
    heights.push_back(height + kRowGap);
  }
  return heights;
}

}  // namespace

std::vector<GalleryEntry> DefaultGalleryEntries() {
  std::vector<GalleryEntry> entries;
  auto add = [&entries](const char* text) { entries.push_back({text, test::Parse(text)}); };
  for (const char* text : {"a+b-c", "(a+b)*(c-(d+e))", "2*3*x", "a:b", "x<y", "x<=y", "x=y", "x>=y", "x>y",
                           "'name+?", "f(x,y)", "(x+1)/(x-1)", "1/2", "x^2+e^(-x^2)", "x_1+a_(i+1)", "sqrt(b^2-4a*c)",
                           "root(x+1,3)", "abs(x-y)", "n!", "adj(A)", "paren(x)", "[1,2,3]", "[a,b;c,d]",
                           "[1,0,0;0,1,0;0,0,1]", "cond([1,x>0;-1,x<=0])", "integral(x^2,0,1)", "integral(sin(x))",
                           "at(x^3/3,x=0,x=1)", "lim(x,0,sin(x)/x)", "limabove(x,0,1/x)"})
    add(text);
  entries.push_back({"sum over k=1..n", Node('s', {"k", "1", "n"})});
  entries.push_back({"product over k=1..n", Node('x', {"f(k)", "k", "1", "n"})});
  // With one child the derivative is an operator, applied to y by NewCall. The two-child forms
  // below stand alone and take the variable first, so dy/dx is {"x", "y"}.
  entries.push_back({"d/dx", NewCall(Node('p', {"x"}, kDerivD, true), test::Parse("y"))});
  entries.push_back({"partial/partial x", NewCall(Node('p', {"x"}, kDerivPartial, true), test::Parse("y"))});
  entries.push_back({"dy/dx", Node('p', {"x", "y"}, kDerivDOverDx, true)});
  entries.push_back({"partial y/partial x", Node('p', {"x", "y"}, kDerivPOverPx, true)});
  entries.push_back({"not equal", NewBinary('\\', test::Parse("x"), test::Parse("y"))});
  entries.push_back({"cross product", NewBinary('c', test::Parse("u"), test::Parse("v"))});
  entries.push_back({"dot product", NewBinary('d', test::Parse("u"), test::Parse("v"))});
  entries.push_back({"number with exponent", NumberWithExponent()});
  entries.push_back({"wildcard", Wildcard()});
  entries.push_back({"collapsed sum", CollapsedSum()});
  return entries;
}


// Keeps a reference to the settings, which must therefore outlive the picture. The layout pass has
// to be in place before RowHeights sizes anything. The total starts with one gap above the first
// row, so rows of 24 and 30 give 10 + 24 + 30 = 64.
GalleryPicture::GalleryPicture(std::vector<GalleryEntry> entries, const NotebookSettings& settings, oMeasurePort& measure)
    : entries_(std::move(entries)), settings_(settings) {
  LayoutPass pass(measure, &settings_);
  heights_ = RowHeights(entries_, rows_);
  height_ = kRowGap;
  for (int h : heights_) height_ += h;
}

// The rows hold everything to dispose of: their first cells are the expressions in entries_, so
// disposing of those as well would free them twice.
GalleryPicture::~GalleryPicture() {
  for (const auto& row : rows_)
    for (ObjHandle expr : row) DisposeObj(expr);
}

std::string GalleryPicture::dump() const {
  std::string text;
  for (size_t i = 0; i < entries_.size(); ++i) text += "== " + entries_[i].label + "\n" + BoxTreeText(rows_[i][0]);
  return text;
}

// Nothing is sized again here; the boxes and row heights found by the constructor are used as they
// are.
void GalleryPicture::draw(oGr& port) {
  LayoutPass pass(port, &settings_);
  const int label = LabelFont();
  int y = kRowGap;
  for (size_t i = 0; i < entries_.size(); ++i) {
    port.drawDeluxeString(entries_[i].label.c_str(), label, 10, y + 12, kGrey, kCopyMode);
    for (int level = 0; level < 3; ++level) {
      ObjHandle expr = rows_[i][static_cast<size_t>(level)];
      // A copy, since the shift below changes the box in the record and the old position is needed
      // to undo it.
      const Zone box = Hdr(expr).box;
      // Across, the shift puts the box 6 past the column's edge wherever it was: a left of 2 in
      // the first column moves by 194 to 196. Down, y is simply added to the present top.
      OffsetObjBox(expr, kColumnX[level] - box.left + 6, y);
      DrawAtOrigin(expr);
      // Back to the column's left, so that the rows can be drawn again on another port.
      const Zone moved = Hdr(expr).box;
      // Without this the vertical shifts would add up, and the second pass of WriteEpsFile would
      // draw each row lower than the first.
      OffsetObjBox(expr, box.left - moved.left, box.top - moved.top);
    }
    y += heights_[i];
  }
}

}  // namespace zv
