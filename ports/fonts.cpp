/*
 * Keeps two global structures: the table of installed faces with its name map and character
 * classes, and the cache of fonts, in which the index of an entry is the font number callers hold.
 * A font number stands for face, size and style; the device font behind it is made on demand by
 * EnsureFontObject for one scale and angle at a time. A ring of slots limits how many entries hold
 * a device font, and making one more deletes the oldest. State and Cache build their structure
 * when it is missing, and the cache depends on the table. Metrics for layout are computed from
 * size and scale, not read from the device font.
 */
#include "ports/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ports/display.h"
#include "resources/drawing_resources.h"

namespace zv {
namespace {

constexpr char kDravinFace[] = "Dravin";

struct FaceMapPair {
  std::string from;
  std::string to;
};

// The module's global block.
struct FontState {
  // Font numbers that hold a device font, in the order in which they got it; -1 marks a free slot.
  int ring[kFontRingSize];
  int ringCursor = 0;
  int systemFontHeight = 0;
  std::vector<win::LOGFONT> faces;
  size_t longestFaceName = 0;
  int highestWithFont = -1;
  std::vector<FaceMapPair> nameMap;
  int16_t slantClass[256] = {};
  int16_t charClass[128] = {};
  int referenceCharSet = win::ANSI_CHARSET;
  // The context new fonts are measured on; null means a display context. Set and restored by
  // FontReferenceDc.
  win::HDC referenceDc = nullptr;
  int symbolFace = -1;
  int dravinFace = -1;
  bool useDravin = false;
};

FontState* gState = nullptr;
std::deque<FontEntry>* gCache = nullptr;
int gDefaultFont = 0;
int gDefaultLineHeight = 0;

// Builds the table on a temporary display context when nobody has built it yet, so callers need no
// set-up first.
FontState& State() {
  if (gState == nullptr) {
    DisplayContext display;
    BuildFontTable(display.get());
  }
  return *gState;
}

std::deque<FontEntry>& Cache() {
  if (gCache == nullptr) InitFontCache();
  return *gCache;
}

// A list of NUL-ended names ended by an empty name.
std::vector<std::string> ReadNameList(unsigned id) {
  std::vector<std::string> names;
  auto bytes = FindRcData(id);
  size_t start = 0;
  // The bytes A B 0 C 0 0 give the names AB and C; the last zero finds i equal to start and ends
  // the list. A name without its closing zero is not taken.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != 0) continue;
    if (i == start) break;
    names.emplace_back(reinterpret_cast<const char*>(bytes.data() + start), i - start);
    start = i + 1;
  }
  return names;
}

// Values are stored low byte first: 34 12 in hexadecimal reads as 0x1234. A short resource leaves
// the rest of the table as it was.
void ReadInt16Table(unsigned id, int16_t* table, size_t count) {
  auto bytes = FindRcData(id);
  for (size_t i = 0; i < count && 2 * i + 1 < bytes.size(); ++i)
    table[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// The comparison is case-sensitive and ignores the name map. The result is a position in the
// sorted face list.
int FaceNumberExact(const char* name) {
  const auto& faces = State().faces;
  for (size_t i = 0; i < faces.size(); ++i)
    if (std::strcmp(faces[i].lfFaceName, name) == 0) return static_cast<int>(i);
  return -1;
}

void BuildNameMap(FontState& state) {
  auto from = ReadNameList(kRcFaceMapFrom);
  auto to = ReadNameList(kRcFaceMapTo);
  // The lists are paired by position, so unequal lengths would join the wrong names.
  if (from.empty() || from.size() != to.size()) Fail(kErrFontList);
  state.nameMap.clear();
  for (size_t i = 0; i < from.size(); ++i) {
    // A from-name that is itself installed keeps its own face.
    state.nameMap.push_back({from[i], FaceNumberExact(from[i].c_str()) >= 0 ? from[i] : to[i]});
  }
}

// Called once for each font reported, with the FontState passed through data. Names stay unique: a
// TrueType record replaces an earlier one of the same name, other repeats are dropped. Returning 1
// keeps the enumeration going.
int EnumerateOne(const win::LOGFONT* font, const win::TEXTMETRIC*, uint32_t fontType, intptr_t data) {
  auto& state = *reinterpret_cast<FontState*>(data);
  for (auto& face : state.faces) {
    if (std::strcmp(face.lfFaceName, font->lfFaceName) == 0) {
      if ((fontType & win::TRUETYPE_FONTTYPE) != 0) face = *font;
      return 1;
    }
  }
  state.faces.push_back(*font);
  state.longestFaceName = std::max(state.longestFaceName, std::strlen(font->lfFaceName));
  return 1;
}

win::HDC ReferenceOr(win::HDC fallback) { return gState != nullptr && gState->referenceDc ? gState->referenceDc : fallback; }

// Makes the device font of an entry for spec's scale and escapement.
void CreateFontForEntry(FontSpec spec, int font) {
  FontState& state = State();
  // Symbol and Dravin stand in for each other according to the flag, but only when the other one
  // is installed. The exchanged face number is stored in the entry with the rest of spec.
  if (state.useDravin && spec.face == state.symbolFace && state.dravinFace >= 0) spec.face = state.dravinFace;
  if (!state.useDravin && spec.face == state.dravinFace && state.symbolFace >= 0) spec.face = state.symbolFace;
  if (spec.scale == 0) spec.scale = ScreenTextScale();
  // A face that is not installed falls back to face 0.
  const int face = (spec.face >= 0 && spec.face < FaceCount()) ? spec.face : 0;
  win::LOGFONT lf;
  // A negative height asks Windows for the character height without internal leading. The size in
  // points times scale / 16 is rounded up to whole pixels: size 12 at scale 21 gives (756 + 47) /
  // 48 = 16, from 15.75.
  lf.lfHeight = -((3 * spec.size * spec.scale + 47) / 48);
  lf.lfEscapement = spec.escapement;
  lf.lfWeight = (spec.style & kFontBold) ? win::FW_BOLD : win::FW_NORMAL;
  lf.lfItalic = (spec.style & kFontItalic) ? 1 : 0;
  lf.lfUnderline = (spec.style & kFontUnderline) ? 1 : 0;
  if (FaceCount() > 0) {
    const win::LOGFONT& record = state.faces[static_cast<size_t>(face)];
    // Symbol faces keep their own character set; the others get that of the reference context, so
    // text bytes mean the same in each of them.
    lf.lfCharSet = static_cast<uint8_t>(record.lfCharSet == win::SYMBOL_CHARSET ? win::SYMBOL_CHARSET
                                                                                : state.referenceCharSet);
    lf.lfPitchAndFamily = record.lfPitchAndFamily;
    std::memcpy(lf.lfFaceName, record.lfFaceName, sizeof lf.lfFaceName);
  }
  lf.lfOutPrecision = win::OUT_TT_PRECIS;
  lf.lfQuality = win::DRAFT_QUALITY;
  win::HFONT made = win::CreateFontIndirect(&lf);
  // On failure the entry keeps its former device font, scale and metrics.
  if (made == nullptr) return;

  DisplayContext display;
  // Heights depend on the device, so they are taken from the reference context when one is set.
  win::HDC dc = ReferenceOr(display.get());
  win::HGDIOBJ previous = win::SelectObject(dc, made);
  win::TEXTMETRIC tm;
  win::GetTextMetrics(dc, &tm);
  win::SelectObject(dc, previous);
  spec.deviceHeight = tm.tmHeight;
  spec.ascent = tm.tmAscent;
  spec.descent = tm.tmDescent;
  spec.internalLeading = tm.tmInternalLeading;
  spec.externalLeading = tm.tmExternalLeading;
  spec.overhang = tm.tmOverhang;
  spec.pitchAndFamily = tm.tmPitchAndFamily;

  FontEntry& entry = Cache()[static_cast<size_t>(font)];
  // An entry that already has a device font keeps its slot in the ring and only the object is
  // exchanged. An entry without one takes the slot under the cursor, which is the oldest, and the
  // font number found there loses its object.
  if (entry.spec.font != nullptr) {
    win::DeleteObject(entry.spec.font);
  } else {
    const int evicted = state.ring[state.ringCursor];
    state.ring[state.ringCursor] = font;
    state.ringCursor = (state.ringCursor + 1) % kFontRingSize;
    if (evicted >= 0 && evicted != font) {
      FontEntry& old = Cache()[static_cast<size_t>(evicted)];
      win::DeleteObject(old.spec.font);
      // The number stays valid: the null handle makes EnsureFontObject create the font again at
      // its next use.
      old.spec.font = nullptr;
    }
  }
  spec.font = made;
  entry.spec = spec;
  state.highestWithFont = std::max(state.highestWithFont, font);
}

int FontNumberForFace(int face, int32_t size, int style) {
  FontSpec spec;
  spec.face = face;
  spec.size = size;
  spec.style = style;
  spec.scale = ScreenTextScale();
  // Reuses an entry with the same face, size and style, so repeated requests return the same
  // number.
  const int font = FindOrAddFont(spec, size);
  EnsureFontObject(font, ScreenTextScale(), 0);
  return font;
}

// The face of a stock font, read back from a display context.
int FaceOfStockFont(int stockFont) {
  DisplayContext display;
  win::HGDIOBJ previous = win::SelectObject(display.get(), win::GetStockObject(stockFont));
  char face[win::LF_FACESIZE] = {};
  // Windows reports the face it really selected. The name then goes through the name map, and -1
  // means that no installed face matches.
  const int length = win::GetTextFace(display.get(), sizeof face, face);
  win::SelectObject(display.get(), previous);
  return length > 0 ? FontNumberOfName(face) : -1;
}

// The extent of the first `count` bytes of text in font at the screen scale, on a display context.
class ScreenTextMeasure {
 public:
  explicit ScreenTextMeasure(int font) {
    // Has to come before the handle is read, because this call may replace the entry's device
    // font.
    EnsureFontObject(font, ScreenTextScale(), 0);
    const FontEntry& entry = FontEntryOf(font);
    previous_ = win::SelectObject(display_.get(), entry.spec.font);
    // An italic font that is not TrueType leans past its advance by its overhang.
    const bool italicRaster = (entry.spec.style & kFontItalic) && !(entry.spec.pitchAndFamily & win::TMPF_TRUETYPE);
    // The division comes first, so an overhang of 7 gives 3 and one below 4 gives 0.
    correction_ = italicRaster ? entry.spec.overhang / 4 * 3 : 0;
  }
  // Puts the former font back while the context still exists; display_ is destroyed only after
  // this body has run.
  ~ScreenTextMeasure() { win::SelectObject(display_.get(), previous_); }
  ScreenTextMeasure(const ScreenTextMeasure&) = delete;
  ScreenTextMeasure& operator=(const ScreenTextMeasure&) = delete;
  int width(const char* text, int count) {
    win::SIZE size;
    win::GetTextExtentPoint32(display_.get(), text, count, &size);
    return size.cx - correction_;
  }

 private:
  DisplayContext display_;
  win::HGDIOBJ previous_ = nullptr;
  int correction_ = 0;
};

}  // namespace

// Starts again from defaults, so a rebuild also clears the Dravin flag and the reference context.
void BuildFontTable(win::HDC reference) {
  delete gState;
  // gState is assigned before the table is filled: FaceNumberExact goes through State, which would
  // otherwise start building the table again without end.
  gState = new FontState;
  FontState& state = *gState;
  std::fill(std::begin(state.ring), std::end(state.ring), -1);
  win::TEXTMETRIC tm;
  win::GetTextMetrics(reference, &tm);
  state.systemFontHeight = tm.tmHeight;
  state.referenceCharSet = tm.tmCharSet;
  // The faces must be listed and sorted before the name map and the two face numbers below are
  // worked out from them.
  EnumerateFonts(reference);
  BuildNameMap(state);
  ReadInt16Table(kRcSlantClass, state.slantClass, 256);
  ReadInt16Table(kRcCharClass, state.charClass, 128);
  state.symbolFace = FaceNumberExact("Symbol");
  state.dravinFace = FaceNumberExact(kDravinFace);
}

bool FontTableBuilt() { return gState != nullptr; }

namespace {

// The cache owns the font objects of its entries.
void FreeFontCache() {
  if (gCache == nullptr) return;
  for (FontEntry& entry : *gCache) win::DeleteObject(entry.spec.font);
  delete gCache;
  gCache = nullptr;
}

}  // namespace

// Discards the whole cache, so font numbers handed out earlier no longer hold. The default font is
// the first entry made.
void InitFontCache() {
  FreeFontCache();
  // Set before the default font is looked up, because that look-up calls Cache, which would start
  // another InitFontCache.
  gCache = new std::deque<FontEntry>;
  gDefaultFont = FontNumberForLetter('d');
  gDefaultLineHeight = FontMetricsAtSize(gDefaultFont, ScreenTextScale()).metrics.lineHeight;
}

// After this, the next call that needs a face or a font builds the table and the cache anew.
void DeleteFontObjects() {
  FreeFontCache();
  delete gState;
  gState = nullptr;
}

int FaceCount() { return static_cast<int>(State().faces.size()); }
// The index is checked: a number outside the list throws std::out_of_range.
const win::LOGFONT& FaceRecord(int face) { return State().faces.at(static_cast<size_t>(face)); }

// The name map comes first, and its first match decides. If the mapped face is not installed the
// result is -1, with no second try under the given name.
int FontNumberOfName(const char* name) {
  if (name == nullptr) return -1;
  for (const FaceMapPair& pair : State().nameMap)
    if (pair.from == name) return FaceNumberExact(pair.to.c_str());
  return FaceNumberExact(name);
}

// A number out of range gives an empty string; a long name is cut to 31 characters and still ends
// in NUL.
void GetFontFaceName(int face, char (&buffer)[32]) {
  buffer[0] = '\0';
  if (face >= 0 && face < FaceCount()) std::snprintf(buffer, sizeof buffer, "%s", FaceRecord(face).lfFaceName);
}

char FontClassOfFace(const char* faceName) {
  if (faceName == nullptr || faceName[0] == '?') return '?';
  // Decided by name before the look-up, so both count as symbol faces even when they are not
  // installed.
  if (std::strcmp(faceName, "Symbol") == 0 || std::strcmp(faceName, kDravinFace) == 0) return 's';
  const int face = FaceNumberExact(faceName);
  if (face < 0) return '?';
  switch (FaceRecord(face).lfCharSet) {
    case 2: return 's';
    case 0: return 'i';
    case 128: case 129: case 204: return 'f';
    default: return '?';
  }
}

// Unlike FontClassOfFace, this looks only at the face number, and the Dravin face counts as 'i'
// here.
char FontSymbolClass(int face) {
  if (face < 0 || face >= FaceCount()) return '?';
  return face == State().symbolFace ? 's' : 'i';
}

int SymbolFace() { return State().symbolFace; }
int DravinFace() { return State().dravinFace; }
// Device fonts that already exist are not touched; the flag takes effect when a font is next made
// or looked up by its letter.
void SetUseDravinFont(bool use) { State().useDravin = use; }
int DefaultCharSet() { return State().referenceCharSet; }
void FontNameHook(const char*) {}
void FontUseHook(const void*) {}

// Scale and escapement are left out of the comparison on purpose of the numbering: one font number
// serves every scale and angle. On a match, spec also receives the entry's current handle.
bool SameFontSpec(FontSpec& spec, const FontSpec& entry) {
  if (spec.face != entry.face || spec.size != entry.size || spec.style != entry.style) return false;
  spec.font = entry.font;
  return true;
}

int FindOrAddFont(FontSpec& spec, int32_t size) {
  auto& cache = Cache();
  for (size_t i = 0; i < cache.size(); ++i)
    if (SameFontSpec(spec, cache[i].spec)) return static_cast<int>(i);
  FontEntry entry;
  entry.spec = spec;
  entry.spec.font = nullptr;  // the entry makes its own device font
  entry.size = size;
  // Adding at the end of a deque does not move its elements, so references to older entries stay
  // valid.
  cache.push_back(entry);
  return static_cast<int>(cache.size() - 1);
}

// Gives the plain style at size 12 of the face a letter stands for. Unknown letters mean Times.
int FontNumberForLetter(char letter) {
  int face = -1;
  switch (letter) {
    case 'c': case 'f': face = FontNumberOfName("Courier"); break;
    case 'h': face = FontNumberOfName("Helvetica"); break;
    case 'p': face = FontNumberOfName("System"); break;
    case 's': face = State().useDravin && State().dravinFace >= 0 ? State().dravinFace : FontNumberOfName("Symbol"); break;
    case 'v': face = FaceOfStockFont(win::ANSI_VAR_FONT); break;
    case 'd': break;
    default: face = FontNumberOfName("Times"); break;
  }
  // 'd' arrives here with face still -1, and 'v' does so when its stock font has no installed
  // face; both then take the system's dialog font, or else Helvetica.
  if (letter == 'd' || (letter == 'v' && face < 0)) {
    face = FaceOfStockFont(win::DEFAULT_GUI_FONT);
    if (face < 0) face = FontNumberOfName("Helvetica");
  }
  // A face that is not installed even after the name map falls back to face 0.
  return FontNumberForFace(face < 0 ? 0 : face, 12, 0);
}

int FontNumberForSpec(const FontDescription& description) {
  // One byte longer than the field and zeroed, so a name that fills the whole field still ends in
  // NUL.
  char face[sizeof description.face + 1] = {};
  std::memcpy(face, description.face, sizeof description.face);
  int number = FontNumberOfName(face);
  if (number < 0) number = FontNumberOfName("System");
  if (number < 0) number = 0;
  const int style = (description.bold ? kFontBold : 0) | (description.italic ? kFontItalic : 0) |
                    (description.underline ? kFontUnderline : 0);
  // Sizes below 4, including zero and negative ones, become 4.
  return FontNumberForFace(number, std::max<int32_t>(4, description.size), style);
}

void GetFontSpec(int font, FontDescription& description) {
  // An entry that lost its device font to the ring gets it back at its own scale and angle before
  // it is selected below.
  EnsureFontObject(font, FontEntryOf(font).spec.scale, FontEntryOf(font).spec.escapement);
  const FontEntry& entry = FontEntryOf(font);
  description = FontDescription{};
  description.size = entry.spec.size;
  description.bold = (entry.spec.style & kFontBold) ? 1 : 0;
  description.italic = (entry.spec.style & kFontItalic) ? 1 : 0;
  description.underline = (entry.spec.style & kFontUnderline) ? 1 : 0;
  DisplayContext display;
  win::HGDIOBJ previous = win::SelectObject(display.get(), entry.spec.font);
  char face[win::LF_FACESIZE] = {};
  // Describes the face Windows really chose, which can differ from the one asked for.
  win::GetTextFace(display.get(), sizeof face, face);
  win::SelectObject(display.get(), previous);
  std::memcpy(description.face, face, sizeof description.face);
}

int FontCount() { return static_cast<int>(Cache().size()); }

// A number outside the cache is a programming error and ends in AssertionFailure. The reference
// stays valid while the cache lives, but EnsureFontObject can change what it shows.
const FontEntry& FontEntryOf(int font) {
  auto& cache = Cache();
  if (font < 0 || static_cast<size_t>(font) >= cache.size()) AssertionFailure("font number");
  return cache[static_cast<size_t>(font)];
}

int DefaultFontNumber() {
  // Called for its effect: building the cache sets the default font and its line height.
  Cache();
  return gDefaultFont;
}
int DefaultLineHeight() {
  Cache();
  return gDefaultLineHeight;
}

int LiveDeviceFonts() {
  int live = 0;
  for (const FontEntry& entry : Cache()) live += entry.spec.font != nullptr ? 1 : 0;
  return live;
}

// An entry holds one device font, so asking for another scale or angle deletes the present one. A
// handle read from an entry is therefore good only until the next call that may create a font,
// which can also evict a different entry.
void EnsureFontObject(int font, int32_t scale, int32_t escapement) {
  const FontEntry& entry = FontEntryOf(font);
  if (entry.spec.font != nullptr && entry.spec.scale == scale && entry.spec.escapement == escapement) return;
  // A copy is changed, so the entry keeps its old values if the font cannot be created.
  FontSpec spec = entry.spec;
  spec.scale = scale;
  spec.escapement = escapement;
  CreateFontForEntry(spec, font);
}

// Reports the real measures of the device font, unrotated. The quarter height is rounded: a height
// of 18 gives 20 / 4 = 5.
void FontRecordAtSize(int font, int32_t scale, FontMetrics& metrics) {
  EnsureFontObject(font, scale, 0);
  const FontSpec& spec = FontEntryOf(font).spec;
  metrics.height = spec.deviceHeight;
  metrics.ascent = spec.ascent;
  metrics.descent = spec.descent;
  metrics.lineHeight = spec.deviceHeight + spec.externalLeading;
  metrics.halfHeight = spec.deviceHeight / 2;
  metrics.quarterHeight = (spec.deviceHeight + 2) / 4;
}

// Derives all measures from size and scale, so they are the same on each device. Size 12 at scale
// 21 gives t = 260 / 16 = 16, h = 18 and q = 5, and so the values 18, 13, 5, 20, 9 and 5 in the
// order of the initialiser.
FontMetrics LayoutMetrics(int32_t size, int32_t scale) {
  const int32_t t = (size * scale + 8) / 16;
  const int32_t h = t + t / 8;
  const int32_t q = (h + 2) / 4;
  return FontMetrics{h, h - q, q, h + q / 2, h / 2, q};
}

const FontEntry& FontMetricsAtSize(int font, int32_t scale) {
  // Keeps the metrics of one scale per entry. A hit returns without making a device font, so code
  // about to draw calls EnsureFontObject itself.
  if (FontEntryOf(font).metricsScale == scale) return FontEntryOf(font);
  FontMetrics device;
  FontRecordAtSize(font, scale, device);
  FontEntry& entry = Cache()[static_cast<size_t>(font)];
  entry.metricsScale = scale;
  entry.metrics = LayoutMetrics(entry.size, scale);
  return entry;
}

// Sets the measuring context for the lifetime of the object and remembers the one before, so that
// such objects can be nested.
FontReferenceDc::FontReferenceDc(win::HDC reference) : previous_(State().referenceDc) {
  State().referenceDc = reference;
}
FontReferenceDc::~FontReferenceDc() {
  // Tests gState directly, because State would build a new table if it had been freed in the
  // meantime.
  if (gState != nullptr) gState->referenceDc = previous_;
}

bool IsLeadByte(uint8_t) { return false; }  // the 8-bit character set has no double-byte characters

// Bytes below 128 are looked up in the resource table; the upper half is decided here. 0xD7 and
// 0xF7, the multiplication and division signs, lie among the letters from 0xC0 on and are left to
// the last case.
int CharWordClass(uint8_t character) {
  if (character < 128) return State().charClass[character];
  // Letters of the upper half of the character set.
  if ((character >= 0xC0 && character != 0xD7 && character != 0xF7) || character == 0x8A ||
      character == 0x8C || character == 0x8E || character == 0x9A || character == 0x9C ||
      character == 0x9E || character == 0x9F || character == 0x83 || character == 0xAA ||
      character == 0xB5 || character == 0xBA)
    return 0;
  if (character == 0xB2 || character == 0xB3 || character == 0xB9) return 1;  // superscript digits
  return 2;
}

// The table has 256 entries, one for each value of a byte, so the index needs no check.
int SlantClassOf(uint8_t character) { return State().slantClass[character]; }

// Finds the character boundary nearest to a width in pixels by measuring longer and longer
// beginnings of the text. With characters 10 wide, width 14 stops at pos 2, where 14 < 20 - 5, and
// is taken back to 1; width 16 goes on to pos 3 and gives 2.
int CharIndexAtWidth(const char* text, int font, int width) {
  if (text == nullptr) return 0;
  const int length = static_cast<int>(std::strlen(text));
  ScreenTextMeasure measure(font);
  int pos = 1;
  int previous = 0;
  int w = 0;
  int half = 0;
  while (text[pos - 1] != '\0') {
    w = measure.width(text, pos);
    half = (w - previous) / 2;
    if (width < w - half) break;
    previous = w;
    ++pos;
  }
  if (w - half >= width) --pos;
  // Past the end of the text pos is one more than the length, and in an empty text it starts at 1;
  // both are brought back into range.
  return std::clamp(pos, 0, length);
}

// position counts bytes and must not exceed the length of the text, because it is passed on as it
// is.
int TextWidthToPos(const char* text, int font, int position) {
  if (text == nullptr || position <= 0) return 0;
  ScreenTextMeasure measure(font);
  return measure.width(text, position);
}

void EnumerateFonts(win::HDC dc) {
  FontState& state = *gState;
  state.faces.clear();
  state.longestFaceName = 0;
  // With no family name given, Windows reports one font per family. The table must already exist,
  // since gState is used directly here.
  win::EnumFontFamilies(dc, nullptr, EnumerateOne, reinterpret_cast<intptr_t>(&state));
  SortFontNames();
}

// Orders the names by byte value, so face numbers do not depend on the order in which Windows
// lists the fonts. Sorting a changed list renumbers the faces.
void SortFontNames() {
  auto& faces = gState->faces;
  std::stable_sort(faces.begin(), faces.end(), [](const win::LOGFONT& a, const win::LOGFONT& b) {
    return std::strcmp(a.lfFaceName, b.lfFaceName) < 0;
  });
}

void StandardPSFontName(win::HFONT font, int style, const char* faceName, char (&name)[64]) {
  auto starts = [&](const char* prefix) { return std::strncmp(faceName, prefix, std::strlen(prefix)) == 0; };
  // Stays in force when the name is null or empty, which makes Times the default.
  char letter = 'T';
  if (faceName != nullptr && faceName[0] != '\0') {
    if (starts("Book")) letter = 'B';
    else if (starts("Courier") || starts("Fixedsys")) letter = 'C';
    else if (starts("MS Sans Serif") || starts("Helv") || starts("Arial") || starts("System")) letter = 'H';
    else if (starts("Century")) letter = 'N';
    else if (starts("Symbol")) letter = 'S';
    else if (starts("MS Serif") || starts("Times") || starts("Roman") || starts("Tms Rmn")) letter = 'T';
    else {
      DisplayContext display;
      win::HGDIOBJ previous = win::SelectObject(display.get(), font);
      win::TEXTMETRIC tm;
      win::GetTextMetrics(display.get(), &tm);
      win::SelectObject(display.get(), previous);
      const int family = tm.tmPitchAndFamily & 0xF0;
      // A TrueType face gets a small 't', which like '?' has no row in the table below, so the
      // function ends by returning the face name itself.
      letter = (tm.tmPitchAndFamily & win::TMPF_TRUETYPE) ? 't'
               : family == win::FF_ROMAN                  ? 'T'
               : family == win::FF_SWISS                  ? 'H'
               : family == win::FF_MODERN                 ? 'C'
                                                          : '?';
    }
  }
  struct Names {
    char letter;
    const char* plain;
    const char* boldItalic;
    const char* bold;
    const char* italic;
  };
  static constexpr Names kNames[] = {
      {'A', "AvantGarde-Book", "AvantGarde-DemiOblique", "AvantGarde-Demi", "AvantGarde-Oblique"},
      {'B', "Bookman-Light", "Bookman-DemiItalic", "Bookman-Demi", "Bookman-LightItalic"},
      {'C', "Courier", "Courier-BoldOblique", "Courier-Bold", "Courier-Oblique"},
      {'H', "Helvetica", "Helvetica-BoldOblique", "Helvetica-Bold", "Helvetica-Oblique"},
      {'h', "Helvetica-Narrow", "Helvetica-Narrow-BoldOblique", "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique"},
      {'N', "NewCenturySchlbk-Roman", "NewCenturySchlbk-BoldItalic", "NewCenturySchlbk-Bold", "NewCenturySchlbk-Italic"},
      {'P', "Palatino-Roman", "Palatino-BoldItalic", "Palatino-Bold", "Palatino-Italic"},
      {'S', "Symbol", "Symbol", "Symbol", "Symbol"},
      {'T', "Times-Roman", "Times-BoldItalic", "Times-Bold", "Times-Italic"},
      {'Z', "ZapfDingbats", "ZapfChancery-MediumItalic", "ZapfDingbats", "ZapfChancery-MediumItalic"}};
  const bool bold = (style & kFontBold) != 0;
  const bool italic = (style & kFontItalic) != 0;
  for (const Names& names : kNames) {
    if (names.letter != letter) continue;
    // For "Arial" the letter is 'H', and bold with italic gives Helvetica-BoldOblique.
    const char* chosen = bold && italic ? names.boldItalic : bold ? names.bold : italic ? names.italic : names.plain;
    std::snprintf(name, sizeof name, "%s", chosen);
    return;
  }
  std::snprintf(name, sizeof name, "%s", faceName != nullptr ? faceName : "");
}

}  // namespace zv
