#include "richtext/paragraph_image.h"

#include <algorithm>

#include "base/errors.h"
#include "ports/bitmap_port.h"
#include "ports/dc_port.h"
#include "ports/port_dc.h"
#include "ports/print_ports.h"
#include "ports/zone_utils.h"
#include "richtext/layout.h"
#include "richtext/paragraph.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;

namespace {

int64_t PixelsOf(const BitmapPort& image) { return int64_t{image.width} * image.height; }

// Screens and screen-depth offscreen images: what an image of the screen's depth copies into
// exactly. Printers, recorded pictures and PostScript get the paragraph's drawing itself.
bool CachesInto(const oGr& port) {
  const auto* device = dynamic_cast<const DcPort*>(&port);
  if (device == nullptr || dynamic_cast<const PrintPort*>(&port) != nullptr) return false;
  if (const auto* offscreen = dynamic_cast<const BitmapPort*>(&port))
    return offscreen->depth() == kScreenDepth && !offscreen->isEmpty();
  const int kind = port.kind();
  return kind == kWindowKind || kind == kScreenKind || kind == kCompatibleKind;
}

// Slanted letters and bearings reach at most a quarter of the largest em of the paragraph's
// items beyond its sides.
int32_t OverhangPad(const eParagraph& paragraph) {
  int32_t em = paragraph.emSize;
  for (int32_t i = 0; i < paragraph.childCount; ++i)
    if (const eExpr* c = paragraph.child(i)) em = std::max(em, c->emSize);
  return em / 4 + 1;
}

// A new image of the zone widened by pad on either side, within the budget; null when it would
// exceed it or none can be made.
std::unique_ptr<ParagraphImage> NewParagraphImage(const Zone& zone, int32_t pad, const oGr& port) {
  const ParagraphImageBudget& budget = ParagraphImages();
  const Zone padded{zone.left - pad, zone.top, zone.right + pad, zone.bottom, 0, 0};
  const int64_t width = padded.right - padded.left;
  const int64_t height = padded.bottom - padded.top;
  if (height <= 0 || width > budget.maxSide || height > budget.maxSide) return nullptr;
  if (width * height > budget.maxImagePixels ||
      budget.pixelsHeld + width * height > budget.maxTotalPixels)
    return nullptr;
  BitmapPort* made = nullptr;
  RunGuarded([&] { made = NewBitmapPort(padded, port.textScale, kScreenDepth); });
  if (made == nullptr) return nullptr;
  std::unique_ptr<BitmapPort> image(made);
  image->wholeScale = port.wholeScale;
  image->setColors(&port.foreground, &port.background);
  return std::make_unique<ParagraphImage>(std::move(image), pad);
}

// Whether any pixel of the image's columns [left, right) differs from its background.
bool HasInk(BitmapPort& image, int left, int right) {
  const win::COLORREF paper = GdiColour(image.background);
  PortDcRef dc(image);
  for (int x = std::max(left, 0); x < std::min(right, image.width); ++x)
    for (int y = 0; y < image.height; ++y)
      if (dc.dc().getPixel(x, y) != paper) return true;
  return false;
}

// Clips the port to the zone (right and bottom exclusive).
void ClipPortTo(oGr& port, const Zone& zone) {
  const Zone inclusive{zone.left, zone.top, zone.right - 1, zone.bottom - 1, 0, 0};
  port.clipToZone(&inclusive);
}

// The children near one side drawn directly, clipped to the strip beyond that side, so that
// their ink overhanging the paragraph's zone lands as drawing directly puts it. The strip takes
// in the zone's edge column, so that the children meet the clip (drawing them there again sets
// the pixels the image has there).
void DrawOverhang(eParagraph& paragraph, oGr& port, const Zone& paint, bool leftSide, int32_t pad) {
  const Zone& zone = Layout().current;
  const Zone strip = leftSide ? Zone{zone.left - pad, zone.top, zone.left + 1, zone.bottom, 0, 0}
                              : Zone{zone.right - 1, zone.top, zone.right + pad, zone.bottom, 0, 0};
  Zone visible;
  if (!SectZone(strip, paint, visible)) return;
  ClipPortTo(port, visible);
  const int32_t width = paragraph.zone.right - paragraph.zone.left;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
    eExpr* c = paragraph.child(i);
    if (c != nullptr && (leftSide ? c->zone.left < pad : c->zone.right > width - pad))
      DrawChild(*c);
  }
}

