#include "ole/formula_pictures.h"

#include "base/errors.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "ports/pictures/expr_pictures.h"
#include "richtext/enode.h"
#include "richtext/expr_op.h"
#include "richtext/exprcode.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

constexpr int kFallbackPoints = 12;

class FormulaPictures final : public ExprPictureServices {
 public:
  void size(ObjHandle box, oMeasurePort& port) override {
    LayoutPass pass(port, gCurSettings);
    SizeAtLevel(box, kNormalLevel);
  }
  Zone zone(ObjHandle box) override { return Hdr(box).box; }
  int sizeValue(ObjHandle) override {
    return gCurSettings != nullptr ? gCurSettings->mathFontSizes[0] : kFallbackPoints;
  }
  void draw(ObjHandle box, oGr& port) override {
    LayoutPass pass(port, gCurSettings);
    DrawAtOrigin(box);
  }
  // A formula that cannot be typeset (a matrix) gives no exprcode: the picture is only a picture.
  std::string exprcode(ObjHandle root, const RGBColour& background, bool noErase) override {
    std::string code;
    const int failure = RunGuarded([&] {
      NodeOwner typeset(ExprToEObject(root, true));
      ExprCodeOptions options;
      options.background = background;
      options.noBackground = noErase;
      options.pictureNative = true;
      code = ExprCodeText(*typeset, options);
    });
    if (failure != 0) ClearFailing();
    return code;
  }
  // Rich text does not turn back into a notebook formula: a picture stays a picture.
  ObjHandle readExprcode(const char*, size_t) override { return kNoObj; }
  ObjHandle emptyRow() override { return NewQuestion(); }
};

FormulaPictures gFormulaPictures;

}  // namespace

void InstallFormulaPictures() { InstallExprPictureServices(&gFormulaPictures); }
void RemoveFormulaPictures() { InstallExprPictureServices(nullptr); }

}  // namespace zv
