// Expression pictures: a formula rendered into a metafile whose comments carry its exprcode, so
// that the picture, and an SVG made of it, give the formula back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "exprtext/expr_text.h"
#include "ports/display.h"
#include "tests/ports/drawing_fixture.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"

namespace zv {
namespace {

// The rich-text side for the tests: expressions laid out by the view, exprcode as the tests'
// linear text behind the exprcode start.
class LinearTextServices : public ExprPictureServices {
 public:
  explicit LinearTextServices(const NotebookSettings& settings) : settings_(settings) {}
  void size(ObjHandle box, oMeasurePort& port) override {
    LayoutPass pass(port, &settings_);
    SizeAtLevel(box, 0);
  }
  Zone zone(ObjHandle box) override { return Hdr(box).box; }
  int sizeValue(ObjHandle) override { return 12; }
  void draw(ObjHandle box, oGr& port) override {
    LayoutPass pass(port, &settings_);
    DrawAtOrigin(box);
  }
  std::string exprcode(ObjHandle root, const RGBColour&, bool) override {
    return std::string(kExprcodeStart) + test::Print(root);
  }
  ObjHandle readExprcode(const char* text, size_t length) override {
    const std::string code(text, length);
    if (code.rfind(kExprcodeStart, 0) != 0) return ObjHandle{};
    return test::Parse(code.substr(sizeof kExprcodeStart - 1));
  }
  ObjHandle emptyRow() override { return ObjHandle{}; }

 private:
  const NotebookSettings& settings_;
};

class ExprPictureTest : public test::DrawingTest {
 protected:
  void SetUp() override {
    InstallLayoutServices();
    DefaultNotebookSettings(settings_);
    settings_.autoCollapse = 0;
    InstallExprPictureServices(&services_);
  }
  void TearDown() override {
    InstallExprPictureServices(nullptr);
    test::ResetTestNames();
    InstallViewServices(nullptr);
  }
  std::unique_ptr<PictureObject> Picture(const char* text) {
    ObjHandle expr = test::Parse(text);
    auto picture = NewExprPicture(expr, expr, kWhiteColour, false);
    DisposeObj(expr);
    return picture;
  }
  std::string Back(ObjHandle expr) {
    if (!expr) return "(none)";
    const std::string text = test::Print(expr);
    DisposeObj(expr);
    return text;
  }

  NotebookSettings settings_;
  LinearTextServices services_{settings_};
};

TEST_F(ExprPictureTest, PictureCarriesItsExpressionAtHighResolution) {
  std::unique_ptr<PictureObject> picture = Picture("x^2+1/y");
  EXPECT_EQ(PictResolution(), kPictHighResolution);
  EXPECT_EQ(picture->getSizeComment().resolution, kPictHighResolution);
  EXPECT_GT(picture->box.right, 0);
  EXPECT_EQ(Back(ExprFromPicture(picture.get())), "x^2+1/y");
}

TEST_F(ExprPictureTest, SvgOfThePictureGivesTheSameExpression) {
  for (const char* text : {"x^2+1/y", "sqrt(b^2-4*a*c)", "integral(x^2,0,1)"}) {
    std::unique_ptr<PictureObject> picture = Picture(text);
    const std::string svg = PictureToSvg(*picture);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(Back(services_.readExprcode(ExprcodeFromSvg(svg).data(), ExprcodeFromSvg(svg).size())), text);
    // Read back as a picture, the SVG keeps the expression for a paste.
    std::unique_ptr<PictureObject> pasted = PictureFromSvg(svg);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Back(ExprFromPicture(pasted.get())), text);
  }
}

TEST_F(ExprPictureTest, PastedSvgWithAnExpressionIsRenderedAfresh) {
  std::unique_ptr<PictureObject> picture = Picture("a+b");
  ExchangePictures offered;
  offered.svg = PictureToSvg(*picture);
  offered.png = "not a png";
  PictureObject pasted;
  PasteExchangePicture(pasted, offered, kWhiteColour, false);
  EXPECT_EQ(Back(ExprFromPicture(&pasted)), "a+b");
  EXPECT_EQ(pasted.box, picture->box);
}

TEST_F(ExprPictureTest, ForeignPicturesCarryNoExpression) {
  ExchangePictures offered;
  offered.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>";
  PictureObject pasted;
  PasteExchangePicture(pasted, offered, kWhiteColour, false);
  EXPECT_FALSE(pasted.empty());
  EXPECT_EQ(Back(ExprFromPicture(&pasted)), "(none)");
  PictureObject nothing;
  PasteExchangePicture(nothing, ExchangePictures{"damaged", "<svg", "\x89PNG", nullptr}, kWhiteColour, false);
  EXPECT_TRUE(nothing.empty());
}

TEST_F(ExprPictureTest, ExchangeFormsKeepThePixels) {
  std::unique_ptr<PictureObject> picture = Picture("x+y");
  const std::vector<uint8_t> png = PictureToPng(*picture);
  std::unique_ptr<PictureObject> fromPng = PictureFromPng(png.data(), png.size());
  ASSERT_NE(fromPng, nullptr);
  EXPECT_EQ(PictureToPng(*fromPng), png);
  std::unique_ptr<PictureObject> fromRecorded = PictureFromRecorded(PictureToRecorded(*picture));
  ASSERT_NE(fromRecorded, nullptr);
  EXPECT_EQ(PictureToPng(*fromRecorded), png);
  win::HBITMAP bitmap = PictureToBitmap(*picture);
  std::unique_ptr<PictureObject> fromBitmap = PictureFromBitmap(bitmap);
  win::DeleteObject(bitmap);
  ASSERT_NE(fromBitmap, nullptr);
  EXPECT_EQ(PictureToPng(*fromBitmap), png);
}

}  // namespace
}  // namespace zv
