// The graphics layer's own rules: rectangle and line pixels, raster operations, monochrome
// conversion, and the pinned faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/gdi/bitmap_painter.h"
#include "platform/gdi/gdi.h"

namespace win {
namespace {

// A memory context holding a white 8 x 8 colour bitmap.
class Surface {
 public:
  Surface() : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(8, 8, 1, 32, nullptr)) {
    previous_ = SelectObject(dc_, bitmap_);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    Rectangle(dc_, 0, 0, 9, 9);
  }
  ~Surface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  int Ink() const {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += GetPixel(dc_, x, y) != RGB(255, 255, 255);
    return n;
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

TEST(GdiTest, RectanglesWithoutAPenStopShortOfTheirRightAndBottom) {
  Surface s;
  SelectObject(s.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(s.dc(), 1, 1, 4, 4);
  EXPECT_EQ(s.Ink(), 4);
  EXPECT_EQ(GetPixel(s.dc(), 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(s.dc(), 3, 3), RGB(255, 255, 255));
}

TEST(GdiTest, OnePixelLinesLeaveOutTheirLastPixel) {
  Surface s;
  SelectObject(s.dc(), GetStockObject(BLACK_PEN));
  MoveToEx(s.dc(), 1, 2, nullptr);
  LineTo(s.dc(), 6, 2);
  EXPECT_EQ(s.Ink(), 5);
  EXPECT_EQ(GetPixel(s.dc(), 6, 2), RGB(255, 255, 255));
}

TEST(GdiTest, RasterOperationsAreBitwise) {
  Surface s;
  HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
  SelectObject(s.dc(), brush);
  SetROP2(s.dc(), R2_XORPEN);
  Rectangle(s.dc(), 0, 0, 3, 3);
  EXPECT_EQ(GetPixel(s.dc(), 0, 0), RGB(0xED, 0xCB, 0xA9));
  Rectangle(s.dc(), 0, 0, 3, 3);
  EXPECT_EQ(s.Ink(), 0);
  SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
  RECT r{0, 0, 2, 2};
  InvertRect(s.dc(), &r);
  EXPECT_EQ(GetPixel(s.dc(), 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(s.Ink(), 4);
}

TEST(GdiTest, MonochromeCopiesUseTheContextColours) {
  Surface colour;
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ previous = SelectObject(mono, bits);
  SelectObject(mono, GetStockObject(NULL_PEN));
  HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
  SelectObject(mono, red);  // dark: black on a monochrome bitmap
  Rectangle(mono, 0, 0, 3, 9);
  SetTextColor(colour.dc(), RGB(0, 0, 255));
  SetBkColor(colour.dc(), RGB(0, 255, 0));
  BitBlt(colour.dc(), 0, 0, 8, 8, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(colour.dc(), 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(colour.dc(), 5, 0), RGB(0, 255, 0));
  SelectObject(mono, GetStockObject(WHITE_BRUSH));
  SelectObject(mono, previous);
  DeleteObject(red);
  DeleteObject(bits);
  DeleteDC(mono);
}

// Upright rectangles given to Polygon, filled and outlined, each as its four corners and again
// with a corner repeated (drawn as any other polygon): the pixels must be the same, in either
// turning, reversed, one pixel or no pixel wide, clipped, and with an outline of another colour.
std::vector<uint32_t> RectanglePolygons(bool repeatCorner, COLORREF outline) {
  HBITMAP bitmap = CreateBitmap(24, 24, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HPEN pen = CreatePen(PS_SOLID, 1, outline);
  HBRUSH brush = CreateSolidBrush(RGB(0x20, 0x80, 0xC0));
  HGDIOBJ previousPen = SelectObject(dc, pen), previousBrush = SelectObject(dc, brush);
  HRGN clip = CreateRectRgn(0, 0, 20, 21);
  SelectClipRgn(dc, clip);
  const POINT rectangles[][4] = {{{1, 1}, {6, 1}, {6, 4}, {1, 4}},     {{8, 1}, {8, 5}, {12, 5}, {12, 1}},
                                 {{18, 9}, {14, 9}, {14, 2}, {18, 2}}, {{1, 7}, {2, 7}, {2, 12}, {1, 12}},
                                 {{4, 7}, {4, 7}, {4, 11}, {4, 11}},   {{6, 8}, {11, 8}, {11, 8}, {6, 8}},
                                 {{15, 12}, {23, 12}, {23, 23}, {15, 23}}, {{3, 13}, {7, 13}, {7, 15}, {3, 15}}};
  for (const auto& r : rectangles) {
    const POINT repeated[] = {r[0], r[1], r[1], r[2], r[3]};
    if (repeatCorner) Polygon(dc, repeated, 5);
    else Polygon(dc, r, 4);
  }
  std::vector<uint32_t> pixels(24 * 24);
  GetBitmapBits(bitmap, static_cast<long>(pixels.size() * 4), pixels.data());
  SelectClipRgn(dc, nullptr);
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
  SelectObject(dc, previousBitmap);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(clip),
                         static_cast<HGDIOBJ>(bitmap)})
    DeleteObject(object);
  DeleteDC(dc);
  return pixels;
}

TEST(GdiTest, UprightRectanglePolygonsFillTheirPixelsLikeAnyPolygon) {
  for (COLORREF outline : {RGB(0x20, 0x80, 0xC0), RGB(0, 0, 0)}) {
    SCOPED_TRACE(outline);
    const std::vector<uint32_t> fast = RectanglePolygons(false, outline);
    EXPECT_EQ(fast, RectanglePolygons(true, outline));
    EXPECT_GT(std::count(fast.begin(), fast.end(), fast[24 * 2 + 3]), 20);
  }
}

TEST(GdiTest, WindowsFacesAreDrawnWithThePinnedFamilies) {
  HDC dc = CreateDC("DISPLAY");
  LOGFONT lf;
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  HFONT times = CreateFontIndirect(&lf);
  std::strcpy(lf.lfFaceName, "Symbol");
  HFONT symbol = CreateFontIndirect(&lf);
  HGDIOBJ previous = SelectObject(dc, times);
  char face[LF_FACESIZE];
  GetTextFace(dc, sizeof face, face);
  EXPECT_STREQ(face, "Times New Roman");
  SIZE size;
  GetTextExtentPoint32(dc, "Hello World", 11, &size);
  EXPECT_EQ(size.cx, 79);  // Liberation Serif at 16 pixels, hinted for the screen
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
  SelectObject(dc, symbol);
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
  // Symbol byte 'a' is alpha: a glyph with ink, unlike a character the font lacks.
  GLYPHMETRICS alpha;
  EXPECT_NE(GetGlyphOutline(dc, 'a', GGO_METRICS, &alpha, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_GT(alpha.gmBlackBoxX, 2u);
  EXPECT_GT(alpha.gmCellIncX, 0);
  SelectObject(dc, previous);
  DeleteObject(times);
  DeleteObject(symbol);
  DeleteDC(dc);
}

// One drawing of many kinds on a 48 x 48 bitmap, through two contexts: clipped and unclipped
// fills, outlines, a curve drawn right after a fill (it must not take the fill's brush), turned
// text, an exclusive-or copy. Returns the pixels.
std::vector<uint32_t> MixedDrawing(bool held) {
  HBITMAP bitmap = CreateBitmap(48, 48, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr), other = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap), otherPrevious = SelectObject(other, bitmap);
  if (held) HoldBitmapPainter(bitmap);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 0, 0, 49, 49);
  HBRUSH red = CreateSolidBrush(RGB(200, 30, 30));
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 220));
  SelectObject(dc, red);
  SelectObject(dc, blue);
  HRGN clip = CreateRectRgn(4, 4, 30, 40);
  SelectClipRgn(dc, clip);
  const POINT quad[] = {{0, 2}, {40, 6}, {34, 44}, {3, 30}};
  Polygon(dc, quad, 4);
  SelectClipRgn(dc, nullptr);
  const POINT bow[] = {{10, 40}, {44, 2}, {2, 2}, {40, 40}};
  Polygon(dc, bow, 4);
  const POINT curve[] = {{2, 46}, {20, 20}, {30, 47}, {46, 30}};
  PolyBezier(dc, curve, 4);
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfEscapement = 900;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ previousFont = SelectObject(other, font);
  SetBkMode(other, TRANSPARENT);
  ExtTextOut(other, 20, 44, 0, nullptr, "Ag", 2, nullptr);
  SelectObject(other, GetStockObject(BLACK_PEN));
  MoveToEx(other, 0, 10, nullptr);
  LineTo(other, 47, 12);
  SetROP2(dc, R2_XORPEN);
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 8, 8, 20, 20);
  if (held) ReleaseBitmapPainter(bitmap);
  std::vector<uint32_t> pixels(48 * 48);
  GetBitmapBits(bitmap, static_cast<long>(pixels.size() * 4), pixels.data());
  SelectObject(other, previousFont);
  SelectObject(dc, previous);
  SelectObject(other, otherPrevious);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(blue), static_cast<HGDIOBJ>(clip),
                         static_cast<HGDIOBJ>(font), bitmap})
    DeleteObject(object);
  DeleteDC(dc);
  DeleteDC(other);
  return pixels;
}

TEST(GdiTest, AHeldPainterDrawsWhatAPainterPerCallDraws) {
  const std::vector<uint32_t> perCall = MixedDrawing(false);
  // White, red, blue, their exclusive-or's and the text's black at least.
  EXPECT_GE(std::set<uint32_t>(perCall.begin(), perCall.end()).size(), 5u);
  EXPECT_EQ(MixedDrawing(true), perCall);
}

// Text, a slanted line and a level line in black on a white 40 x 24 bitmap; the colours drawn.
std::set<uint32_t> ColoursOfTextAndLines(HBITMAP bitmap, std::vector<uint32_t>* pixels = nullptr) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Rectangle(dc, 0, 0, 41, 25);
  LOGFONT lf;
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ previousFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOut(dc, 1, 1, 0, nullptr, "Ag", 2, nullptr);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, 22, 2, nullptr);
  LineTo(dc, 38, 20);
  MoveToEx(dc, 2, 22, nullptr);
  LineTo(dc, 38, 22);
  std::vector<uint32_t> bits(40 * 24);
  GetBitmapBits(bitmap, static_cast<long>(bits.size() * 4), bits.data());
  SelectObject(dc, previousFont);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  if (pixels != nullptr) *pixels = bits;
  return {bits.begin(), bits.end()};
}

