// Expression pictures: a formula rendered into a metafile whose comments carry its exprcode, so
// that the picture, and an SVG made of it, give the formula back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "core/notebook_settings.h"
#include "exprtext/expr_text.h"
#include "ports/display.h"
#include "ports/pictures/clipboard_pictures.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"
#include "tests/ports/drawing_fixture.h"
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
  // What Qt's own SVG reader makes of the document: the share of its pixels that are not white,
  // -1 when it does not read.
  static double SvgInk(const std::string& svg) {
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    while (!xml.atEnd()) xml.readNext();
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (xml.hasError() || !renderer.isValid()) return -1;
    QImage image(renderer.defaultSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return static_cast<double>(ink) / std::max(1, image.width() * image.height());
  }
  // The image's size and its pixels as 0xRRGGBB (colour-space tags left out).
  static std::vector<uint32_t> Pixels(const QImage& image) {
    std::vector<uint32_t> pixels{static_cast<uint32_t>(image.width()),
                                 static_cast<uint32_t>(image.height())};
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    return pixels;
  }
  static QImage ImageOfPng(const std::vector<uint8_t>& png) {
    return QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())),
        "PNG");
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
    // Well-formed XML that Qt's SVG reader draws, as long on paper as the picture on the screen.
    const double ink = SvgInk(svg);
    EXPECT_GT(ink, 0.01) << text;
    EXPECT_LT(ink, 0.6) << text;
    int width = 0, height = 0;
    GetPictureSize(*picture, &width, &height, nullptr);
    const QRegularExpressionMatch declared =
        QRegularExpression("<svg width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"")
            .match(QString::fromStdString(svg));
    ASSERT_TRUE(declared.hasMatch()) << svg;
    const double mmPerPixel = 25.4 / Display().physicalDpi;
    EXPECT_NEAR(declared.captured(1).toDouble(), width * mmPerPixel, 0.01) << text;
    EXPECT_NEAR(declared.captured(2).toDouble(), height * mmPerPixel, 0.01) << text;
    EXPECT_EQ(Back(services_.readExprcode(ExprcodeFromSvg(svg).data(), ExprcodeFromSvg(svg).size())), text);
    // Read back as a picture, the SVG keeps the expression for a paste, and its size.
    std::unique_ptr<PictureObject> pasted = PictureFromSvg(svg);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Back(ExprFromPicture(pasted.get())), text);
    int pastedWidth = 0, pastedHeight = 0;
    GetPictureSize(*pasted, &pastedWidth, &pastedHeight, nullptr);
    EXPECT_EQ(pastedWidth, width) << text;
    EXPECT_EQ(pastedHeight, height) << text;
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
  PasteExchangePicture(nothing, ExchangePictures{"damaged", "<svg", "\x89PNG", "BM", nullptr},
                       kWhiteColour, false);
  EXPECT_TRUE(nothing.empty());
}

// An SVG from another program is as long on the screen as its width and height say, in any unit
// (no unit: CSS pixels of 1/96 inch); without them its view box counts in CSS pixels.
TEST_F(ExprPictureTest, ForeignSvgSizesAreReadInTheirUnits) {
  struct Case {
    const char* size;
    double inchesWide;  // 0: refused
    double inchesHigh;
  };
  const Case cases[] = {{R"(width="192" height="96")", 2, 1},
                        {R"(width="1in" height="48px")", 1, 0.5},
                        {R"(width="25.4mm" height="2.54cm")", 1, 1},
                        {R"(width="72pt" height="3pc")", 1, 0.5},
                        {R"(width="100%" viewBox="0 0 48 24")", 0.5, 0.25},
                        {R"(viewBox="0 0 1e30 5")", 0, 0},
                        {R"(width="1e9in" height="1in")", 0, 0}};
  const int dpi = Display().physicalDpi;
  for (const Case& c : cases) {
    const std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.size +
                            R"(><rect width="5" height="5"/></svg>)";
    std::unique_ptr<PictureObject> picture = PictureFromSvg(svg);
    if (c.inchesWide == 0) {
      EXPECT_EQ(picture, nullptr) << c.size;
      continue;
    }
    ASSERT_NE(picture, nullptr) << c.size;
    int width = 0, height = 0;
    GetPictureSize(*picture, &width, &height, nullptr);
    EXPECT_EQ(width, std::lround(c.inchesWide * dpi)) << c.size;
    EXPECT_EQ(height, std::lround(c.inchesHigh * dpi)) << c.size;
  }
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
  const std::string bmp = PictureToBmp(*picture);
  std::unique_ptr<PictureObject> fromBmp = PictureFromBmp(bmp);
  ASSERT_NE(fromBmp, nullptr);
  EXPECT_EQ(PictureToPng(*fromBmp), png);
  // Qt's own readers see the same pixels in the PNG and the BMP.
  const QImage pngImage = ImageOfPng(png);
  const QImage bmpImage = QImage::fromData(QByteArray::fromStdString(bmp), "BMP");
  ASSERT_FALSE(pngImage.isNull());
  EXPECT_EQ(Pixels(bmpImage), Pixels(pngImage));
  win::HBITMAP bitmap = PictureToBitmap(*picture);
  std::unique_ptr<PictureObject> fromBitmap = PictureFromBitmap(bitmap);
  win::DeleteObject(bitmap);
  ASSERT_NE(fromBitmap, nullptr);
  EXPECT_EQ(PictureToPng(*fromBitmap), png);
}

