// Graphics objects, device contexts, stock objects, colours and the display's capabilities.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/gdi/bitmap_painter.h"
#include "platform/gdi/device_jobs.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/geometric_pens.h"

namespace win {
namespace {

// Keeps the graphics objects and device contexts, and turns a context's state into a QPainter
// ready to draw. A context starts out with stock objects; SelectObject swaps a pointer in it and
// hands the former object back without changing who owns either. When something is drawn,
// SurfacePainter picks the painter from the context: the one held on its bitmap, a new one on the
// bitmap's image, or the print job's. DeviceColour reduces colours to black or white for
// monochrome contexts. Contexts hold plain pointers, so an object must be selected out before
// DeleteObject frees it.
int gLiveObjects = 0;

Pen* MakeStockPen(int style, COLORREF colour) {
  auto* pen = new Pen;
  pen->style = style;
  pen->colour = colour;
  pen->stock = true;
  return pen;
}

Brush* MakeStockBrush(bool hollow, COLORREF colour) {
  auto* brush = new Brush;
  brush->hollow = hollow;
  brush->colour = colour;
  brush->stock = true;
  return brush;
}

// The 1 x 1 monochrome bitmap a new memory context holds until another is selected.
Bitmap* StockBitmap() {
  // Built on the first call and then shared by the memory contexts; the stock mark makes
  // DeleteObject refuse it.
  static Bitmap* bitmap = [] {
    auto* b = new Bitmap;
    b->image = QImage(1, 1, QImage::Format_RGB32);
    b->image.fill(Qt::white);
    // The depth is recorded apart from the image, which stores its pixels in 32 bits all the same.
    b->bitsPixel = 1;
    b->stock = true;
    return b;
  }();
  return bitmap;
}

// Only a memory context gets a bitmap here. GetDC adds the window's surface afterwards, and a
// printer context gets a print job instead.
DeviceContext* NewContext(bool memory) {
  auto* dc = new DeviceContext;
  dc->memory = memory;
  dc->pen = static_cast<Pen*>(GetStockObject(BLACK_PEN));
  dc->brush = static_cast<Brush*>(GetStockObject(WHITE_BRUSH));
  dc->font = SystemFont();
  if (memory) dc->bitmap = StockBitmap();
  return dc;
}

// The screen as the offscreen and window platforms report it: its size, and the logical
// resolution for both the logical and the physical one (the millimetre sizes are derived from
// it), so text scales are the same on every machine with the same logical resolution.
struct ScreenFacts {
  int width = 1024;
  int height = 768;
  int dpiX = 96;
  int dpiY = 96;
};

// Without a primary screen the defaults stand: 1024 x 768 at 96 dots per inch. Qt must be running
// before the screen is asked for, hence the first call.
ScreenFacts Screen() {
  EnsureGuiApplication();
  ScreenFacts facts;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    facts.width = screen->geometry().width();
    facts.height = screen->geometry().height();
    facts.dpiX = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    facts.dpiY = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  }
  return facts;
}

}  // namespace

// Stock pens and brushes are counted as well and are not freed, so compare two readings of the
// count rather than expecting zero.
GdiObject::GdiObject(ObjectType objectType) : type(objectType) { ++gLiveObjects; }
GdiObject::~GdiObject() { --gLiveObjects; }
int LiveGdiObjects() { return gLiveObjects; }

// The two types order their channels differently, so the value is rebuilt channel by channel; qRgb
// sets alpha to 255. RGB(0, 0, 128) becomes 0xFF000080.
QRgb ToQRgb(COLORREF colour) {
  return qRgb(static_cast<int>(GetRValue(colour)), static_cast<int>(GetGValue(colour)),
              static_cast<int>(GetBValue(colour)));
}
COLORREF FromQRgb(QRgb pixel) {
  // Each channel is 0..255.
  return RGB(static_cast<unsigned>(qRed(pixel)), static_cast<unsigned>(qGreen(pixel)),
             static_cast<unsigned>(qBlue(pixel)));
}