// The image copied over the paragraph's zone, then the ink its sides overhang.
void CopyParagraphImage(eParagraph& paragraph, oGr& port) {
  ParagraphImage& cache = *paragraph.imageCache;
  const Zone paint = port.clip;
  Zone inside;
  if (SectZone(Layout().current, paint, inside)) {
    ClipPortTo(port, inside);
    port.restorePix(cache.image().bounds.left, cache.image().bounds.top, cache.image());
  }
  if (cache.leftInk) DrawOverhang(paragraph, port, paint, true, cache.pad());
  if (cache.rightInk) DrawOverhang(paragraph, port, paint, false, cache.pad());
  ClipPortTo(port, paint);
}

}  // namespace

ParagraphImageBudget& ParagraphImages() {
  static ParagraphImageBudget budget;
  return budget;
}

ParagraphImage::ParagraphImage(std::unique_ptr<BitmapPort> image, int32_t pad)
    : image_(std::move(image)),
      pad_(pad),
      foreground_(image_->foreground),
      background_(image_->background),
      textScale_(image_->textScale) {
  ParagraphImages().pixelsHeld += PixelsOf(*image_);
}

ParagraphImage::~ParagraphImage() { ParagraphImages().pixelsHeld -= PixelsOf(*image_); }

bool ParagraphImage::matches(const oGr& port) const {
  return complete && port.textScale == textScale_ && port.foreground == foreground_ &&
         port.background == background_;
}

void ParagraphImage::placeAt(int32_t left, int32_t top) { image_->moveBounds(left - pad_, top); }

bool BeginParagraphDraw(eParagraph& paragraph) {
  LayoutContext& context = Layout();
  oGr& port = *context.draw;
  if (context.cacheOwner != nullptr || !context.imageCaching || !CachesInto(port)) return true;
  const Zone& zone = context.current;
  if (paragraph.imageCache != nullptr && paragraph.imageCache->matches(port)) {
    paragraph.imageCache->placeAt(zone.left, zone.top);
    CopyParagraphImage(paragraph, port);
    return false;
  }
  paragraph.imageCache.reset();
  paragraph.imageCache = NewParagraphImage(zone, OverhangPad(paragraph), port);
  if (paragraph.imageCache == nullptr) return true;
  BitmapPort& image = paragraph.imageCache->image();
  image.eraseZone(image.bounds);
  context.cacheOwner = &paragraph;
  context.cachedPort = &port;
  context.draw = &image;
  ++ParagraphImages().imagesMade;
  return true;
}

void EndParagraphDraw(eParagraph& paragraph) {
  LayoutContext& context = Layout();
  if (context.cacheOwner != &paragraph) return;
  oGr& port = *context.cachedPort;
  context.draw = &port;
  context.cacheOwner = nullptr;
  context.cachedPort = nullptr;
  ParagraphImage& cache = *paragraph.imageCache;
  BitmapPort& image = cache.image();
  cache.leftInk = HasInk(image, 0, cache.pad());
  cache.rightInk = HasInk(image, image.width - cache.pad(), image.width);
  CopyParagraphImage(paragraph, port);
  cache.complete = !context.drawCut;
}

eParagraph::~eParagraph() = default;

bool eParagraph::beginDraw() { return BeginParagraphDraw(*this); }

void eParagraph::endDraw() { EndParagraphDraw(*this); }

void eParagraph::unmark() {
  imageCache.reset();
  eSequence::unmark();
}

}  // namespace zv
