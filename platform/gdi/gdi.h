// The graphics services the drawing ports call, in the shape of the Windows graphics interface:
// device contexts, pens, brushes, fonts, bitmaps and regions, with the Windows names and constant
// values the ports compute with. Built on Qt: a bitmap is a QImage, drawing goes through QPainter
// with antialiasing off, and the raster operations are bitwise.
//
// Pixel rules follow the Windows ones: a rectangle or polygon fill covers the pixels whose centres
// lie inside (so the right and bottom edges stay out), a rectangle or ellipse drawn without a pen
// is one pixel smaller on the right and bottom, and a one-pixel line leaves out its last pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace win {

using COLORREF = uint32_t;  // 0x00BBGGRR, with 0x02000000 marking a palette-relative colour
using BOOL = int;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr COLORREF PALETTERGB(unsigned r, unsigned g, unsigned b) { return 0x02000000 | RGB(r, g, b); }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};
struct SIZE {
  int32_t cx = 0;
  int32_t cy = 0;
};
struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Handles. Every graphics object is a GdiObject (a pen, brush, font, bitmap or region; a call
// given an object of another type fails); a device context is a DeviceContext.
struct GdiObject;
struct DeviceContext;
struct WindowHandle;  // windows come with the window layer
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;
using HFONT = GdiObject*;
using HBITMAP = GdiObject*;
using HRGN = GdiObject*;
using HICON = GdiObject*;  // an icon is drawn as a bitmap with its own size
using HDC = DeviceContext*;
using HWND = WindowHandle*;

// Raster operations of pens (SetROP2) and of copies (BitBlt).
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t DSTINVERT = 0x00550009;

// Pens, brushes and stock objects.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Text.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned ETO_OPAQUE = 2;
constexpr unsigned ETO_CLIPPED = 4;
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int OUT_TT_PRECIS = 4;
constexpr int DRAFT_QUALITY = 1;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int DEFAULT_PITCH = 0;
constexpr int FIXED_PITCH = 1;
constexpr int VARIABLE_PITCH = 2;
constexpr int FF_DONTCARE = 0x00;
constexpr int FF_ROMAN = 0x10;
constexpr int FF_SWISS = 0x20;
constexpr int FF_MODERN = 0x30;
constexpr int FF_DECORATIVE = 0x50;
constexpr int TMPF_FIXED_PITCH = 0x01;  // set for a variable-pitch font, as on Windows
constexpr int TMPF_VECTOR = 0x02;
constexpr int TMPF_TRUETYPE = 0x04;
constexpr uint32_t TRUETYPE_FONTTYPE = 0x04;
constexpr unsigned GGO_METRICS = 0;
constexpr uint32_t GDI_ERROR = 0xFFFFFFFF;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
  int32_t lfHeight = 0;  // < 0: character height (em) in pixels; > 0: cell height
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;  // tenths of a degree, counter-clockwise
  int32_t lfOrientation = 0;
  int32_t lfWeight = FW_NORMAL;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = ANSI_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

struct GLYPHMETRICS {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  POINT gmptGlyphOrigin;  // x: left of the ink from the pen; y: top of the ink above the baseline
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};
struct FIXED {
  uint16_t fract = 0;
  int16_t value = 0;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};

// Bitmaps.
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 1;
  uint16_t bmBitsPixel = 0;
  void* bmBits = nullptr;
};
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows from the top
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};
constexpr uint32_t BI_RGB = 0;
constexpr unsigned DIB_RGB_COLORS = 0;
constexpr int OBM_COMBO = 32738;

// Regions.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// Device capabilities.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;

// Palettes. The display is true colour: a palette selected into a context changes no colour, and
// the system palette has no entries to read or change.
using HPALETTE = GdiObject*;
constexpr uint8_t PC_NOCOLLAPSE = 0x04;
struct PALETTEENTRY {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
};
struct LOGPALETTE {
  uint16_t palVersion = 0x300;
  uint16_t palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
HPALETTE CreatePalette(const PALETTEENTRY* entries, int count);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// The number of system palette entries that changed.
unsigned RealizePalette(HDC dc);
unsigned GetSystemPaletteEntries(HDC dc, unsigned start, unsigned count, PALETTEENTRY* entries);
int GetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, PALETTEENTRY* entries);

// Metafiles: recorded drawing that plays back on any context, with comment records (escape
// MFCOMMENT) the program finds again. A metafile context records what is drawn on it; its
// bits are a self-contained byte form of the recording that SetMetaFileBitsEx reads back.
struct MetafileData;
using HMETAFILE = MetafileData*;
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;
constexpr int MFCOMMENT = 15;
struct METAFILEPICT {
  int32_t mm = 0;
  int32_t xExt = 0;  // hundredths of a millimetre for MM_ANISOTROPIC
  int32_t yExt = 0;
  HMETAFILE hMF = nullptr;
};
// A picture that is larger than this in bytes is refused when read.
constexpr uint32_t kMaxMetafileBits = 32u << 20;