TEST(GdiTest, TextAndSlantedLinesAreAntiAliasedOnlyOnScreenBitmaps) {
  HBITMAP screen = CreateCompatibleBitmap(nullptr, 40, 24);
  HBITMAP plain = CreateBitmap(40, 24, 1, 32, nullptr);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 40;
  info.bmiHeader.biHeight = -24;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
  std::vector<uint32_t> smooth, crisp;
  EXPECT_GT(ColoursOfTextAndLines(screen, &smooth).size(), 2u);
  EXPECT_EQ(ColoursOfTextAndLines(plain, &crisp).size(), 2u);
  EXPECT_EQ(ColoursOfTextAndLines(dib).size(), 2u);
  // The text takes the room measured for it either way: its ink ends within a pixel of the same
  // column.
  auto inkRight = [](const std::vector<uint32_t>& pixels) {
    int right = -1;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 21; ++x)
        if ((pixels[static_cast<size_t>(y * 40 + x)] & 0xFFFFFF) != 0xFFFFFF) right = std::max(right, x);
    return right;
  };
  EXPECT_GT(inkRight(crisp), 10);
  EXPECT_NEAR(inkRight(smooth), inkRight(crisp), 1);
  // The level line is the same row of pixels either way, its last pixel left out.
  EXPECT_TRUE(std::equal(smooth.begin() + 22 * 40, smooth.begin() + 23 * 40, crisp.begin() + 22 * 40));
  EXPECT_EQ(crisp[22 * 40 + 38] & 0xFFFFFF, 0xFFFFFFu);
  for (HBITMAP bitmap : {screen, plain, dib}) DeleteObject(bitmap);
}

