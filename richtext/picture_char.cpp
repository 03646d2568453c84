#include "richtext/picture_char.h"

#include "base/interrupt_poll.h"
#include "ports/port.h"
#include "richtext/layout.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;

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
  eChar::sizeSelf();
  int32_t w = 0;
  int32_t h = 0;
  int32_t b = 0;
  picture_->size(w, h, b);
  const LayoutContext& context = Layout();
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
  zone.axis = b - emSize / 4;
}

void ePictureChar::drawSelf() {
  const Zone& z = Layout().current;
  picture_->draw(*Layout().draw, z.left, z.top);
}

void ePictureChar::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  if (DoubleClickFlag()) picture_->doubleClick();
  eChar::click(anchor, current, out);
}

ePictureChar* NewPictureChar(std::unique_ptr<TextPicture> picture, const TextStyle* style,
                             uint8_t colour) {
  auto* node = new ePictureChar(std::move(picture));
  PackTextStyle(style != nullptr ? *style : NoChangeStyle(), node->ownStyle);
  node->colour = colour;
  return node;
}

}  // namespace zv
