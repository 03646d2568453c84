// Fonts and text: LOGFONT faces resolved to the installed families, text measured with the
// advances of the glyphs the screen shows (kerning, shaping and font fallback off, so widths are
// fixed sums of glyph advances) and drawn at them.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "platform/gdi/gdi_objects.h"
#include "resources/cp1252.h"
#include "resources/drawing_resources.h"
#include "resources/symbol_encoding.h"

namespace win {
namespace {

constexpr const char* kFallbackFamily = "Liberation Serif";
constexpr size_t kMaxRememberedAdvances = 8192;

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool IsSymbolFamily(const QString& family) {
  for (const char* symbol : zv::SymbolFamilies())
    if (family.compare(QLatin1String(symbol), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool IsInstalledFamily(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The installed family that draws a face: a Windows face through its substitute, an installed
// family as itself, anything else with the fallback family.
QString FamilyOfFace(const char* face) {
  for (const zv::FaceSubstitute& substitute : zv::FaceSubstitutes())
    if (SameName(face, substitute.face)) return QString::fromLatin1(substitute.family);
  QString family = QString::fromLatin1(face);
  return IsInstalledFamily(family) ? family : QString::fromLatin1(kFallbackFamily);
}

QFont BaseFont(const QString& family) {
  QFont font(family);
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging |
                                                          QFont::PreferNoShaping));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

// The em size in pixels: the character height for a negative height, the share of the cell
// height the em takes for a positive one.
int EmPixels(const QFont& font, int32_t height) {
  if (height < 0) return -height;
  if (height == 0) return 16;
  QFont probe = font;
  probe.setPixelSize(1000);
  QFontMetrics metrics(probe);
  const int cell = metrics.ascent() + metrics.descent();
  return std::max(1, static_cast<int>(std::lround(height * 1000.0 / std::max(1, cell))));
}

const Font& FontOf(const DeviceContext& dc) { return dc.font != nullptr ? *dc.font : *SystemFont(); }

TEXTMETRIC MetricsOf(const Font& font) {
  QFontMetrics metrics(font.qfont);
  TEXTMETRIC tm;
  tm.tmAscent = metrics.ascent();
  tm.tmDescent = metrics.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - font.qfont.pixelSize());
  tm.tmExternalLeading = std::max(0, metrics.leading());
  tm.tmAveCharWidth = metrics.averageCharWidth();
  tm.tmMaxCharWidth = metrics.maxWidth();
  tm.tmWeight = font.logFont.lfWeight;
  tm.tmItalic = font.logFont.lfItalic;
  tm.tmUnderlined = font.logFont.lfUnderline;
  const bool fixed = QFontInfo(font.qfont).fixedPitch();
  tm.tmPitchAndFamily = static_cast<uint8_t>(TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH) |
                                             (font.logFont.lfPitchAndFamily & 0xF0));
  tm.tmCharSet = static_cast<uint8_t>(font.symbolCharset ? SYMBOL_CHARSET : ANSI_CHARSET);
  return tm;
}

// The face record of an installed family, as the enumeration reports it under `face`.
LOGFONT FaceRecord(const char* face, const QString& family) {
  LOGFONT lf;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
  const bool symbol = IsSymbolFamily(family);
  const bool fixed = QFontDatabase::isFixedPitch(family);
  lf.lfCharSet = static_cast<uint8_t>(symbol ? SYMBOL_CHARSET : ANSI_CHARSET);
  lf.lfPitchAndFamily = static_cast<uint8_t>(fixed ? (FIXED_PITCH | FF_MODERN)
                                                   : (VARIABLE_PITCH | (symbol ? FF_DECORATIVE : FF_DONTCARE)));
  lf.lfHeight = -16;
  return lf;
}

// The installed families by their plain names (foundry qualifiers dropped, aliases that resolve
// to another family left out), in Qt's order.
QStringList InstalledFamilies() {
  QStringList families;
  for (QString family : QFontDatabase::families()) {
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    if (bracket >= 0) family.truncate(bracket);
    if (families.contains(family)) continue;
    if (QFontInfo(BaseFont(family)).family().compare(family, Qt::CaseInsensitive) != 0) continue;
    families << family;
  }
  return families;
}

// Qt's text layout leaves out code 0xAD as an invisible soft hyphen, but in a symbol face that
// code is a glyph of its own (the up arrow): such text is measured and drawn glyph by glyph.
bool NeedsGlyphRun(const Font& font, const QString& text) {
  return font.symbolCharset && text.contains(QChar(0xAD));
}

const QRawFont& CrispGlyphs(const Font& font) {
  if (!font.crispGlyphs) font.crispGlyphs = QRawFont::fromFont(font.qfont);
  return *font.crispGlyphs;
}

// The anti-aliased glyphs, which the screen shows: text is measured with them, wherever it is
// drawn, since they hint differently from the crisp ones and so advance differently (measured
// with the crisp glyphs, the smooth ones stood apart inside words).
const QRawFont& SmoothGlyphs(const Font& font) {
  if (!font.smoothGlyphs) {
    QFont smooth = font.qfont;
    smooth.setStyleStrategy(
        static_cast<QFont::StyleStrategy>((smooth.styleStrategy() & ~QFont::NoAntialias) | QFont::PreferAntialias));
    font.smoothGlyphs = QRawFont::fromFont(smooth);
  }
  return *font.smoothGlyphs;
}

// The text's glyphs, one after the other at their measured advances (the sum in *width), drawn
// with `glyphs`.
QGlyphRun PlacedGlyphRun(const Font& font, const QString& text, int* width, const QRawFont& glyphs) {
  const QRawFont& measured = SmoothGlyphs(font);
  const QList<quint32> indexes = measured.glyphIndexesForString(text);
  const QList<QPointF> advances = measured.advancesForGlyphIndexes(indexes);
  QList<QPointF> positions;
  int x = 0;
  for (const QPointF& advance : advances) {
    positions << QPointF(x, 0);
    x += qRound(advance.x());
  }
  if (width != nullptr) *width = x;
  QGlyphRun run;
  run.setRawFont(glyphs);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  run.setUnderline(font.qfont.underline());
  run.setStrikeOut(font.qfont.strikeOut());
  return run;
}

// The face a symbol font's characters are printed from: the text face, whose character map
// gives each glyph its one Unicode code.
const QRawFont& UnicodeGlyphs(const Font& font) {
  if (!font.unicodeGlyphs) {
    QFont face = BaseFont(QString::fromLatin1(kFallbackFamily));
    face.setPixelSize(font.qfont.pixelSize());
    face.setWeight(font.qfont.weight());
    font.unicodeGlyphs = QRawFont::fromFont(face);
  }
  return *font.unicodeGlyphs;
}

// Symbol-font text on paper. A PDF's text layer reads each glyph's character from the face's
// character map, and a symbol face maps its glyphs from Latin-1 codes (∞ would read ¥): so each
// byte that the Symbol encoding gives a meaning, and that the text face draws, is drawn from the
// text face by its Unicode code, centred in the room the symbol glyph was measured to take; the
// other bytes are drawn from the symbol face. Every glyph stands where it was measured.
void DrawSymbolTextOnPaper(QPainter& painter, const Font& font, const char* text, int count) {
  const QRawFont& symbols = SmoothGlyphs(font);
  const QRawFont& unicode = UnicodeGlyphs(font);
  QList<quint32> symbolIndexes, unicodeIndexes;
  QList<QPointF> symbolPositions, unicodePositions;
  int x = 0;
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const QList<quint32> glyph = symbols.glyphIndexesForString(QString(QChar(byte)));
    const int advance = qRound(symbols.advancesForGlyphIndexes(glyph).value(0).x());
    const char32_t code = zv::SymbolToUnicode(byte);
    if (code > 0x7F && code <= 0xFFFF && unicode.supportsCharacter(QChar(static_cast<char16_t>(code)))) {
      const QList<quint32> drawn = unicode.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
      const double width = unicode.advancesForGlyphIndexes(drawn).value(0).x();
      unicodeIndexes << drawn.value(0);
      unicodePositions << QPointF(x + (advance - width) / 2, 0);
    } else {
      symbolIndexes << glyph.value(0);
      symbolPositions << QPointF(x, 0);
    }
    x += advance;
  }
  const auto draw = [&](const QRawFont& face, const QList<quint32>& indexes, const QList<QPointF>& positions) {
    if (indexes.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    run.setUnderline(font.qfont.underline());
    run.setStrikeOut(font.qfont.strikeOut());
    painter.drawGlyphRun(QPointF(0, 0), run);
  };
  draw(symbols, symbolIndexes, symbolPositions);
  draw(unicode, unicodeIndexes, unicodePositions);
}

int TextAdvance(const Font& font, const QString& text) {
  int width = 0;
  PlacedGlyphRun(font, text, &width, SmoothGlyphs(font));
  return width;
}

}  // namespace

QString TextForFont(const Font* font, const char* text, int count) {
  QString result;
  if (text == nullptr || count <= 0) return result;
  result.reserve(count);
  const bool symbol = font != nullptr && font->symbolCharset;
  for (int i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A symbol font's own character codes are its bytes: Qt reaches them through its symbol map.
    result += symbol ? QChar(byte) : QChar(static_cast<char16_t>(zv::Cp1252ToUnicode(byte)));
  }
  return result;
}

Font* SystemFont() {
  static Font* font = [] {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "System");
    Font* f = As<Font>(CreateFontIndirect(&lf));
    f->stock = true;
    return f;
  }();
  return font;
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (logFont == nullptr) return nullptr;
  EnsureGuiApplication();
  auto* font = new Font;
  font->logFont = *logFont;
  font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  const QString family = FamilyOfFace(font->logFont.lfFaceName);
  font->symbolCharset = IsSymbolFamily(family);
  font->qfont = BaseFont(family);
  font->qfont.setPixelSize(EmPixels(font->qfont, logFont->lfHeight));
  font->qfont.setWeight(logFont->lfWeight >= 600 ? QFont::Bold : QFont::Normal);
  font->qfont.setItalic(logFont->lfItalic != 0);
  font->qfont.setUnderline(logFont->lfUnderline != 0);
  font->qfont.setStrikeOut(logFont->lfStrikeOut != 0);
  return font;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (dc == nullptr || metrics == nullptr) return 0;
  *metrics = MetricsOf(FontOf(*dc));
  return 1;
}

int GetTextFace(HDC dc, int size, char* name) {
  if (dc == nullptr || name == nullptr || size <= 0) return 0;
  const int written = std::snprintf(name, static_cast<size_t>(size), "%s", FontOf(*dc).logFont.lfFaceName);
  return std::min(written, size - 1);
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
  if (dc == nullptr || size == nullptr) return 0;
  const Font& font = FontOf(*dc);
  if (!font.lineHeight) {
    QFontMetrics metrics(font.qfont);
    font.lineHeight = metrics.ascent() + metrics.descent();
  }
  size->cy = *font.lineHeight;
  std::string bytes = text != nullptr && count > 0 ? std::string(text, static_cast<size_t>(count)) : std::string();
  auto known = font.advances.find(bytes);
  if (known != font.advances.end()) {
    size->cx = known->second;
    return 1;
  }
  size->cx = TextAdvance(font, TextForFont(&font, text, count));
  if (font.advances.size() >= kMaxRememberedAdvances) font.advances.clear();
  font.advances.emplace(std::move(bytes), size->cx);
  return 1;
}

uint32_t GetGlyphOutline(HDC dc, unsigned character, unsigned format, GLYPHMETRICS* metrics, uint32_t,
                         void*, const MAT2*) {
  if (dc == nullptr || metrics == nullptr || format != GGO_METRICS || character > 0xFF) return GDI_ERROR;
  const Font& font = FontOf(*dc);
  const char byte = static_cast<char>(character);
  const QString text = TextForFont(&font, &byte, 1);
  QFontMetrics fm(font.qfont);
  QRect ink = fm.boundingRect(text.at(0));
  if (NeedsGlyphRun(font, text)) {
    const QGlyphRun run = PlacedGlyphRun(font, text, nullptr, CrispGlyphs(font));
    ink = run.rawFont().boundingRect(run.glyphIndexes().value(0)).toAlignedRect();
  }
  // A glyph without ink reports a one-pixel box at the pen, as the system does.
  metrics->gmBlackBoxX = static_cast<uint32_t>(std::max(1, ink.width()));
  metrics->gmBlackBoxY = static_cast<uint32_t>(std::max(1, ink.height()));
  metrics->gmptGlyphOrigin = ink.isEmpty() ? POINT{0, 0} : POINT{ink.left(), -ink.top()};
  metrics->gmCellIncX = static_cast<int16_t>(TextAdvance(font, text));
  metrics->gmCellIncY = 0;
  return 1;
}

BOOL ExtTextOut(HDC dc, int x, int y, unsigned options, const RECT* rect, const char* text, int count,
                const int*) {
  if (dc == nullptr) return 0;
  const Font& font = FontOf(*dc);
  QFontMetrics metrics(font.qfont);
  const QString string = TextForFont(&font, text, count);
  SurfacePainter painter(*dc, R2_COPYPEN, SurfacePainter::kOwnState);
  if (!painter.active()) return 1;
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QRect box = rect != nullptr ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top)
                                    : QRect();
  if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
    if (auto clip = dc->effectiveClip()) painter->setClipRegion(clip->intersected(box));
    else painter->setClipRect(box);
  }
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr) painter->fillRect(box, DeviceColour(*dc, dc->bkColour));
  const int baseline = (dc->textAlign & TA_BASELINE) == TA_BASELINE ? y : y + metrics.ascent();
  painter->translate(x, baseline);
  if (font.logFont.lfEscapement != 0) painter->rotate(-font.logFont.lfEscapement / 10.0);
  if (dc->bkMode == OPAQUE)
    painter->fillRect(QRect(0, -metrics.ascent(), TextAdvance(font, string), metrics.ascent() + metrics.descent()),
                      DeviceColour(*dc, dc->bkColour));
  painter->setPen(DeviceColour(*dc, dc->textColour));
  if (dc->printer != nullptr && font.symbolCharset) {
    DrawSymbolTextOnPaper(*painter.operator->(), font, text, std::max(count, 0));
    return 1;
  }
  if (dc->surface() == nullptr && !NeedsGlyphRun(font, string)) {
    // On paper and in recorded pictures the text stays text, for the reader of the PDF or SVG.
    painter->setFont(font.qfont);
    painter->drawText(QPoint(0, 0), string);
    return 1;
  }
  // Crisp glyphs (in bitmaps the screen does not show) stand where the smooth ones would, so
  // that text takes the room measured for it.
  const bool smooth = dc->smooth();
  painter->setRenderHint(QPainter::TextAntialiasing, smooth);
  const QRawFont& glyphs = smooth ? SmoothGlyphs(font) : CrispGlyphs(font);
  painter->drawGlyphRun(QPointF(0, 0), PlacedGlyphRun(font, string, nullptr, glyphs));
  return 1;
}

int EnumFontFamilies(HDC dc, const char* face, FONTENUMPROC proc, intptr_t data) {
  if (dc == nullptr || proc == nullptr || face != nullptr) return 0;
  EnsureGuiApplication();
  const QStringList installed = InstalledFamilies();
  auto report = [&](const char* name, const QString& family) {
    const LOGFONT lf = FaceRecord(name, family);
    Font* font = As<Font>(CreateFontIndirect(&lf));
    const TEXTMETRIC tm = MetricsOf(*font);
    DeleteObject(font);
    return proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
  };
  for (const QString& family : installed) {
    const QByteArray name = family.toLatin1();
    if (report(name.constData(), family) == 0) return 0;
  }
  for (const zv::FaceSubstitute& substitute : zv::FaceSubstitutes()) {
    const QString family = QString::fromLatin1(substitute.family);
    if (installed.contains(family) && report(substitute.face, family) == 0) return 0;
  }
  return 1;
}

}  // namespace win
