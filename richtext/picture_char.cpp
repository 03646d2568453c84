/*
 * Lets a picture stand in text as one character. A picture object is wrapped in a TextPicture,
 * which the character node keeps and asks for its size, drawing, double-click handling and
 * duplicate. Sizing stores the scaled measures in the node's zone, and drawing then needs only the
 * top-left corner of the current zone.
 */
#include "richtext/picture_char.h"

#include "base/interrupt_poll.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/picture_records.h"
#include "ports/port.h"
#include "richtext/exprcode.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;

namespace {

// Sole owner of its picture object, which must not be null because sizing and duplicating
// dereference it.
class HeldPicture final : public TextPicture {
 public:
  explicit HeldPicture(std::unique_ptr<PictureObject> picture) : picture_(std::move(picture)) {}
  std::unique_ptr<TextPicture> duplicate() const override {
    return std::make_unique<HeldPicture>(DupPicture(*picture_));
  }
  void size(int32_t& width, int32_t& height, int32_t& baseline) const override {
    int w = 0, h = 0, b = 0;
    GetPictureSize(*picture_, &w, &h, &b);
    width = w;
    height = h;
    baseline = b;
  }
  void draw(oGr& port, int32_t x, int32_t y) const override {
    DrawPicture(picture_.get(), port, x, y);
  }
  // Lends the pointer; ownership stays here.
  PictureObject* object() const override { return picture_.get(); }

 private:
  std::unique_ptr<PictureObject> picture_;
};

}  // namespace

std::unique_ptr<TextPicture> TextPictureOf(std::unique_ptr<PictureObject> picture) {
  return std::make_unique<HeldPicture>(std::move(picture));
}

// Copying a picture can be long: the poll comes before anything is made, so an interrupt leaves
// nothing behind.
eExpr* ePictureChar::cloneNode() const {
  PollInterrupt();
  auto* copy = new ePictureChar(picture_->duplicate());
  copy->ownStyle = ownStyle;
  copy->colour = colour;
  return copy;
}

void ePictureChar::sizeSelf() {
  // Runs first, since the zone's extents set below replace what it leaves there.
  eChar::sizeSelf();
  int32_t w = 0;
  int32_t h = 0;
  int32_t b = 0;
  picture_->size(w, h, b);
  const LayoutContext& context = Layout();
  // Rounds to a whole factor: scale 16 gives 1, 24 gives 2, and double mode then makes that 4.
  int32_t k = (context.measure->textScale + 8) / 16;
  if (context.doubleMode) k *= 2;
  if (k != 1) {
    w *= k;
    h *= k;
    b *= k;
  }
  zone.right = w;
  zone.bottom = h;
  zone.baseline = b;
  // The axis lies a quarter em above the baseline: baseline 40 with em size 12 gives 37.
  zone.axis = b - emSize / 4;
}

void ePictureChar::drawSelf() {
  const Zone& z = Layout().current;
  picture_->draw(*Layout().draw, z.left, z.top);
}

void ePictureChar::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  // The picture hears of the double click first; the ordinary selection still follows.
  if (DoubleClickFlag()) picture_->doubleClick();
  eChar::click(anchor, current, out);
}

// The style, then the picture's records after "`g" (a picture the program does not hold as a
// picture object has none to write).
void ePictureChar::writeExprCode(ExprCodeWriter& writer) const {
  // Written before the null test, so a picture without an object still leaves its style.
  writer.writeCharStyle(*this);
  PictureObject* held = picture_->object();
  if (held == nullptr) return;
  writer.code('`');
  writer.code('g');
  WritePictureRecords(writer.out(), writer.options().linePrefix, *held);
  writer.code('}');
}

ePictureChar* NewPictureChar(std::unique_ptr<TextPicture> picture, const TextStyle* style,
                             uint8_t colour) {
  auto* node = new ePictureChar(std::move(picture));
  // A null style is packed as the no-change style.
  PackTextStyle(style != nullptr ? *style : NoChangeStyle(), node->ownStyle);
  node->colour = colour;
  return node;
}

}  // namespace zv