// Printing: the results of the page calls.
constexpr int SP_ERROR = -1;
constexpr int NUMCOLORS = 24;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
using ABORTPROC = BOOL (*)(HDC dc, int error);
struct DOCINFO {
  int32_t cbSize = sizeof(DOCINFO);
  const char* lpszDocName = nullptr;
  const char* lpszOutput = nullptr;
};

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_COUNT = 29;
COLORREF GetSysColor(int index);

// Device contexts. "DISPLAY" gives a context of the screen that measures and reports the
// display's capabilities; drawing on it changes nothing until a window layer gives it a surface.
HDC CreateDC(const char* driver);
HDC CreateCompatibleDC(HDC reference);  // null: compatible with the screen
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window);  // null: the screen
int ReleaseDC(HWND window, HDC dc);
int GetDeviceCaps(HDC dc, int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
unsigned SetTextAlign(HDC dc, unsigned align);
COLORREF GetNearestColor(HDC dc, COLORREF colour);
BOOL GdiFlush();

// Pens and brushes.
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreatePatternBrush(HBITMAP pattern);

// Shapes, lines and paths (device coordinates).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL InvertRect(HDC dc, const RECT* rect);
// A caption button (DFC_CAPTION with DFCS_CAPTIONCLOSE, DFCS_CAPTIONMIN, DFCS_CAPTIONMAX or
// DFCS_CAPTIONRESTORE, and DFCS_PUSHED while it is held down) filling the rectangle.
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;
constexpr unsigned DFCS_CAPTIONMIN = 0x0001;
constexpr unsigned DFCS_CAPTIONMAX = 0x0002;
constexpr unsigned DFCS_CAPTIONRESTORE = 0x0003;
constexpr unsigned DFCS_PUSHED = 0x0200;
BOOL DrawFrameControl(HDC dc, const RECT* rect, unsigned type, unsigned state);
BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL PolyBezier(HDC dc, const POINT* points, uint32_t count);
BOOL StrokeAndFillPath(HDC dc);
BOOL StrokePath(HDC dc);

// Text: bytes in the notebook's 8-bit character set, or in the symbol character set for a font
// whose charset is SYMBOL_CHARSET.
HFONT CreateFontIndirect(const LOGFONT* font);
BOOL ExtTextOut(HDC dc, int x, int y, unsigned options, const RECT* rect, const char* text, int count,
                const int* dx);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
int GetTextFace(HDC dc, int size, char* name);
uint32_t GetGlyphOutline(HDC dc, unsigned character, unsigned format, GLYPHMETRICS* metrics,
                         uint32_t bufferSize, void* buffer, const MAT2* transform);
using FONTENUMPROC = int (*)(const LOGFONT* font, const TEXTMETRIC* metrics, uint32_t fontType,
                             intptr_t data);
// Calls proc once per installed family (with face == null) until it returns 0.
int EnumFontFamilies(HDC dc, const char* face, FONTENUMPROC proc, intptr_t data);

// Bitmaps. A colour bitmap has the screen's 32 bits per pixel; a DIB section's bits are 32-bit
// rows from the top in blue, green, red, unused byte order whatever bit count was asked for.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, unsigned usage, void** bits, void* section,
                         uint32_t offset);
