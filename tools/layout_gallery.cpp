// Lays out expressions given in the tests' linear text and draws them, at the three size levels,
// into a PNG through an offscreen port (with --eps into an Encapsulated PostScript file through the
// PostScript port); without expressions, a gallery of every operator type. With --dump, the box
// tree of each expression (at the normal level) is printed as text.
//
//   zv_layout_gallery out.png [--dump] [--eps] [EXPRESSION...]
//   (QT_QPA_PLATFORM=offscreen runs it headless)

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/notebook_settings.h"
#include "exprtext/expr_text.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "tools/bitmap_png.h"
#include "tools/eps_output.h"
#include "tools/gallery_drawing.h"
#include "view/layout/layout_services.h"

namespace {

int DrawGallery(std::vector<zv::GalleryEntry> entries, const zv::NotebookSettings& settings, const char* path,
                bool dump, bool eps) {
  // Measure on a small port of the screen's scale, then draw on one of the full height.
  std::unique_ptr<zv::BitmapPort> measure(
      zv::NewBitmapPort(zv::Zone{0, 0, 8, 8, 0, 0}, zv::ScreenTextScale(), zv::kRgbDepth));
  zv::GalleryPicture gallery(std::move(entries), settings, *measure);
  if (dump) std::printf("%s", gallery.dump().c_str());
  const zv::Zone zone{0, 0, zv::kGalleryWidth, gallery.height(), 0, 0};
  bool written = false;
  if (eps) {
    written = zv::WriteEpsFile(path, zone, zv::ScreenTextScale(), [&](zv::oGr& port) { gallery.draw(port); });
  } else {
    std::unique_ptr<zv::BitmapPort> port(zv::NewBitmapPort(zone, zv::ScreenTextScale(), zv::kRgbDepth));
    gallery.draw(*port);
    written = zv::WriteBitmapPng(*port, path);
  }
  if (!written) std::fprintf(stderr, "zv_layout_gallery: could not write %s\n", path);
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zv_layout_gallery OUT.png [--dump] [--eps] [EXPRESSION...]\n");
    return 2;
  }
  const char* path = argv[1];
  bool dump = false;
  bool eps = false;
  std::vector<std::string> texts;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dump") == 0)
      dump = true;
    else if (std::strcmp(argv[i], "--eps") == 0)
      eps = true;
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
    std::vector<zv::GalleryEntry> entries;
    if (texts.empty()) {
      entries = zv::DefaultGalleryEntries();
    } else {
      for (const std::string& text : texts) entries.push_back({text, zv::test::Parse(text)});
    }
    status = DrawGallery(std::move(entries), settings, path, dump, eps);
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
