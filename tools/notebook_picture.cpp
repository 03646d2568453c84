// Draws a sample notebook through an offscreen port into a PNG: a declaration sentence with its
// pop-ups, assumptions, conclusions, a case theory, a folded row with its dots, a conclusion
// that failed to recompute, and a selected term highlighted over them. With --table: an
// equation with the expanded table of its values under it, one cell open in the cell editor.
//
//   zv_notebook_picture [--table] out.png
//   (QT_QPA_PLATFORM=offscreen runs it headless)

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "tools/bitmap_png.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/relayout.h"
#include "view/layout/sentence.h"
#include "view/select/highlight.h"

namespace {

using zv::ObjHandle;
using zv::Zone;

constexpr int kWidth = 560;
constexpr int kHeight = 240;
constexpr int kTableWidth = 700;
constexpr int kTableHeight = 400;
// Used both across and down, so the notebook's box starts at (12, 12) in the port.
constexpr int kMargin = 12;

// The menu texts of the two pop-ups a declaration shows.
void DeclarationChoiceText(const zv::PopupChoice& choice, char* buffer, int size) {
  // Indexed directly by the choice's value, so 2 gives "variable". Entry 0 is a filler, since the
  // test below admits only 1 to 5; a kind added here needs that upper bound raised too.
  static const char* const kKinds[] = {"?",      "constant",          "variable",
                                       "matrix", "D-linear operator", "function"};
  const char* text = "defined by user";
  if (choice.menu == zv::kClassMenu && choice.value >= 1 && choice.value <= 5)
    text = kKinds[choice.value];
  std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
}

// Every statement is built as an assumption and then given its type, so a 'C' made here has an
// assumption's structure and main can have it freed by DisposeProp. Text that does not parse
// throws ParseError, which main catches.
ObjHandle Statement(const char* text, int level, zv::ObjType type = 'A') {
  ObjHandle prop = zv::NewAssumption(zv::test::Parse(text));
  zv::Hdr(prop).type = type;
  zv::Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
  return prop;
}

// The level is read before the insertion and written back after it, so the caller's choice holds
// whatever InsertChild sets.
void Append(ObjHandle container, ObjHandle prop) {
  const uint8_t level = zv::Hdr(prop).outlineLevel;
  zv::InsertChild(container, zv::ChildCount(container), prop);
  zv::Hdr(prop).outlineLevel = level;
}

// Draw relies on this order: the declaration comes first and the equation holding 2x right after
// it. The caller owns the tree returned and disposes of it.
ObjHandle SampleNotebook() {
  ObjHandle root = zv::NewMainTheory(nullptr);
  ObjHandle decl = zv::NewDeclaration(zv::NewName("x"), zv::kKindVariable);
  // DeclarationChoiceText names a kind only for this menu; with another the pop-up would read
  // "defined by user".
  zv::Decl(decl).kind.menu = zv::kClassMenu;
  Append(root, decl);
  Append(root, Statement("y=x^2+2*x+1", 0));
  Append(root, Statement("y=(x+1)^2", 1, 'C'));
  ObjHandle theory = zv::NewCaseTheory();
  Append(theory, Statement("x>0", 0));
  Append(theory, Statement("y>1", 0, 'C'));
  Append(root, theory);
  // The collapsed row is at level 0 and the three rows appended after it at level 1, which makes
  // them the rows folded under it.
  ObjHandle folded = Statement("a+b=c", 0);
  zv::Hdr(folded).flags |= zv::kObjCollapsed;
  Append(root, folded);
  for (const char* hidden : {"a=1", "b=2", "c=3"}) Append(root, Statement(hidden, 1));
  ObjHandle failed = Statement("z=sqrt(y)", 0, 'C');
  // No computation runs in this tool, so the failure is put straight into the conclusion's error
  // word.
  zv::Slot(failed, zv::kStatementErrorWord).int32 = 755;
  Append(root, failed);
  return root;
}

ObjHandle TableNotebook() {
  ObjHandle root = zv::NewMainTheory(nullptr);
  ObjHandle decl = zv::NewDeclaration(zv::NewName("x"), zv::kKindVariable);
  zv::Decl(decl).kind.menu = zv::kClassMenu;
  Append(root, decl);
  Append(root, Statement("y=sin(x)", 0));
  // The samples must match the start, step and count given to NewRealTable: x = 0, 0.25, up to 2
  // for k = 8.
  double values[9];
  for (int k = 0; k < 9; ++k) values[k] = std::sin(0.25 * k);
  ObjHandle table = zv::NewRealTable(0, 0.25, 9, values);
  zv::SetChild(table, 0, zv::test::Parse("y(x)"));
  zv::TableOf(table).flags |= zv::kTableExpanded | zv::kTableWorking;
  // Cell 4 is the one at x = 1. Its value, sin(1) or about 0.84, is formatted below as the text of
  // the open cell, so this index and values[4] must change together.
  zv::TableOf(table).editIndex = 4;
  char edited[zv::kNumberBufferSize];
  zv::FormatReal(values[4], edited, true, 0);
  zv::SetTextPayload(zv::ChildAt(table, 1), edited);
  zv::Hdr(table).outlineLevel = 1;
  Append(root, table);
  return root;
}

// The rectangle of the selected term, exclusive-or painted as a view's overlay is.
void PaintSelectedTerm(zv::BitmapPort& port, ObjHandle term) {
  zv::HiliteRect rect;
  if (!zv::HiliteSelEntry({term, zv::kRangeWhole}, rect)) return;
  const Zone& z = rect.zone;
  // The corners go round the rectangle in order; swapping two neighbours would make the outline
  // cross itself.
  const zv::ZonePoint corners[4] = {
      {z.left, z.top}, {z.right, z.top}, {z.right, z.bottom}, {z.left, z.bottom}};
  // Exclusive-or with white turns a channel value v into 255 - v, so black text on white shows as
  // white on black.
  const zv::RGBColour white{255, 255, 255, 255};
  port.paintPolygon(4, corners, &white, zv::kXorMode, 0);
}

int Draw(const char* path, bool tableNotebook) {
  static zv::NotebookSettings settings;
  zv::DefaultNotebookSettings(settings);
  settings.showIcons = 3;
  std::unique_ptr<zv::BitmapPort> port(
      zv::NewBitmapPort(Zone{0, 0, tableNotebook ? kTableWidth : kWidth,
                             tableNotebook ? kTableHeight : kHeight, 0, 0},
                        zv::ScreenTextScale(), zv::kRgbDepth));
  // ParseError can leave from here, before anything is drawn or written.
  ObjHandle root = tableNotebook ? TableNotebook() : SampleNotebook();
  {
    // The block ends the layout pass before the tree it worked on is disposed of.
    zv::LayoutPass pass(*port, &settings);
    port->eraseZone(port->bounds);
    // Boxes are sized first, then moved by the margin, then drawn where they lie; the highlight
    // comes last because it inverts pixels already painted.
    zv::SizeAtLevel(root, zv::kNormalLevel);
    zv::OffsetObjBox(root, kMargin, kMargin);
    zv::DrawAtOrigin(root);
    // FirstProp + 1 steps over the declaration, and child 0 of a statement is its expression. In
    // y=x^2+2*x+1, child 1 is the right side and child 1 of that is 2x.
    ObjHandle equation = zv::ChildAt(zv::ChildAt(root, zv::FirstProp(root) + 1), 0);
    if (!tableNotebook) PaintSelectedTerm(*port, zv::ChildAt(zv::ChildAt(equation, 1), 1));  // 2x
  }
  zv::DisposeObj(root);
  // The picture is in the port's pixels by now, so the tree is no longer needed.
  const bool written = zv::WriteBitmapPng(*port, path);
  if (!written) std::fprintf(stderr, "zv_notebook_picture: could not write %s\n", path);
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool tableNotebook = argc == 3 && std::strcmp(argv[1], "--table") == 0;
  if (argc != 2 && !tableNotebook) {
    std::fprintf(stderr, "usage: zv_notebook_picture [--table] OUT.png\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  zv::InitErrors(false);
  zv::InitStringCache();
  zv::InitDisplayColors();
  zv::InstallNotebookViewServices();
  zv::SetPopupTextSource(DeclarationChoiceText);
  // Conclusions are freed like assumptions when the engine has not registered them.
  if (zv::DisposeOps().Find('C') == nullptr) zv::DisposeOps().Register('C', zv::DisposeProp);
  // Stays 1 when parsing throws, so the shutdown calls below still run and the program reports
  // failure.
  int status = 1;
  try {
    status = Draw(path, tableNotebook);
  } catch (const zv::test::ParseError& error) {
    std::fprintf(stderr, "zv_notebook_picture: %s\n", error.what());
  }
  zv::test::ResetTestNames();
  zv::InstallViewServices(nullptr);
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  zv::FreeStringCache();
  zv::TermErrors();
  if (status == 0) std::printf("%s\n", path);
  return status;
}