QColor DeviceColour(const DeviceContext& dc, COLORREF colour) {
  if (dc.monochrome()) {
    int sum = static_cast<int>(GetRValue(colour) + GetGValue(colour) + GetBValue(colour));
    // The channels add up to 0..765 and 384 is three times 128. RGB(128, 128, 128) gives 384 and
    // turns white, while pure red gives 255 and turns black.
    return sum >= 384 ? QColor(Qt::white) : QColor(Qt::black);
  }
  return QColor(ToQRgb(colour));
}

// Leaves early, without a painter, when the context has nothing to draw on or a painter cannot
// begin; the context is then not marked as drawn on.
SurfacePainter::SurfacePainter(const DeviceContext& dc, int rop2, StateUse use) {
  const std::optional<QRegion> clip = dc.effectiveClip();
  // QPainter allows one active painter on an image, so while a bitmap is held its drawings must
  // share the held painter; a second begin would fail.
  if (QImage* surface = dc.surface(); surface != nullptr && dc.bitmap->painterHolds > 0) {
    UseHeldPainter(*dc.bitmap, clip, use);
    if (painter_ == nullptr) return;
  } else {
    if (surface != nullptr) {
      if (!own_.emplace().begin(surface)) return;
      painter_ = &*own_;
    } else if (dc.devicePainter != nullptr && dc.devicePainter->isActive()) {
      painter_ = dc.devicePainter;
      // The print job's painter outlives this object, so its state is saved here and the
      // destructor puts it back.
      painter_->save();
      saved_ = true;
    } else {
      return;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
    if (clip) painter_->setClipRegion(*clip);
  }
  // Set as soon as there is a painter, whatever is drawn later; DeleteDC passes it on when it
  // returns a window's surface.
  dc.drew = true;
  switch (rop2) {
    case R2_XORPEN: painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_NOT: painter_->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    // Source replaces the pixels instead of blending them. It is set explicitly because a held
    // painter used without a save still has the mode of the drawing before. Raster operations not
    // named above also end up here.
    default: painter_->setCompositionMode(QPainter::CompositionMode_Source); break;
  }
}

// Makes the held painter at the first drawing rather than when the hold starts. If it cannot
// begin, painter_ stays unset and the constructor gives up.
void SurfacePainter::UseHeldPainter(Bitmap& bitmap, const std::optional<QRegion>& clip, StateUse use) {
  if (!bitmap.heldPainter) {
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&bitmap.image)) return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, false);
    bitmap.heldPainter = std::move(painter);
    // A new painter has no clip, so the record of the clip is emptied to match it.
    bitmap.heldClip.reset();
  }
  painter_ = bitmap.heldPainter.get();
  // The clip stays in the painter's base state while drawing after drawing keeps it.
  if (bitmap.heldClip != clip) {
    if (clip) painter_->setClipRegion(*clip);
    else painter_->setClipping(false);
    bitmap.heldClip = clip;
  }
  // The save comes after the clip is set, so the restore does not undo the clip and heldClip still
  // describes the painter.
  if (use == kOwnState) {
    painter_->save();
    saved_ = true;
  } else {
    // Nothing is saved on this path, so the pen and brush left by the drawing before are cleared.
    // Other state is not reset, so a drawing that changes a transform, for instance, should ask
    // for kOwnState.
    painter_->setPen(QPen());
    painter_->setBrush(Qt::NoBrush);
  }
}

SurfacePainter::~SurfacePainter() {
  if (saved_) painter_->restore();
}

void HoldBitmapPainter(HBITMAP handle) {
  if (Bitmap* bitmap = As<Bitmap>(handle); bitmap != nullptr) ++bitmap->painterHolds;
}

// Holds nest: after two holds the painter survives the first release and is ended by the second. A
// release without a hold is ignored.
void ReleaseBitmapPainter(HBITMAP handle) {
  Bitmap* bitmap = As<Bitmap>(handle);
  if (bitmap == nullptr || bitmap->painterHolds == 0) return;
  if (--bitmap->painterHolds == 0) {
    bitmap->heldPainter.reset();
    bitmap->heldClip.reset();
  }
}

