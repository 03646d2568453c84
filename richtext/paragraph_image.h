// The paragraph image cache: each paragraph keeps an offscreen image of its last drawing, so that
// redrawing an unchanged paragraph copies pixels instead of drawing its text again. The image is
// made on the paragraph's first draw into a screen port, kept relative to the paragraph's
// top-left (it stays valid when the paragraph only moves) and destroyed when the paragraph is
// unmarked, so every change that lays the paragraph out again redraws it.
//
// The image is wider than the zone by a quarter of the paragraph's largest em on either side, so
// that it shows the ink of slanted letters and bearings that overhang the zone. Only the zone is
// copied (what lies beside it belongs to the neighbours); when the image found such ink, the
// items near that side are drawn again directly, clipped to the strip beside the zone.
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

// One paragraph's image and what it was drawn for.
class ParagraphImage {
 public:
  // The image covers the paragraph's zone widened by pad on either side.
  ParagraphImage(std::unique_ptr<BitmapPort> image, int32_t pad);
  ~ParagraphImage();
  ParagraphImage(const ParagraphImage&) = delete;
  ParagraphImage& operator=(const ParagraphImage&) = delete;

  // Whether the image shows the paragraph as it would be drawn into port now.
  bool matches(const oGr& port) const;
  BitmapPort& image() { return *image_; }
  // Moves the image to the paragraph's top-left at (left, top).
  void placeAt(int32_t left, int32_t top);
  int32_t pad() const { return pad_; }

  bool complete = false;  // the drawing into it ran to its end
  bool leftInk = false;   // ink overhangs the zone's left side
  bool rightInk = false;  // and its right side

 private:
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
