// Draws the drawing ports' test sheet (tools/test_sheet_drawing.h) into an offscreen image and
// writes it as PNG, or with --eps through the PostScript port as an Encapsulated PostScript file.
//
//   zv_test_sheet [out.png]          (default test_sheet.png)
//   zv_test_sheet --eps out.eps
//   (QT_QPA_PLATFORM=offscreen runs it headless)

#include <cstdio>
#include <cstring>
#include <memory>

#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "tools/bitmap_png.h"
#include "tools/eps_output.h"
#include "tools/test_sheet_drawing.h"

int main(int argc, char** argv) {
  const bool eps = argc > 2 && std::strcmp(argv[1], "--eps") == 0;
  const char* path = eps ? argv[2] : argc > 1 ? argv[1] : "test_sheet.png";
  zv::InitDisplayColors();
  const zv::Zone sheet{0, 0, zv::kTestSheetWidth, zv::kTestSheetHeight, 0, 0};
  bool written = false;
  if (eps) {
    written = zv::WriteEpsFile(path, sheet, zv::ScreenTextScale(), [](zv::oGr& port) { zv::DrawTestSheet(port); });
  } else {
    std::unique_ptr<zv::BitmapPort> port(zv::NewBitmapPort(sheet, zv::ScreenTextScale(), zv::kRgbDepth));
    zv::DrawTestSheet(*port);
    written = zv::WriteBitmapPng(*port, path);
  }
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  if (!written) {
    std::fprintf(stderr, "could not write %s\n", path);
    return 1;
  }
  std::printf("%s\n", path);
  return 0;
}