// Liberation Sans (the menus' and dialogs' Arial) at 11 pixels, smoothed for the screen.
QFont SmoothSans() {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoFontMerging |
                                                          QFont::PreferNoShaping));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

// A word as Qt draws that font by itself, glyph after glyph: the picture it must make on the
// screen.
QImage WordAsQtDrawsIt(const char* word, QSize size) {
  const QFont font = SmoothSans();
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(2, 2 + QFontMetrics(font).ascent()), QString::fromLatin1(word));
  return image;
}

// The words of the menus and dialogs stand on the screen as Qt draws them, with no gap inside
// them ("w ith", "Brow ser" came from glyphs smoothed for the screen placed at the advances of
// the crisp ones), and take the room they are measured to take.
TEST(GdiTest, ScreenTextStandsAsTheSmoothFontDrawsIt) {
  const QSize size(90, 20);
  HBITMAP screen = CreateCompatibleBitmap(nullptr, size.width(), size.height());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, screen);
  HGDIOBJ previousFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (const char* word : {"with", "window", "down", "Browser", "Knowledge"}) {
    SCOPED_TRACE(word);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, 0, 0, size.width() + 1, size.height() + 1);
    const int length = static_cast<int>(std::strlen(word));
    ExtTextOut(dc, 2, 2, 0, nullptr, word, length, nullptr);
    std::vector<uint32_t> bits(static_cast<size_t>(size.width() * size.height()));
    GetBitmapBits(screen, static_cast<long>(bits.size() * 4), bits.data());
    const QImage expected = WordAsQtDrawsIt(word, size);
    int differing = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        differing += (bits[static_cast<size_t>(y * size.width() + x)] & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
    SIZE measured;
    GetTextExtentPoint32(dc, word, length, &measured);
    EXPECT_EQ(measured.cx, QFontMetrics(SmoothSans()).horizontalAdvance(QString::fromLatin1(word)));
  }
  SelectObject(dc, previousFont);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(screen);
}

}  // namespace
}  // namespace win
