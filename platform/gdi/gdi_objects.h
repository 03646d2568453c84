// What the graphics handles of gdi.h hold, for the files of the layer itself.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"

namespace win {

enum class ObjectType { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
  explicit GdiObject(ObjectType objectType);
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ObjectType type;
  bool stock = false;  // stock objects are never deleted
};

struct Pen : GdiObject {
  static constexpr ObjectType kType = ObjectType::Pen;
  Pen() : GdiObject(kType) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct Brush : GdiObject {
  static constexpr ObjectType kType = ObjectType::Brush;
  Brush() : GdiObject(kType) {}
  bool hollow = false;
  COLORREF colour = 0;
  QImage pattern;  // a monochrome pattern (black = 0 bits, white = 1 bits); null for a solid brush
};

struct Font : GdiObject {
  static constexpr ObjectType kType = ObjectType::Font;
  Font() : GdiObject(kType) {}
  LOGFONT logFont;
  QFont qfont;
  bool symbolCharset = false;
  // Made at their first use: the font's crisp glyphs, and the same glyphs anti-aliased for the
  // screen, whose advances text is measured with wherever it is drawn.
  mutable std::optional<QRawFont> crispGlyphs;
  mutable std::optional<QRawFont> smoothGlyphs;
  // For a symbol font on paper: the text face at the same size, which draws the characters the
  // symbol font's bytes stand for from their Unicode codes.
  mutable std::optional<QRawFont> unicodeGlyphs;
  // Text measured in this font (a layout measures the same numbers and names over and over):
  // its line height once, and each string's advance by its bytes, up to a bound.
  mutable std::optional<int> lineHeight;
  mutable std::unordered_map<std::string, int> advances;
};

struct Bitmap : GdiObject {
  static constexpr ObjectType kType = ObjectType::Bitmap;
  Bitmap() : GdiObject(kType) {}
  QImage image;        // always Format_RGB32; a monochrome bitmap holds only black and white
  int bitsPixel = 32;  // 1 for a monochrome bitmap
  bool dibSection = false;
  // A window's backing store or a bitmap made compatible with the screen: what is drawn on it is
  // meant to be looked at there, so its text and slanted lines are anti-aliased.
  bool forScreen = false;
  // While held (HoldBitmapPainter), the painter all drawing on the image shares, opened at the
  // first drawing, and the clip its base state has.
  int painterHolds = 0;
  std::unique_ptr<QPainter> heldPainter;
  std::optional<QRegion> heldClip;
};

struct Region : GdiObject {
  static constexpr ObjectType kType = ObjectType::Region;
  Region() : GdiObject(kType) {}
  QRegion region;
};

struct Palette : GdiObject {
  static constexpr ObjectType kType = ObjectType::Palette;
  Palette() : GdiObject(kType) {}
  std::vector<PALETTEENTRY> entries;
};

// The object behind a handle when it has type T, else null.
template <class T>
T* As(HGDIOBJ object) {
  return object != nullptr && object->type == T::kType ? static_cast<T*>(object) : nullptr;
}

struct MetafileRecorder;
struct PrinterJob;

struct DeviceContext {
  DeviceContext();
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  bool memory = false;  // a memory context draws into its selected bitmap; others have no surface
  Bitmap* bitmap = nullptr;
  // A metafile context records, a printer context prints: both draw through one painter that
  // stays open (the recording's, or the page's between StartDoc and EndDoc).
  std::unique_ptr<MetafileRecorder> recorder;
  std::unique_ptr<PrinterJob> printer;
  QPainter* devicePainter = nullptr;
  Pen* pen = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  Palette* palette = nullptr;
  COLORREF textColour = 0;
  COLORREF bkColour = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  unsigned textAlign = TA_TOP;
  std::optional<QRegion> clip;  // device coordinates
  // A window's context: the window, and the part of its client area drawing may reach (the
  // update region while painting); SelectClipRgn works within it.
  HWND window = nullptr;
  std::optional<QRegion> systemClip;
  // Whether anything has been drawn on the surface through this context: a window's context
  // shows the window's store again when it is released only then.
  mutable bool drew = false;
  POINT position;
  bool inPath = false;
  QPainterPath path;

  // The clip drawing obeys: the selected clip within the system clip.
  std::optional<QRegion> effectiveClip() const {
    if (!systemClip) return clip;
    return clip ? clip->intersected(*systemClip) : *systemClip;
  }
  QImage* surface() const { return bitmap != nullptr && !bitmap->image.isNull() ? &bitmap->image : nullptr; }
  // Whether drawing reaches anything: a surface or an open device painter.
  bool drawable() const { return surface() != nullptr || (devicePainter != nullptr && devicePainter->isActive()); }
  bool monochrome() const { return bitmap != nullptr && bitmap->bitsPixel == 1; }
  // Whether text and slanted lines are anti-aliased: on a screen surface, never on a printer, a
  // recorded picture, a device-independent or a monochrome bitmap. Metrics are the same either way.
  bool smooth() const {
    return surface() != nullptr && bitmap->forScreen && !monochrome() && recorder == nullptr && printer == nullptr;
  }
};

// The window layer's side of window contexts: the backing store a new context of the window
// draws into (null for no window), and the notice that a context of it is gone (what it drew is
// shown; the store of a window destroyed meanwhile is freed with its last context).
Bitmap* WindowSurface(HWND window);
void ReleaseWindowSurface(HWND window, Bitmap* store, bool drew);

// Qt must be running (a QGuiApplication, the pinned fonts) before fonts or text are used.
void EnsureGuiApplication();

// The colour a context really draws for a colour reference: the palette flags dropped, and black
// or white on a monochrome bitmap.
QColor DeviceColour(const DeviceContext& dc, COLORREF colour);
QRgb ToQRgb(COLORREF colour);
COLORREF FromQRgb(QRgb pixel);

// A painter on the context's surface, clipped to its clip region, with the raster operation of
// `rop2` (R2_COPYPEN, R2_XORPEN or R2_NOT); inactive when the context has no surface. Drawing
// that changes more of the painter than its pen, brush and raster operation (a transform, a font,
// the clip) says kOwnState: what it changed is undone afterwards on a painter that is shared.
class SurfacePainter {
 public:
  enum StateUse { kPenAndBrush, kOwnState };
  SurfacePainter(const DeviceContext& dc, int rop2, StateUse use = kPenAndBrush);
  ~SurfacePainter();
  SurfacePainter(const SurfacePainter&) = delete;
  SurfacePainter& operator=(const SurfacePainter&) = delete;
  bool active() const { return painter_ != nullptr && painter_->isActive(); }
  QPainter& operator*() { return *painter_; }
  QPainter* operator->() { return painter_; }

 private:
  // The bitmap's held painter, clipped to `clip`, with a fresh pen and brush.
  void UseHeldPainter(Bitmap& bitmap, const std::optional<QRegion>& clip, StateUse use);

  std::optional<QPainter> own_;  // opened only where no held or device painter serves
  QPainter* painter_ = nullptr;
  bool saved_ = false;  // drawing on a device painter: its state is restored afterwards
};

// The brush a context fills with: solid, or the pattern in the text and background colours.
QBrush FillBrush(const DeviceContext& dc, const Brush& brush);

// The Unicode text of bytes drawn in `font` (its charset decides the mapping).
QString TextForFont(const Font* font, const char* text, int count);
// The stock font a new context starts with.
Font* SystemFont();

}  // namespace win
