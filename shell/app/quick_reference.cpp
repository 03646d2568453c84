/*
 * Prints the palette legends, one legend page to a sheet. The command shows a note, then the print
 * dialog, and PrintPages then calls back for each sheet by number. The count and the drawing both
 * take their pages from the same flattened list, so sheet numbers and pages agree. Pictures go
 * through an off-screen bitmap at screen size that is stretched onto the paper, while texts are
 * drawn straight into the printing port.
 */
#include "shell/app/quick_reference.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/port.h"
#include "resources/palette_legends.h"
#include "shell/app/tip_dialogs.h"
#include "shell/print/print_setup.h"
#include "shell/print/printing.h"
#include "view/palette/legend_pictures.h"
#include "view/palette/palette_drawing.h"

namespace zv {
namespace {

// Added to a legend text's id to find its words: id 12 is looked up as 100012.
constexpr int kLegendTextBase = 100000;
constexpr int kScreenDpi = 96;
constexpr const char* kDocumentName = "QuickRef";

// A legend page's dialog units are two screen pixels either way.
constexpr int Px(int units) { return units * 2; }

// The list holds pointers into the legends, not copies, so the legends must outlive it.
std::vector<const LegendPage*> Sheets() {
  std::vector<const LegendPage*> sheets;
  for (const PaletteLegend& legend : PaletteLegends())
    for (const LegendPage& page : legend.pages) sheets.push_back(&page);
  return sheets;
}

// Prints sheet n (from 1): the page's pictures drawn as on the screen and enlarged to the
// printer's resolution (or less, so that the page fits the paper), its texts as text.
void PrintSheet(oGr& port, int n) {
  const std::vector<const LegendPage*> sheets = Sheets();
  if (n < 1 || n > static_cast<int>(sheets.size())) return;
  const LegendPage& page = *sheets[static_cast<size_t>(n - 1)];
  const Zone size{0, 0, Px(page.width), Px(page.height), 0, 0};
  const Zone paper = port.bounds;
  // A text scale of 100 gives 600 dpi, hence a scale of 6.25; below 16 the resolution stays at 96.
  const int resolution = std::max(port.textScale * 6, kScreenDpi);  // text scale 16 is 96 dpi
  double scale = static_cast<double>(resolution) / kScreenDpi;
  // The smallest ratio wins, which keeps the page's proportions: at 6.25, a page 800 pixels wide
  // on paper 4000 dots wide is reduced to 5.
  scale = std::min({scale, static_cast<double>(paper.right - paper.left) / size.right,
                    static_cast<double>(paper.bottom - paper.top) / size.bottom});
  // Pictures and texts both go through this mapping, so they stay aligned on the paper.
  auto at = [&](int x, int y) {
    return ZonePoint{paper.left + static_cast<int>(x * scale),
                     paper.top + static_cast<int>(y * scale)};
  };

  const LegendLook look = InitLegendFonts();
  const std::unique_ptr<BitmapPort> pictures(NewBitmapPort(size, ScreenTextScale(), kScreenDepth));
  pictures->eraseZone(size);
  for (const LegendPicture& picture : page.pictures)
    DrawLegendPicture(*pictures, picture, {Px(picture.x), Px(picture.y)}, look);
  const ZonePoint end = at(size.right, size.bottom);
  port.restoreStretch(Zone{paper.left, paper.top, end.x, end.y, 0, 0}, *pictures);

  const int font = PaletteFont("Helvetica", 9, false, false);
  for (const LegendText& text : page.texts) {
    std::string words = AppText(kLegendTextBase + text.id);
    const ZonePoint from = at(Px(text.x), Px(text.y));
    const ZonePoint to = at(Px(text.x + text.width), Px(text.y + text.height));
    DrawTextInZone(port, words.data(), font, Zone{from.x, from.y, to.x, to.y, 0, 0});
  }
}

}  // namespace

int QuickReferenceSheetCount() { return static_cast<int>(Sheets().size()); }

void PrintKeyReference() {
  if (!RunPrintDialog()) return;
  PrintPages(QuickReferenceSheetCount(), PrintSheet, kDocumentName);
}

void PrintQuickReferenceCommand(int) {
  if (RunTipDialog(kQuickReferenceDialog) == 0) return;
  PrintKeyReference();
}

}  // namespace zv