// Does not look at the hollow flag, so callers must skip hollow brushes themselves; NULL_BRUSH
// would come out as a black fill.
QBrush FillBrush(const DeviceContext& dc, const Brush& brush) {
  if (brush.pattern.isNull()) return QBrush(DeviceColour(dc, brush.colour));
  // A monochrome pattern: 0 bits in the text colour, 1 bits in the background colour.
  QImage tile = brush.pattern.convertToFormat(QImage::Format_RGB32);
  const QRgb ink = DeviceColour(dc, dc.textColour).rgb();
  const QRgb paper = DeviceColour(dc, dc.bkColour).rgb();
  for (int y = 0; y < tile.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
    // Grey level 127 becomes ink and 128 becomes paper. The colours are those of the context at
    // this moment, so the brush has to be made anew after they change.
    for (int x = 0; x < tile.width(); ++x) row[x] = (qGray(row[x]) < 128) ? ink : paper;
  }
  return QBrush(tile);
}

// The first call makes all six pens and brushes whatever the index, raising the object count by 6;
// the GUI font waits until it is asked for. An unknown index gives null.
HGDIOBJ GetStockObject(int index) {
  static Brush* white = MakeStockBrush(false, RGB(255, 255, 255));
  static Brush* black = MakeStockBrush(false, 0);
  static Brush* hollow = MakeStockBrush(true, 0);
  static Pen* whitePen = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
  static Pen* blackPen = MakeStockPen(PS_SOLID, 0);
  static Pen* nullPen = MakeStockPen(PS_NULL, 0);
  switch (index) {
    case WHITE_BRUSH: return white;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return hollow;
    case WHITE_PEN: return whitePen;
    case BLACK_PEN: return blackPen;
    case NULL_PEN: return nullPen;
    case SYSTEM_FONT: return SystemFont();
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: {
      static Font* gui = [] {
        LOGFONT lf;
        lf.lfHeight = -11;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
        Font* font = As<Font>(CreateFontIndirect(&lf));
        // Marked only after creation, since CreateFontIndirect makes ordinary fonts; from here on
        // DeleteObject refuses it.
        font->stock = true;
        return font;
      }();
      return gui;
    }
    default: return nullptr;
  }
}

HDC CreateDC(const char*) { return NewContext(false); }
HDC CreateCompatibleDC(HDC) { return NewContext(true); }
// With a null window the context has no bitmap and serves for queries such as GetDeviceCaps. Each
// call makes a new context, so each needs its own ReleaseDC.
HDC GetDC(HWND window) {
  DeviceContext* dc = NewContext(false);
  if (window != nullptr) {
    dc->window = window;
    dc->bitmap = WindowSurface(window);
    if (dc->bitmap != nullptr) dc->systemClip = QRegion(dc->bitmap->image.rect());
  }
  return dc;
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

BOOL DeleteDC(HDC dc) {
  // The surface goes back while the context still exists, because the window, bitmap and drawn
  // mark are read from it.
  if (dc != nullptr && dc->window != nullptr) ReleaseWindowSurface(dc->window, dc->bitmap, dc->drew);
  delete dc;
  return dc != nullptr;
}

// Returns the former object so that the caller can select it back. A region is the exception: it
// sets the clip and still returns null, so null alone does not mean failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  switch (object->type) {
    case ObjectType::Pen: return std::exchange(dc->pen, static_cast<Pen*>(object));
    case ObjectType::Brush: return std::exchange(dc->brush, static_cast<Brush*>(object));
    case ObjectType::Font: return std::exchange(dc->font, static_cast<Font*>(object));
    case ObjectType::Bitmap:
      // Other contexts have their surface fixed by the window or printer, so a bitmap is refused
      // there.
      if (!dc->memory) return nullptr;
      return std::exchange(dc->bitmap, static_cast<Bitmap*>(object));
    case ObjectType::Region:
      SelectClipRgn(dc, static_cast<HRGN>(object));
      return nullptr;
    case ObjectType::Palette: return nullptr;  // SelectPalette
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  // Stock objects are shared between contexts, so deleting one would leave the others with a
  // dangling pointer.
  if (object == nullptr || object->stock) return 0;
  delete object;
  return 1;
}

