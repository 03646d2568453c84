// Expression pictures: a formula or a piece of rich text rendered into a metafile whose comments
// also carry the descent and the exprcode text of what was drawn, so that a picture coming back
// (pasted, dropped, read from SVG) turns into the editable expression again.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "core/objects.h"
#include "ports/colours.h"
#include "ports/port.h"

namespace zv {

class MetafilePort;
class PictureObject;

// What expression pictures need of the rich-text objects, which install it at start-up.
class ExprPictureServices {
 public:
  virtual ~ExprPictureServices() = default;
  // Lays the box out for the port (its marks cleared first).
  virtual void size(ObjHandle box, oMeasurePort& port) = 0;
  // The laid-out zone of the box, and its size value (the layout size the box keeps).
  virtual Zone zone(ObjHandle box) = 0;
  virtual int sizeValue(ObjHandle box) = 0;
  // Draws the laid-out box into the port, with the picture-drawing flag set meanwhile.
  virtual void draw(ObjHandle box, oGr& port) = 0;
  // The exprcode text of root (it begins with "]|Expr|["): no line prefix, the background and its
  // flag, native pictures and no PNG. May raise.
  virtual std::string exprcode(ObjHandle root, const RGBColour& background, bool noErase) = 0;
  // The expression an exprcode text holds, or null when it does not parse.
  virtual ObjHandle readExprcode(const char* text, size_t length) = 0;
  // An empty row.
  virtual ObjHandle emptyRow() = 0;
};
void InstallExprPictureServices(ExprPictureServices* services);
ExprPictureServices* CurrentExprPictureServices();

constexpr char kExprcodeStart[] = "]|Expr|[";
// Exprcode texts this long or longer are left out of the picture.
constexpr size_t kMaxExprcodeComment = 32750;
constexpr int kPictHighResolution = 600;

// Units per inch of the next rendering (72 at start; every expression picture sets 600).
int& PictResolution();

std::unique_ptr<PictureObject> NewExprPicture(ObjHandle root, ObjHandle box, const RGBColour& background,
                                              bool noErase);
// Renders box, with root's exprcode in the comments, and gives the picture the result.
void RenderExprToPicture(PictureObject& picture, ObjHandle root, ObjHandle box, const RGBColour& background,
                         bool noErase);
void WriteExprComments(MetafilePort& port, ObjHandle root, ObjHandle box, const Zone& zone,
                       const RGBColour& background, bool noErase);
int ExprPictDescent(ObjHandle box, const Zone& zone);
// The exprcode text a picture's metafile carries (empty when none).
std::string ExprcodeOfPicture(const PictureObject* picture);
// The expression the picture carries, or an empty row.
ObjHandle ExprFromPicture(const PictureObject* picture);

}  // namespace zv
