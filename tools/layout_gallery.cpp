// Lays out expressions given in the tests' linear text and draws them, at the three size levels,
// into a PNG through an offscreen port; without expressions, a gallery of every operator type.
// With --dump, the box tree of each expression (at the normal level) is printed as text.
//
//   zv_layout_gallery out.png [--dump] [EXPRESSION...]
//   (QT_QPA_PLATFORM=offscreen runs it headless)

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "tools/bitmap_png.h"
#include "view/layout/box_tree_text.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"

namespace {

using zv::ObjHandle;
using zv::Zone;

constexpr int kLabelWidth = 190;
constexpr int kColumnX[3] = {kLabelWidth, kLabelWidth + 260, kLabelWidth + 450};
constexpr int kWidth = kLabelWidth + 600;
constexpr int kRowGap = 10;
constexpr zv::RGBColour kGrey{110, 110, 110, 255};

struct Entry {
  std::string label;
  ObjHandle expr;
};

ObjHandle Node(zv::ObjType type, std::initializer_list<const char*> children, int32_t word = 0, bool hasWord = false) {
  const int count = static_cast<int>(children.size());
  ObjHandle node = zv::NewObj(type, (children.size() + (hasWord ? 1 : 0)) * sizeof(zv::ObjSlot));
  zv::Hdr(node).childCount = count;
  int i = 0;
  for (const char* child : children) zv::SetChild(node, i++, zv::test::Parse(child));
  if (hasWord) zv::Slot(node, count).int32 = word;
  return node;
}

ObjHandle NumberWithExponent() {
  ObjHandle n = zv::NewObj('n', zv::kObjTextSize);
  zv::SetTextPayload(n, "6.02\x90" "23");
  return n;
}

ObjHandle Wildcard() {
  ObjHandle w = zv::NewObj('`', 8);
  zv::WildcardPayload(w)[0] = 'a';
  return zv::NewSum(w, zv::test::Parse("1"));
}

ObjHandle CollapsedSum() {
  ObjHandle sum = zv::test::Parse("a+b+c+d+e");
  zv::Hdr(sum).flags |= zv::kObjCollapsed;
  zv::Hdr(sum).outlineLevel = 2;
  return sum;
}

std::vector<Entry> Gallery() {
  std::vector<Entry> entries;
  auto add = [&entries](const char* text) { entries.push_back({text, zv::test::Parse(text)}); };
  for (const char* text : {"a+b-c", "(a+b)*(c-(d+e))", "2*3*x", "a:b", "x<y", "x<=y", "x=y", "x>=y", "x>y",
                           "'name+?", "f(x,y)", "(x+1)/(x-1)", "1/2", "x^2+e^(-x^2)", "x_1+a_(i+1)", "sqrt(b^2-4a*c)",
                           "root(x+1,3)", "abs(x-y)", "n!", "adj(A)", "paren(x)", "[1,2,3]", "[a,b;c,d]",
                           "[1,0,0;0,1,0;0,0,1]", "cond([1,x>0;-1,x<=0])", "integral(x^2,0,1)", "integral(sin(x))",
                           "at(x^3/3,x=0,x=1)", "lim(x,0,sin(x)/x)", "limabove(x,0,1/x)"})
    add(text);
  entries.push_back({"sum over k=1..n", Node('s', {"k", "1", "n"})});
  entries.push_back({"product over k=1..n", Node('x', {"f(k)", "k", "1", "n"})});
  entries.push_back({"d/dx", zv::NewCall(Node('p', {"x"}, zv::kDerivD, true), zv::test::Parse("y"))});
  entries.push_back({"partial/partial x", zv::NewCall(Node('p', {"x"}, zv::kDerivPartial, true), zv::test::Parse("y"))});
  entries.push_back({"dy/dx", Node('p', {"x", "y"}, zv::kDerivDOverDx, true)});
  entries.push_back({"partial y/partial x", Node('p', {"x", "y"}, zv::kDerivPOverPx, true)});
  entries.push_back({"not equal", zv::NewBinary('\\', zv::test::Parse("x"), zv::test::Parse("y"))});
  entries.push_back({"cross product", zv::NewBinary('c', zv::test::Parse("u"), zv::test::Parse("v"))});
  entries.push_back({"dot product", zv::NewBinary('d', zv::test::Parse("u"), zv::test::Parse("v"))});
  entries.push_back({"number with exponent", NumberWithExponent()});
  entries.push_back({"wildcard", Wildcard()});
  entries.push_back({"collapsed sum", CollapsedSum()});
  return entries;
}

int LabelFont() {
  zv::FontDescription description;
  std::strcpy(description.face, "Helvetica");
  description.size = 9;
  return zv::FontNumberForSpec(description);
}

// Sizes every entry at the three levels (copies for the smaller two) and returns each row's
// height; the copies are kept in `copies`.
std::vector<int> RowHeights(const std::vector<Entry>& entries, std::vector<std::array<ObjHandle, 3>>& copies) {
  std::vector<int> heights;
  for (const Entry& entry : entries) {
    std::array<ObjHandle, 3> row = {entry.expr, zv::DupObj(entry.expr), zv::DupObj(entry.expr)};
    int height = 0;
    for (int level = 0; level < 3; ++level) {
      ObjHandle expr = row[static_cast<size_t>(level)];
      zv::SizeAtLevel(expr, level);
      height = std::max(height, zv::BoxHeight(expr));
    }
    copies.push_back(row);
    heights.push_back(height + kRowGap);
  }
  return heights;
}

int DrawGallery(const std::vector<Entry>& entries, const zv::NotebookSettings& settings, const char* path,
                bool dump) {
  // Measure first on a small port of the screen's scale, then draw on one of the full height.
  std::unique_ptr<zv::BitmapPort> measure(
      zv::NewBitmapPort(Zone{0, 0, 8, 8, 0, 0}, zv::ScreenTextScale(), zv::kRgbDepth));
  std::vector<std::array<ObjHandle, 3>> rows;
  std::vector<int> heights;
  {
    zv::LayoutPass pass(*measure, &settings);
    heights = RowHeights(entries, rows);
    if (dump)
      for (size_t i = 0; i < entries.size(); ++i)
        std::printf("== %s\n%s", entries[i].label.c_str(), zv::BoxTreeText(rows[i][0]).c_str());
  }
  int total = kRowGap;
  for (int h : heights) total += h;
  std::unique_ptr<zv::BitmapPort> port(
      zv::NewBitmapPort(Zone{0, 0, kWidth, total, 0, 0}, zv::ScreenTextScale(), zv::kRgbDepth));
  {
    zv::LayoutPass pass(*port, &settings);
    const int label = LabelFont();
    int y = kRowGap;
    for (size_t i = 0; i < entries.size(); ++i) {
      port->drawDeluxeString(entries[i].label.c_str(), label, 10, y + 12, kGrey, zv::kCopyMode);
      for (int level = 0; level < 3; ++level) {
        ObjHandle expr = rows[i][static_cast<size_t>(level)];
        const zv::Zone box = zv::Hdr(expr).box;
        zv::OffsetObjBox(expr, kColumnX[level] - box.left + 6, y);
        zv::DrawAtOrigin(expr);
      }
      y += heights[i];
    }
  }
  for (const auto& row : rows)
    for (ObjHandle expr : row) zv::DisposeObj(expr);
  const bool written = zv::WriteBitmapPng(*port, path);
  if (!written) std::fprintf(stderr, "zv_layout_gallery: could not write %s\n", path);
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zv_layout_gallery OUT.png [--dump] [EXPRESSION...]\n");
    return 2;
  }
  const char* path = argv[1];
  bool dump = false;
  std::vector<std::string> texts;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dump") == 0)
      dump = true;
    else
      texts.push_back(argv[i]);
  }
  zv::InitErrors(false);
  zv::InitDisplayColors();
  zv::InstallLayoutServices();
  static zv::NotebookSettings settings;
  zv::DefaultNotebookSettings(settings);
  settings.autoCollapse = 0;
  int status = 0;
  try {
    std::vector<Entry> entries;
    if (texts.empty()) {
      entries = Gallery();
    } else {
      for (const std::string& text : texts) entries.push_back({text, zv::test::Parse(text)});
    }
    status = DrawGallery(entries, settings, path, dump);
  } catch (const zv::test::ParseError& error) {
    std::fprintf(stderr, "zv_layout_gallery: %s\n", error.what());
    status = 1;
  }
  zv::test::ResetTestNames();
  zv::InstallViewServices(nullptr);
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  zv::TermErrors();
  if (status == 0) std::printf("%s\n", path);
  return status;
}
