#include "richtext/paragraph_image.h"

#include <algorithm>

#include "base/errors.h"
#include "ports/bitmap_port.h"
#include "ports/dc_port.h"
#include "ports/port_dc.h"
#include "ports/print_ports.h"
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

// A new image of the zone and its canvas widened by pad on either side, within the budget; null
// when it would exceed it or none can be made.
std::unique_ptr<ParagraphImage> NewParagraphImage(const Zone& zone, int32_t pad, const oGr& port) {
  const ParagraphImageBudget& budget = ParagraphImages();
  const Zone padded{zone.left - pad, zone.top, zone.right + pad, zone.bottom, 0, 0};
  const int64_t width = padded.right - padded.left;
  const int64_t height = padded.bottom - padded.top;
  if (height <= 0 || width > budget.maxSide || height > budget.maxSide) return nullptr;
  if (width * height > budget.maxImagePixels ||
      budget.pixelsHeld + width * height > budget.maxTotalPixels)
    return nullptr;
  std::unique_ptr<BitmapPort> canvas;
  std::unique_ptr<BitmapPort> image;
  RunGuarded([&] {
    canvas.reset(NewBitmapPort(padded, port.textScale, kScreenDepth));
    image.reset(NewBitmapPort(zone, port.textScale, kScreenDepth));
  });
  if (canvas == nullptr || image == nullptr) return nullptr;
  canvas->wholeScale = port.wholeScale;
  canvas->setColors(&port.foreground, &port.background);
  canvas->eraseZone(canvas->bounds);
  return std::make_unique<ParagraphImage>(std::move(canvas), std::move(image), pad);
}

// Whether any pixel of the port's columns [left, right) differs from its background.
bool HasInk(BitmapPort& port, int left, int right) {
  const win::COLORREF paper = GdiColour(port.background);
  PortDcRef dc(port);
  for (int x = std::max(left, 0); x < std::min(right, port.width); ++x)
    for (int y = 0; y < port.height; ++y)
      if (dc.dc().getPixel(x, y) != paper) return true;
  return false;
}

// The children near one side and the ruler band drawn again directly (the layout context's zone
// is the paragraph's), so that their ink beside the zone lands as drawing directly puts it.
void DrawOverhang(eParagraph& paragraph, bool leftSide, int32_t near) {
  const int32_t width = paragraph.zone.right - paragraph.zone.left;
  for (int32_t i = 0; i < paragraph.childCount; ++i) {
    eExpr* c = paragraph.child(i);
    if (c != nullptr && (leftSide ? c->zone.left < near : c->zone.right > width - near))
      DrawChild(*c);
  }
  paragraph.drawAfterChildren();
}

// The image copied over the paragraph's zone, then the ink its sides overhang.
void CopyParagraphImage(eParagraph& paragraph, oGr& port) {
  ParagraphImage& cache = *paragraph.imageCache;
  const Zone& zone = Layout().current;
  cache.copyTo(port, zone.left, zone.top);
  if (cache.leftInk) DrawOverhang(paragraph, true, cache.pad());
  if (cache.rightInk) DrawOverhang(paragraph, false, cache.pad());
}

}  // namespace

ParagraphImageBudget& ParagraphImages() {
  static ParagraphImageBudget budget;
  return budget;
}

ParagraphImage::ParagraphImage(std::unique_ptr<BitmapPort> canvas,
                               std::unique_ptr<BitmapPort> image, int32_t pad)
    : canvas_(std::move(canvas)),
      image_(std::move(image)),
      pad_(pad),
      foreground_(canvas_->foreground),
      background_(canvas_->background),
      textScale_(canvas_->textScale) {
  ParagraphImages().pixelsHeld += PixelsOf(*image_);
}

ParagraphImage::~ParagraphImage() { ParagraphImages().pixelsHeld -= PixelsOf(*image_); }

bool ParagraphImage::matches(const oGr& port) const {
  return complete && port.textScale == textScale_ && port.foreground == foreground_ &&
         port.background == background_;
}

void ParagraphImage::finishDrawing() {
  leftInk = HasInk(*canvas_, 0, pad_);
  rightInk = HasInk(*canvas_, canvas_->width - pad_, canvas_->width);
  canvas_->savePix(image_->bounds.left, image_->bounds.top, *image_);
  canvas_.reset();
}

void ParagraphImage::copyTo(oGr& port, int32_t left, int32_t top) {
  image_->moveBounds(left, top);
  port.restorePix(left, top, *image_);
}

bool BeginParagraphDraw(eParagraph& paragraph) {
  LayoutContext& context = Layout();
  oGr& port = *context.draw;
  if (context.cacheOwner != nullptr || !context.imageCaching || !CachesInto(port)) return true;
  if (paragraph.imageCache != nullptr && paragraph.imageCache->matches(port)) {
    CopyParagraphImage(paragraph, port);
    return false;
  }
  paragraph.imageCache.reset();
  paragraph.imageCache = NewParagraphImage(context.current, OverhangPad(paragraph), port);
  if (paragraph.imageCache == nullptr) return true;
  context.cacheOwner = &paragraph;
  context.cachedPort = &port;
  context.draw = &paragraph.imageCache->canvas();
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
  paragraph.imageCache->finishDrawing();
  CopyParagraphImage(paragraph, port);
  paragraph.imageCache->complete = !context.drawCut;
}

eParagraph::~eParagraph() = default;

bool eParagraph::beginDraw() { return BeginParagraphDraw(*this); }

void eParagraph::endDraw() { EndParagraphDraw(*this); }

void eParagraph::unmark() {
  imageCache.reset();
  eSequence::unmark();
}

}  // namespace zv
