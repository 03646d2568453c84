// Draws a sample of styled rich text (faces, sizes along the ladder, colours, Symbol-font glyphs,
// the h-bar and a selection highlight) through an offscreen port into a PNG.
//
//   zv_richtext_picture out.png     (QT_QPA_PLATFORM=offscreen runs it headless)

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "richtext/builders.h"
#include "richtext/chars.h"
#include "richtext/layout.h"
#include "richtext/rows.h"
#include "richtext/style_table.h"
#include "tools/bitmap_png.h"

namespace {

using namespace zv;

constexpr int kWidth = 400;
constexpr int kHeight = 140;
constexpr uint8_t kRed = 0xE0;
constexpr uint8_t kBlue = 0x03;
constexpr uint8_t kGreen = 0x10;

// Two texts are special to Line: " " becomes a space and "h-bar" a special character; other texts
// become words. The style is borrowed and must outlive the call to Line.
struct Piece {
  std::string_view text;
  const TextStyle* style;
  uint8_t colour;
};

// Starts from the style that changes nothing and lets the function set just what differs, so bold
// carries bold = 1 and no other change. The parameter is a plain function pointer, so a lambda
// passed here can't capture.
TextStyle With(void (*change)(TextStyle&)) {
  TextStyle s = NoChangeStyle();
  change(s);
  return s;
}

// Builds a row through the shared expression builder: an empty row is set as its current row, each
// piece is appended there, and the finished row is taken out. Calls therefore can't be nested. The
// caller owns the row and ends it with DestroyNode.
eRow* Line(const std::vector<Piece>& pieces) {
  ExprBuilder().row = NewEmptyRow();
  for (const Piece& p : pieces) {
    // Only a text that is exactly one blank counts as a space; blanks inside a longer text stay
    // part of its word.
    if (p.text == " ") {
      ExprAppendSpace();
    } else if (p.text == "h-bar") {
      ExprAppendObject(NewSpecialChar('h', p.style, p.colour));
    } else {
      ExprAppendObject(NewWord(p.text, 0, p.style, p.colour));
    }
  }
  auto* row = static_cast<eRow*>(ExprBuilder().row);
  // The row now belongs to the caller, so the builder must not go on pointing at it.
  ExprBuilder().row = nullptr;
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zv_richtext_picture out.png\n");
    return 2;
  }
  InitDisplayColors();
  const TextStyle bold = With([](TextStyle& s) { s.bold = 1; });
  const TextStyle italic = With([](TextStyle& s) { s.setItalicCode(1); });
  const TextStyle underline = With([](TextStyle& s) { s.underline = 1; });
  const TextStyle larger = With([](TextStyle& s) { s.size = -998; });
  const TextStyle smaller = With([](TextStyle& s) { s.size = -1002; });
  const TextStyle heading = With([](TextStyle& s) {
    s.size = -997;
    s.bold = 1;
  });
  // Copied whole from the style table, unlike the other styles here, which are changes laid over
  // NoChangeStyle.
  const TextStyle symbol = StyleRecord(kSymbolTextStyle);
  const TextStyle sans = With([](TextStyle& s) { s.setName("Helvetica"); });
  const TextStyle mono = With([](TextStyle& s) { s.setName("Courier"); });