// The setters return the former value for restoring later; a null context gives 0, or CLR_INVALID
// for colours.
int SetROP2(HDC dc, int mode) { return dc ? std::exchange(dc->rop2, mode) : 0; }
int GetROP2(HDC dc) { return dc ? dc->rop2 : 0; }
COLORREF SetTextColor(HDC dc, COLORREF colour) {
  return dc ? std::exchange(dc->textColour, colour) : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF colour) { return dc ? std::exchange(dc->bkColour, colour) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->bkColour : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc ? std::exchange(dc->bkMode, mode) : 0; }
unsigned SetTextAlign(HDC dc, unsigned align) { return dc ? std::exchange(dc->textAlign, align) : 0; }

COLORREF GetNearestColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  return FromQRgb(DeviceColour(*dc, colour).rgb());
}

BOOL GdiFlush() { return 1; }


HPEN CreatePen(int style, int width, COLORREF colour) {
  auto* pen = new Pen;
  pen->style = style;
  pen->width = width;
  pen->colour = colour;
  return pen;
}

// Accepts only solid geometric pens at least 1 wide, with a solid brush and no dash list; anything
// else gives null. End cap and join bits pass the test but are not kept in the pen.
HPEN ExtCreatePen(int style, int width, const LOGBRUSH* brush, uint32_t styleCount,
                  const uint32_t* styles) {
  if ((style & PS_TYPE_MASK) != PS_GEOMETRIC || (style & PS_STYLE_MASK) != PS_SOLID ||
      brush == nullptr || brush->lbStyle != BS_SOLID || styleCount != 0 || styles != nullptr ||
      width < 1)
    return nullptr;
  // The pen's type stays in its style, as the geometric lines look for it.
  return CreatePen(PS_GEOMETRIC | PS_SOLID, width, brush->lbColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto* brush = new Brush;
  brush->colour = colour;
  return brush;
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
  Bitmap* pattern = As<Bitmap>(handle);
  if (pattern == nullptr || pattern->image.isNull()) return nullptr;
  auto* brush = new Brush;
  // A copy of its own, so the bitmap may be changed or deleted while the brush lives on.
  brush->pattern = pattern->image.copy();
  return brush;
}

int GetDeviceCaps(HDC dc, int index) {
  // A printer context is also made by CreateDC, so its job must be looked for before the screen's
  // figures are used.
  if (dc != nullptr && dc->printer != nullptr) return PrinterDeviceCaps(*dc->printer, index);
  const bool mono = dc != nullptr && dc->monochrome();
  const ScreenFacts screen = Screen();
  switch (index) {
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    // Millimetres rounded down, so that pixels * 254 / (millimetres * 10) gives the resolution back.
    case HORZSIZE: return screen.width * 254 / (screen.dpiX * 10);
    // For 768 pixels at 96 dots per inch: 195072 / 960 gives 203, and 195072 / 2030 leads back to
    // 96.
    case VERTSIZE: return screen.height * 254 / (screen.dpiY * 10);
    case LOGPIXELSX: return screen.dpiX;
    case LOGPIXELSY: return screen.dpiY;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case SIZEPALETTE: return 0;
    default: return 0;
  }
}

COLORREF GetSysColor(int index) {
  // The classic interface colours: grey faces, navy captions, black text on white windows.
  static constexpr COLORREF kColours[COLOR_COUNT] = {
      RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
      RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
      RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
      RGB(255, 255, 225), RGB(192, 192, 192), RGB(0, 0, 255),     RGB(16, 132, 208),
      RGB(181, 181, 181)};
  // An index out of range gives 0, which is also black, so callers cannot tell the two apart. The
  // table is read by position and must keep the order of the COLOR_ constants.
  return index >= 0 && index < COLOR_COUNT ? kColours[index] : 0;
}


}  // namespace win