// Copy as Picture and Paste through the system clipboard: every form is offered, the picture
// of a formula comes back as the formula, and a picture another program offers only as a PNG or
// a BMP (written here by Qt) comes back with its pixels.
TEST_F(ExprPictureTest, PicturesTravelThroughTheClipboard) {
  std::unique_ptr<PictureObject> picture = Picture("a/(b+1)");
  ASSERT_TRUE(PutPictureOnClipboard(picture.get()));
  const ExchangePictures offered = ClipboardPictures();
  EXPECT_FALSE(offered.recorded.empty());
  EXPECT_NE(offered.svg.find("<zv:exprcode"), std::string::npos);
  EXPECT_EQ(offered.png.rfind("\x89PNG", 0), 0u);
  EXPECT_EQ(offered.bmp.rfind("BM", 0), 0u);
  std::unique_ptr<PictureObject> pasted = NewClipboardPicture(kWhiteColour, false);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(Back(ExprFromPicture(pasted.get())), "a/(b+1)");

  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  for (int x = 5; x < 25; ++x) image.setPixel(x, 10, qRgb(200, 0, 0));
  for (const char* format : {"PNG", "BMP"}) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, format));
    const std::string mime = std::string("image/") + (format[0] == 'P' ? "png" : "bmp");
    ASSERT_TRUE(PutClipboardRenderings({{mime, bytes.toStdString()}}));
    std::unique_ptr<PictureObject> foreign = NewClipboardPicture(kWhiteColour, false);
    ASSERT_NE(foreign, nullptr) << format;
    EXPECT_EQ(Back(ExprFromPicture(foreign.get())), "(none)");
    EXPECT_EQ(Pixels(ImageOfPng(PictureToPng(*foreign))), Pixels(image)) << format;
  }
  ASSERT_TRUE(
      PutClipboardRenderings({{"image/bmp", "BM damaged"}, {"image/png", "\x89PNG damaged"}}));
  EXPECT_EQ(NewClipboardPicture(kWhiteColour, false), nullptr);
}

// A picture saved as a file: an SVG that Qt draws and that gives the formula back; a folder that
// is not there raises the file error and leaves nothing behind.
TEST_F(ExprPictureTest, SavedPictureFileIsAnSvgOfThePicture) {
  std::unique_ptr<PictureObject> picture = Picture("x_1^2");
  const std::filesystem::path folder =
      ::testing::TempDir() + "zv_picture_file_" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "MetaFile.svg").string();
  ASSERT_TRUE(SavePictureFile(path, *picture));
  std::ifstream in(path, std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(svg, PictureToSvg(*picture));
  EXPECT_GT(SvgInk(svg), 0.01);
  std::unique_ptr<PictureObject> back = PictureFromSvg(svg);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Back(ExprFromPicture(back.get())), "x_1^2");

  const std::string missing = (folder / "no folder" / "MetaFile.svg").string();
  EXPECT_NE(RunGuarded([&] { SavePictureFile(missing, *picture); }), 0);
  EXPECT_FALSE(std::filesystem::exists(folder / "no folder"));
  PictureObject empty;
  EXPECT_FALSE(SavePictureFile((folder / "empty.svg").string(), empty));
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.svg"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zv
