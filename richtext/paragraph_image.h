// The paragraph image cache: each paragraph keeps an offscreen image of its last drawing, so that
// redrawing an unchanged paragraph copies pixels instead of drawing its text again. The image is
// made on the paragraph's first draw into a screen port, kept relative to the paragraph's
// top-left (it stays valid when the paragraph only moves) and destroyed when the paragraph is
// unmarked, so every change that lays the paragraph out again redraws it.
//
// The paragraph is drawn into a canvas wider than its zone by a quarter of its largest em on
// either side, where the ink of slanted letters and bearings that overhang the zone lands. Only
// the zone is kept and copied (what lies beside it belongs to the neighbours); when the canvas
// showed ink beside a side, each copy draws the items near that side (and the ruler band) again
// directly, which sets the same pixels inside the zone and puts the overhang beside it.
//
// Drawing goes direct (no image) when a paragraph is drawn inside another's image, when the
// layout context has caching switched off, when the port is not a screen or screen-depth
// offscreen port (printers, recorded pictures and PostScript stay vector), and when the image
// would be too large: an image holds at most `maxImagePixels` pixels and all images together at
// most `maxTotalPixels` (4 bytes each; the limits of ParagraphImages()).
#pragma once

#include <cstdint>
#include <memory>

#include "base/zone.h"
#include "ports/colours.h"

namespace zv {

class BitmapPort;
class oGr;
class eParagraph;

// The state all paragraph images share: their limits and the pixels they hold now.
struct ParagraphImageBudget {
  int64_t maxImagePixels = int64_t{4} << 20;   // 16 MiB
  int64_t maxTotalPixels = int64_t{16} << 20;  // 64 MiB
  int32_t maxSide = 16384;
  int64_t pixelsHeld = 0;
  int64_t imagesMade = 0;  // images drawn since start (for the tests)
};
ParagraphImageBudget& ParagraphImages();

// One paragraph's image and what it was drawn for. The paragraph is drawn into a canvas wider
// than its zone by `pad` on either side; the image keeps the zone's part of it.
class ParagraphImage {
 public:
  ParagraphImage(std::unique_ptr<BitmapPort> canvas, std::unique_ptr<BitmapPort> image,
                 int32_t pad);
  ~ParagraphImage();
  ParagraphImage(const ParagraphImage&) = delete;
  ParagraphImage& operator=(const ParagraphImage&) = delete;

  // Whether the image shows the paragraph as it would be drawn into port now.
  bool matches(const oGr& port) const;
  // The port the paragraph is drawn into (the canvas, until finishDrawing).
  BitmapPort& canvas() { return *canvas_; }
  // Notes the ink the canvas holds beside the zone, keeps the zone's part and drops the canvas.
  void finishDrawing();
  // Copies the image to the port with the paragraph's top-left at (left, top).
  void copyTo(oGr& port, int32_t left, int32_t top);
  int32_t pad() const { return pad_; }

  bool complete = false;  // the drawing into it ran to its end
  bool leftInk = false;   // ink overhangs the zone's left side
  bool rightInk = false;  // and its right side

 private:
  std::unique_ptr<BitmapPort> canvas_;
  std::unique_ptr<BitmapPort> image_;
  int32_t pad_;
  RGBColour foreground_;
  RGBColour background_;
  int32_t textScale_;
};

// The paragraph's bracket of eExpr::beginDraw and eExpr::endDraw (the current zone of the layout
// context is its zone): false when its image was copied to the port; true when it must draw,
// directly or into a new image that EndParagraphDraw copies to the port.
bool BeginParagraphDraw(eParagraph& paragraph);
void EndParagraphDraw(eParagraph& paragraph);

}  // namespace zv
