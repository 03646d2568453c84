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

// A new offscreen port of the zone with the colours and scales of port; null when none can be
// made.
std::unique_ptr<BitmapPort> NewImageLike(const Zone& zone, const oGr& port) {
  BitmapPort* made = nullptr;
  RunGuarded([&] { made = NewBitmapPort(zone, port.textScale, kScreenDepth); });
  if (made == nullptr) return nullptr;
  made->wholeScale = port.wholeScale;
  made->setColors(&port.foreground, &port.background);
  if (!(port.background == kWhiteColour)) made->eraseZone(made->bounds);  // it starts white
  return std::unique_ptr<BitmapPort>(made);
}

// A new image of the part of the zone within the port's bounds (what the port can show), within
// the budget; null when that part is empty, would exceed the budget or cannot be made.
std::unique_ptr<ParagraphImage> NewParagraphImage(const Zone& zone, const oGr& port) {
  const ParagraphImageBudget& budget = ParagraphImages();
  Zone shown;
  if (!SectZone(zone, port.bounds, shown)) return nullptr;
  const int64_t width = shown.right - shown.left;
  const int64_t height = shown.bottom - shown.top;
  if (width > budget.maxSide || height > budget.maxSide) return nullptr;
  if (width * height > budget.maxImagePixels ||
      budget.pixelsHeld + width * height > budget.maxTotalPixels)
    return nullptr;
  std::unique_ptr<BitmapPort> image = NewImageLike(shown, port);
  if (image == nullptr) return nullptr;
  return std::make_unique<ParagraphImage>(std::move(image),
                                          ZonePoint{shown.left - zone.left, shown.top - zone.top});
}

// Whether any pixel of the port's columns [left, right) differs from its background.
bool HasInk(BitmapPort& port, int left, int right) {
  constexpr win::COLORREF kRgb = 0xFFFFFF;  // a colour's flags (palette-relative) aside
  const win::COLORREF paper = GdiColour(port.background) & kRgb;
  PortDcRef dc(port);
  for (int x = std::max(left, 0); x < std::min(right, port.width); ++x)
    for (int y = 0; y < port.height; ++y)
      if ((dc.dc().getPixel(x, y) & kRgb) != paper) return true;
  return false;
}

// The children within `near` of one side and the ruler band drawn again directly (the layout
// context's zone is the paragraph's): their ink beside the zone lands as drawing directly puts
// it.
void DrawOverhang(eParagraph& paragraph, bool leftSide, int32_t near) {
  const int32_t width = paragraph.zone.right - paragraph.zone.left;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
    eExpr* c = paragraph.child(i);
    if (c != nullptr && (leftSide ? c->zone.left < near : c->zone.right > width - near))
      DrawChild(*c);
  }
  paragraph.drawAfterChildren();
}

// Whether drawing the paragraph puts ink beside one side of its image: what lies near that side
// drawn into a strip `near` wide on either side of it. True when no strip can be made.
bool InkBeside(eParagraph& paragraph, bool leftSide, int32_t near) {
  LayoutContext& context = Layout();
  const Zone& shown = paragraph.imageCache->image().bounds;
  const int32_t edge = leftSide ? shown.left : shown.right;
  oGr& port = *context.draw;
  const std::unique_ptr<BitmapPort> strip =
      NewImageLike(Zone{edge - near, shown.top, edge + near, shown.bottom, 0, 0}, port);
  if (strip == nullptr) return true;
  context.draw = strip.get();
  context.cacheOwner = &paragraph;  // nested paragraphs draw directly
  DrawOverhang(paragraph, leftSide, near);
  context.cacheOwner = nullptr;
  context.draw = &port;
  return leftSide ? HasInk(*strip, 0, near) : HasInk(*strip, near, 2 * near);
}

// The ink the paragraph's sides overhang, then the image copied over its zone: inside the zone
// the image's pixels stand, not the overhanging letters drawn over them once more (anti-aliased
// text drawn over itself comes out darker).
void CopyParagraphImage(eParagraph& paragraph, oGr& port) {
  ParagraphImage& cache = *paragraph.imageCache;
  if (cache.leftInk) DrawOverhang(paragraph, true, cache.pad);
  if (cache.rightInk) DrawOverhang(paragraph, false, cache.pad);
  cache.copyTo(port, Layout().current);
}

}  // namespace

ParagraphImageBudget& ParagraphImages() {
  static ParagraphImageBudget budget;
  return budget;
}

ParagraphImage::ParagraphImage(std::unique_ptr<BitmapPort> image, ZonePoint offset)
    : image_(std::move(image)),
      offset_(offset),
      foreground_(image_->foreground),
      background_(image_->background),
      textScale_(image_->textScale) {
  ParagraphImages().pixelsHeld += PixelsOf(*image_);
}

ParagraphImage::~ParagraphImage() { ParagraphImages().pixelsHeld -= PixelsOf(*image_); }

bool ParagraphImage::matches(const oGr& port, const Zone& zone) const {
  if (!complete || port.textScale != textScale_ || !(port.foreground == foreground_) ||
      !(port.background == background_))
    return false;
  Zone wanted;
  if (!SectZone(zone, port.bounds, wanted)) return true;  // nothing of it shows
  const int32_t left = zone.left + offset_.x;
  const int32_t top = zone.top + offset_.y;
  return left <= wanted.left && top <= wanted.top && left + image_->width >= wanted.right &&
         top + image_->height >= wanted.bottom;
}

void ParagraphImage::copyTo(oGr& port, const Zone& zone) {
  image_->moveBounds(zone.left + offset_.x, zone.top + offset_.y);
  port.restorePix(image_->bounds.left, image_->bounds.top, *image_);
}

bool BeginParagraphDraw(eParagraph& paragraph) {
  LayoutContext& context = Layout();
  oGr& port = *context.draw;
  if (context.cacheOwner != nullptr || !context.imageCaching || !CachesInto(port)) return true;
  if (paragraph.imageCache != nullptr && paragraph.imageCache->matches(port, context.current)) {
    CopyParagraphImage(paragraph, port);
    return false;
  }
  paragraph.imageCache.reset();
  paragraph.imageCache = NewParagraphImage(context.current, port);
  if (paragraph.imageCache == nullptr) return true;
  context.cacheOwner = &paragraph;
  context.cachedPort = &port;
  context.draw = &paragraph.imageCache->image();
  ++ParagraphImages().imagesMade;
  return true;
}

void EndParagraphDraw(eParagraph& paragraph) {
  LayoutContext& context = Layout();
  if (context.cacheOwner != &paragraph) return;
  context.draw = context.cachedPort;
  context.cacheOwner = nullptr;
  context.cachedPort = nullptr;
  ParagraphImage& cache = *paragraph.imageCache;
  cache.pad = OverhangPad(paragraph);
  cache.leftInk = InkBeside(paragraph, true, cache.pad);
  cache.rightInk = InkBeside(paragraph, false, cache.pad);
  CopyParagraphImage(paragraph, *context.draw);
  cache.complete = !context.drawCut && paragraph.laidOut();
}

// Made and freed here, where the image the paragraph holds is a complete type.
eParagraph::eParagraph(int32_t count) : eSequence(count) {}
eParagraph::~eParagraph() = default;

bool eParagraph::beginDraw() { return BeginParagraphDraw(*this); }

void eParagraph::endDraw() { EndParagraphDraw(*this); }

void eParagraph::unmark() {
  // While the paragraph draws into its image the pass still needs the image; EndParagraphDraw
  // keeps it only for a paragraph that is still laid out.
  if (Layout().cacheOwner != this) imageCache.reset();
  eSequence::unmark();
}

}  // namespace zv