HBITMAP LoadBitmap(unsigned id);  // a bitmap or picture resource, or OBM_COMBO; null when none
HICON LoadIcon(unsigned id);      // null: the program has no icon resources of its own yet
int GetObject(HGDIOBJ object, int size, void* out);
long GetBitmapBits(HBITMAP bitmap, long size, void* bits);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            uint32_t rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t rop);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
int CombineRgn(HRGN target, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
int SelectClipRgn(HDC dc, HRGN region);  // null removes the clip

// Printing on a context that prints; any other context answers SP_ERROR.
int StartDoc(HDC dc, const DOCINFO* info);
int EndDoc(HDC dc);
int StartPage(HDC dc);
int EndPage(HDC dc);
int AbortDoc(HDC dc);

// The installed file that draws a font (through fontconfig): 2 when styleMode asks for the
// font's own weight and slant and a file of exactly that style exists, 1 for the face's first file
// otherwise, 0 when the face has no file; the path is set for 1 and 2.
int FindFontFile(HFONT font, bool styleMode, std::string& path);
// The PostScript name (name record 6) of a TrueType or OpenType font file; false when the file
// does not open, is of another kind, or has no such name.
bool ReadPostScriptName(const char* path, std::string& name);

// Metafiles. CreateMetaFile takes no file name: metafiles live in memory.
HDC CreateMetaFile(const char* path);
HMETAFILE CloseMetaFile(HDC dc);
BOOL DeleteMetaFile(HMETAFILE metafile);
HMETAFILE CopyMetaFile(HMETAFILE metafile, const char* path);
// The byte form: the size when data is null, else the bytes copied (0 when size is too small).
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, void* data);
// A metafile from its byte form; null when the bytes are not a whole, sound one.
HMETAFILE SetMetaFileBitsEx(uint32_t size, const uint8_t* data);
int SetMapMode(HDC dc, int mode);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
// MFCOMMENT on a metafile context records a comment; other escapes and contexts answer 0.
int Escape(HDC dc, int escape, int size, const void* in, void* out);
// Calls proc with each comment in recorded order until it returns 0; returns the last answer.
using MFCOMMENTPROC = int (*)(const uint8_t* data, uint32_t size, intptr_t param);
int EnumMetaFileComments(HMETAFILE metafile, MFCOMMENTPROC proc, intptr_t param);
// Adds a comment after the metafile's last one.
BOOL AppendMetaFileComment(HMETAFILE metafile, const void* data, uint32_t size);
// Plays the metafile with its window extent mapped onto the rectangle (device coordinates).
BOOL PlayMetaFileInRect(HDC dc, HMETAFILE metafile, const RECT* rect);
// Plays the metafile at 1:1 from the context's origin.
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
// The metafile as an SVG document of width x height pixels at `dpi` pixels per inch (its window
// extent scaled to that; the document's size is the same length on paper), with a title and a
// description; empty on failure.
std::string MetaFileToSvg(HMETAFILE metafile, int width, int height, int dpi, const char* title,
                          const char* description);
// A metafile recording the drawing of an SVG document, with its window extent the document's
// size in pixels at `dpi` pixels per inch (a CSS pixel is 1/96 inch); null when the document does
// not parse.
HMETAFILE MetaFileFromSvg(const std::string& svg, int dpi, SIZE* size);

// A printer's context: the system's default printer, or with `pdfPath` a PDF file, with the
// default margins. Null when there is no printer. Deleted with DeleteDC.
HDC CreatePrinterDC(const char* pdfPath);

// A chosen printer, what the print dialogs keep from one run to the next in place of a device
// mode and a device-names block: the printer's name (empty for the system's default) or the PDF
// file printed into, the paper, its orientation, its margins and the number of copies.
struct PageMargins {
  // Millimetres; half an inch on every side unless the page set-up chose others. A printer's
  // context covers the paper inside them (as a printer's own context covers what it can print).
  double left = 12.7, top = 12.7, right = 12.7, bottom = 12.7;
};
struct PrinterSettings {
  std::string printerName;
  std::string outputFile;  // printing into a PDF file when not empty
  int pageSizeId = -1;     // one of Qt's page sizes; -1 the printer's own
  bool landscape = false;
  PageMargins margins;
  int copies = 1;
};
// The context of the chosen printer; null when that printer does not exist. A PDF file is
// written where StartDoc's output file says when it names one.
HDC CreatePrinterDC(const PrinterSettings& settings);
// The PDF file a printer context prints into; empty for a printer.
std::string PrinterOutputFile(HDC dc);

// The print dialog record.
constexpr uint32_t PD_PAGENUMS = 0x2;
constexpr uint32_t PD_NOSELECTION = 0x4;
constexpr uint32_t PD_NOPAGENUMS = 0x8;
constexpr uint32_t PD_PRINTSETUP = 0x40;
constexpr uint32_t PD_RETURNDC = 0x100;
constexpr uint32_t PD_RETURNDEFAULT = 0x400;
constexpr uint32_t PD_USEDEVMODECOPIESANDCOLLATE = 0x40000;
struct PRINTDLG {
  uint32_t lStructSize = 0;
  HWND hwndOwner = nullptr;
  std::shared_ptr<PrinterSettings> hDevMode;  // the chosen printer, kept between dialogs
  HDC hDC = nullptr;
  uint32_t Flags = 0;
  uint16_t nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0, nCopies = 0;
};
// The system's print dialog (its page set-up with PD_PRINTSETUP; no dialog with
// PD_RETURNDEFAULT, which takes the default printer): true when the user confirmed, with
// hDevMode holding the choice and, with PD_RETURNDC, hDC that printer's context. A failure of
// the dialog (no printer at all for PD_RETURNDEFAULT) is CommDlgExtendedError's code.
BOOL PrintDlg(PRINTDLG* record);
uint32_t CommDlgExtendedError();
int SetAbortProc(HDC dc, ABORTPROC proc);
BOOL LPtoDP(HDC dc, POINT* points, int count);

// Restricts the fonts Qt sees to the ones the setup installs, so text measures the same on every
// machine. The window layer calls it before it makes the application object; the graphics calls
// make a QGuiApplication themselves (after this) when none exists.
void PinInstalledFonts();

// Live graphics objects, for tests that check nothing leaks.
int LiveGdiObjects();

}  // namespace win
