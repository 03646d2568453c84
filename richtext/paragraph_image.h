// The paragraph image cache: each paragraph keeps an offscreen image of its last drawing, so that
// redrawing an unchanged paragraph copies pixels instead of drawing its text again. The image is
// made on the paragraph's first draw into a screen port and holds the part of the paragraph
// within the port's bounds (a long paragraph in a window: what the window can show); it is kept
// relative to the paragraph's top-left, so it stays valid while the paragraph only moves and that
// part stays inside it (else it is made again), and it is destroyed when the paragraph is
// unmarked, so every change that lays the paragraph out again redraws it.
//
// The image holds the paragraph's zone only (what lies beside it belongs to the neighbours). Ink
// of slanted letters and bearings, and the ruler band's lines, may reach beyond its sides by up
// to a quarter of the paragraph's largest em: when the image is made, the items near each side
// are drawn into a strip across that side, and when the strip shows ink beyond it, each copy
// draws those items (and the ruler band) again directly, which sets the same pixels inside the
// zone and puts the overhang beside it.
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
  int64_t maxImagePixels = int64_t{8} << 20;   // 32 MiB: some 5,000 words of text
  int64_t maxTotalPixels = int64_t{16} << 20;  // 64 MiB
  int32_t maxSide = 16384;
  int64_t pixelsHeld = 0;
  int64_t imagesMade = 0;  // images drawn since start (for the tests)
};
ParagraphImageBudget& ParagraphImages();

// One paragraph's image and what it was drawn for.
class ParagraphImage {
 public:
  // The image's top-left lies at offset from the paragraph's.
  ParagraphImage(std::unique_ptr<BitmapPort> image, ZonePoint offset);
  ~ParagraphImage();
  ParagraphImage(const ParagraphImage&) = delete;
  ParagraphImage& operator=(const ParagraphImage&) = delete;

  // Whether the image shows the paragraph at zone (port coordinates) as it would be drawn into
  // port now, as far as the port's bounds take it.
  bool matches(const oGr& port, const Zone& zone) const;
  BitmapPort& image() { return *image_; }
  // Copies the image to the port over the paragraph at zone.
  void copyTo(oGr& port, const Zone& zone);

  bool complete = false;  // the drawing into it ran to its end
  int32_t pad = 0;        // how far ink may reach beyond the zone's sides
  bool leftInk = false;   // ink overhangs the zone's left side
  bool rightInk = false;  // and its right side

 private:
  std::unique_ptr<BitmapPort> image_;
  ZonePoint offset_;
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
