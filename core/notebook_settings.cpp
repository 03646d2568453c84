/*
 * Fills a settings structure with defaults and derives the font numbers from its face, sizes and
 * italic switch. DefaultNotebookSettings sets the plain values first and then calls
 * SetupNotebookFonts, which may replace the face and writes the font table and digitsFit. Those
 * results are stored, so a change of face, sizes or italics shows in them only after
 * SetupNotebookFonts runs again.
 */
#include "core/notebook_settings.h"

#include <cmath>
#include <cstring>

#include "base/host.h"
#include "core/view_services.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

// strncpy adds no terminator when the text fills the space, so the last byte is set by hand;
// longer text is cut to N - 1 bytes and null gives an empty field.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  std::strncpy(field, text ? text : "", N - 1);
  field[N - 1] = '\0';
}

}  // namespace

void DefaultNotebookSettings(NotebookSettings& s) {
  // Fields not assigned below stay 0, so italics and autosave start switched off.
  std::memset(&s, 0, sizeof s);
  SystemFontSpec times = CurrentHost().SystemFont('t');
  times.face[sizeof times.face - 1] = '\0';
  CopyText(s.mathFontName, times.face);
  int size = times.size;
  // Whole-number arithmetic: a system size of 12 gives 14, 12 and 10.
  s.mathFontSizes[0] = (3 * size - 7) / 2;
  s.mathFontSizes[1] = size;
  s.mathFontSizes[2] = 2 * size / 3 + 2;
  s.showIcons = 3;
  s.palette = 1;
  s.optionB = 1;
  s.autoSimplify = 1;
  s.autoCasing = 1;
  s.optionA = 1;
  s.fortranish = 1;
  s.commentWidth = 468;
  s.displayDigits = 15;
  CopyText(s.constantPrefix, "c");
  CopyText(s.integerPrefix, "n");
  CopyText(s.variablePrefix, "k");
  s.serialNumber = 100;
  CopyText(s.printHeader, FindStringResource(kStrDefaultPrintHeader));
  s.coarsestResolution = kDefaultCoarsestResolution;
  s.finestResolution = kDefaultFinestResolution;
  s.yTolerance = kDefaultIntegrationTolerance;
  s.doubleIntegralTolerance = std::sqrt(s.yTolerance);
  s.tripleIntegralTolerance = std::sqrt(s.doubleIntegralTolerance);
  s.showStepDescriptions = 1;
  s.alwaysRecompute = 1;
  const int32_t keyRoles[4] = {26177, 26178, 26115, 26178};
  std::memcpy(s.keyRoles, keyRoles, sizeof keyRoles);
  s.animationBorder = 1;
  s.animationFrameNumber = 1;
  s.animationParameterValue = 1;
  // The packed colour 0x804080 that a stored "no colour" also reads as.
  s.graphColor[0] = 128;
  s.graphColor[1] = 64;
  s.graphColor[2] = 128;
  s.graphColor[3] = 255;
  s.macroNameCounter = -1;
  s.optionH = s.optionI = s.optionJ = s.optionK = s.optionL = -1;
  s.guessWorkingStatements = 1;
  s.rippleChanges = 1;
  s.optionM = 2;
  s.roundedCopies = 1;
  s.symbolFontChoice = 1;
  SetupNotebookFonts(s);
}

void MakeFontTriple(const char* face, const int32_t (&sizes)[3], int style, int32_t (&fonts)[3]) {
  for (int i = 0; i < 3; ++i) fonts[i] = View().FontNumberFor(face, sizes[i], style);
}

void SetupNotebookFonts(NotebookSettings& s) {
  ViewServices& view = View();
  s.mathFontName[sizeof s.mathFontName - 1] = '\0';
  if (CurrentHost().LanguageClass() != 'r') {
    // The face a new notebook gets: the system font that the default font number names.
    SystemFontSpec interfaceFont = CurrentHost().SystemFont('d');
    interfaceFont.face[sizeof interfaceFont.face - 1] = '\0';
    // Only the class is compared, so a different face of the same class is kept. A replacement
    // overwrites the name in the settings, not just the fonts made from it.
    if (view.FontClassOfFace(s.mathFontName) != view.FontClassOfFace(interfaceFont.face))
      CopyText(s.mathFontName, interfaceFont.face);
  }
  MakeFontTriple(s.mathFontName, s.mathFontSizes, 0, s.fonts[kTextFonts]);
  MakeFontTriple(s.mathFontName, s.mathFontSizes, s.useItalics ? kFontStyleItalic : 0,
                 s.fonts[kItalicFonts]);
  MakeFontTriple(s.mathFontName, s.mathFontSizes, kFontStyleBold, s.fonts[kBoldFonts]);
  MakeFontTriple("Symbol", s.mathFontSizes, 0, s.fonts[kSymbolFonts]);
  // A text face's digits fit its box; that is assumed when nothing can measure them.
  TextHeights digits;
  bool measured = view.MeasureTextHeights(s.fonts[kTextFonts][0], "0123456789", digits);
  s.digitsFit = !measured || digits.text <= digits.box ? 1 : 0;
}

}  // namespace zv
