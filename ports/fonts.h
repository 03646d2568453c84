// Fonts by number. A face number indexes the sorted table of installed families; a font number
// indexes the process-wide font cache of faces at a point size with a style. The cache makes the
// device font for a port's text scale on demand (at most 253 live at once) and gives layout
// metrics that depend on size and scale alone.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace zv {

constexpr int kFontBold = 1;
constexpr int kFontItalic = 2;
constexpr int kFontUnderline = 4;
constexpr int kFontRingSize = 253;
constexpr int kErrFontList = 610;

struct FontMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t lineHeight = 0;
  int32_t halfHeight = 0;
  int32_t quarterHeight = 0;
};

struct FontSpec {
  int32_t face = 0;
  int32_t scale = 0;  // the text scale the device font was made for
  int32_t size = 0;   // points
  int32_t escapement = 0;
  int32_t style = 0;
  win::HFONT font = nullptr;
  // The device font's text metrics.
  int32_t deviceHeight = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internalLeading = 0;
  int32_t externalLeading = 0;
  int32_t overhang = 0;
  uint8_t pitchAndFamily = 0;
};

struct FontEntry {
  FontMetrics metrics;
  FontSpec spec;
  int32_t metricsScale = -1;
  int32_t size = 0;
};

// A font as documents and dialogs store it.
struct FontDescription {
  char face[32] = {};
  int32_t size = 0;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t reserved[2] = {};
};

// Set-up and shutdown.
void BuildFontTable(win::HDC reference);
void InitFontCache();
void DeleteFontObjects();
bool FontTableBuilt();

// Faces.
int FaceCount();
const win::LOGFONT& FaceRecord(int face);
int FontNumberOfName(const char* name);  // a face number, or -1
void GetFontFaceName(int face, char (&buffer)[32]);
char FontClassOfFace(const char* faceName);
char FontSymbolClass(int face);
int SymbolFace();  // "Symbol", or -1
int DravinFace();  // the Dravin symbol font, or -1
void SetUseDravinFont(bool use);
int DefaultCharSet();
void FontNameHook(const char* faceName);
void FontUseHook(const void* user);

// Font numbers.
int FindOrAddFont(FontSpec& spec, int32_t size);
int FontNumberForLetter(char letter);
int FontNumberForSpec(const FontDescription& description);
void GetFontSpec(int font, FontDescription& description);
bool SameFontSpec(FontSpec& spec, const FontSpec& entry);
int FontCount();
const FontEntry& FontEntryOf(int font);
int DefaultFontNumber();
int DefaultLineHeight();
int LiveDeviceFonts();

// Device fonts and metrics.
void EnsureFontObject(int font, int32_t scale, int32_t escapement);
void FontRecordAtSize(int font, int32_t scale, FontMetrics& metrics);
const FontEntry& FontMetricsAtSize(int font, int32_t scale);
// Layout metrics of a size at a scale (what FontMetricsAtSize caches).
FontMetrics LayoutMetrics(int32_t size, int32_t scale);

// While one lives, device fonts are measured on `reference` instead of a new display context.
class FontReferenceDc {
 public:
  explicit FontReferenceDc(win::HDC reference);
  ~FontReferenceDc();
  FontReferenceDc(const FontReferenceDc&) = delete;
  FontReferenceDc& operator=(const FontReferenceDc&) = delete;

 private:
  win::HDC previous_;
};

// Characters.
bool IsLeadByte(uint8_t byte);
int CharWordClass(uint8_t character);  // 0 letter, 1 digit-like, 2 punctuation, 3 blank
int SlantClassOf(uint8_t character);
int CharIndexAtWidth(const char* text, int font, int width);
int TextWidthToPos(const char* text, int font, int position);

// The face table.
void EnumerateFonts(win::HDC dc);
void SortFontNames();

// The standard PostScript name of a face in a style.
void StandardPSFontName(win::HFONT font, int style, const char* faceName, char (&name)[64]);

}  // namespace zv
