// Pictures standing in running text: ePictureChar holds a picture, is laid out from the picture's
// own size, drawn by it, and edited as one unit.
#pragma once

#include <cstdint>
#include <memory>

#include "richtext/chars.h"

namespace zv {

class oGr;
class PictureObject;

// What a picture in text must answer: a duplicate, its size in pixels at the screen resolution,
// drawing with its top-left at a point, and a double click (which it may decline).
class TextPicture {
 public:
  virtual ~TextPicture() = default;
  virtual std::unique_ptr<TextPicture> duplicate() const = 0;
  virtual void size(int32_t& width, int32_t& height, int32_t& baseline) const = 0;
  virtual void draw(oGr& port, int32_t x, int32_t y) const = 0;
  virtual bool doubleClick() { return false; }
  // The picture as the program keeps it, which exprcode writes out; none for a picture drawn
  // some other way.
  virtual PictureObject* object() const { return nullptr; }
};

// A picture the program holds (pasted, read from exprcode) standing in text.
std::unique_ptr<TextPicture> TextPictureOf(std::unique_ptr<PictureObject> picture);

class ePictureChar : public eChar {
 public:
  explicit ePictureChar(std::unique_ptr<TextPicture> picture) : picture_(std::move(picture)) {}
  eExpr* cloneNode() const override;
  void sizeSelf() override;
  void drawSelf() override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  bool isPicture() const override { return true; }
  int32_t whereChar(uint8_t) const override { return kCharNotFound; }
  const TextPicture& picture() const { return *picture_; }

 private:
  std::unique_ptr<TextPicture> picture_;
};

// A null style is the no-change style; the node owns the picture.
ePictureChar* NewPictureChar(std::unique_ptr<TextPicture> picture, const TextStyle* style,
                             uint8_t colour);

}  // namespace zv