  // Holds the rows until the loop near the end destroys them. The order matters: rows are drawn
  // downwards in it, and the highlight is worked out for lines[1].
  std::vector<eRow*> lines;
  lines.push_back(Line({{"Comments", &heading, 0},
                        {" ", nullptr, 0},
                        {"in", &heading, 0},
                        {" ", nullptr, 0},
                        {"rich", &heading, kBlue},
                        {" ", nullptr, 0},
                        {"text", &heading, kBlue}}));
  // Counted from 0, "bold" is piece 4 and "italic" piece 7, the two bounds given to EditRange
  // below. Adding or removing a piece before them moves the highlight.
  lines.push_back(Line({{"Words", nullptr, 0},
                        {" ", nullptr, 0},
                        {"in", nullptr, 0},
                        {" ", nullptr, 0},
                        {"bold", &bold, 0},
                        {",", nullptr, 0},
                        {" ", nullptr, 0},
                        {"italic", &italic, 0},
                        {",", nullptr, 0},
                        {" ", nullptr, 0},
                        {"underlined", &underline, 0},
                        {",", nullptr, 0},
                        {" ", nullptr, 0},
                        {"red", nullptr, kRed},
                        {" ", nullptr, 0},
                        {"and", nullptr, 0},
                        {" ", nullptr, 0},
                        {"green", nullptr, kGreen},
                        {".", nullptr, 0}}));
  lines.push_back(Line({{"Sizes", nullptr, 0},
                        {" ", nullptr, 0},
                        {"step", &smaller, 0},
                        {" ", nullptr, 0},
                        {"down", &smaller, 0},
                        {" ", nullptr, 0},
                        {"and", nullptr, 0},
                        {" ", nullptr, 0},
                        {"up", &larger, 0},
                        {" ", nullptr, 0},
                        {"the", &larger, 0},
                        {" ", nullptr, 0},
                        {"ladder", &larger, 0},
                        {";", nullptr, 0},
                        {" ", nullptr, 0},
                        {"faces", &sans, 0},
                        {" ", nullptr, 0},
                        {"change", &mono, 0},
                        {".", nullptr, 0}}));
  // Letters in the Symbol style show as Greek, so a and b are alpha and beta, and the p straight
  // after "h/2" makes it read h over 2 pi. A hexadecimal escape takes in every hex digit that
  // follows, so a letter from a to f must not be written directly after one.
  lines.push_back(Line({{"Symbols:", nullptr, 0},    {" ", nullptr, 0},        {"a", &symbol, 0},
                        {" \xB9 ", &symbol, 0},      {"b", &symbol, 0},        {",", nullptr, 0},
                        {" ", nullptr, 0},           {"\xA5", &symbol, kBlue}, {",", nullptr, 0},
                        {" ", nullptr, 0},           {"\xF2", &symbol, 0},     {" ", nullptr, 0},
                        {"\xAD\xAF", &symbol, kRed}, {",", nullptr, 0},        {" ", nullptr, 0},
                        {"h-bar", nullptr, 0},       {" ", nullptr, 0},        {"=", nullptr, 0},
                        {" ", nullptr, 0},           {"h/2", nullptr, 0},      {"p", &symbol, 0}}));

  std::unique_ptr<BitmapPort> port(
      NewBitmapPort(Zone{0, 0, kWidth, kHeight, 0, 0}, ScreenTextScale(), kRgbDepth));
  // Clears the ground before any row is drawn on it.
  port->eraseZone(port->bounds);
  int32_t y = 10;
  for (eRow* line : lines) {
    // Sizing comes before drawing and before height() is read for the next row's place. With a
    // first row 20 high, the second starts at 10 + 20 + 12 = 42.
    SizeEObject(*line, *port);
    DrawEObjectInPort(*line, *port, false, false, false, 12, y);
    y += line->height() + 12;
  }
  // A selection over two words of the second line, as the editor draws it.
  eRow* second = lines[1];
  // Repeats the position the loop gave the second row: 12 across, and the first row's height plus
  // 12 below the starting 10. A change to the loop's start or gap must be made here too.
  Zone area{12, 10 + lines[0]->height() + 12, 0, 0, 0, 0};
  area.right = area.left + second->width();
  area.bottom = area.top + second->height();
  // The area goes in as the box of the whole row and comes back as the part to highlight.
  second->getHiliteArea(EditRange{second, 4, 7}, area);
  // Inverting works on pixels already there, so it has to follow the drawing.
  port->invertZone(area);
  // The rows can go before the file is written, because the port keeps the pixels; second must not
  // be used after this.
  for (eRow* line : lines) DestroyNode(line);
  if (!WriteBitmapPng(*port, argv[1])) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
