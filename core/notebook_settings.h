// The per-notebook settings: fonts and sizes, display digits, name prefixes, the print header
// and the toggles the engine and the view read. Stored in the notebook file; a new notebook
// copies the current one's or takes the defaults.
#pragma once

#include <cstdint>

namespace zv {

constexpr int kSettingTextSize = 1024;
constexpr int kPrintHeaderSize = 100;
constexpr int kStrDefaultPrintHeader = 553;
// The math font triples: one font number per size (main, smaller, smallest) of each style.
enum MathFontStyle { kTextFonts, kItalicFonts, kBoldFonts, kSymbolFonts, kMathFontStyles };

// Defaults of the numeric-integration settings: the tolerance of single integrals (double
// integrals take its square root, triple and deeper ones the square root of that) and the least
// and greatest refinement depths.
constexpr double kDefaultIntegrationTolerance = 1e-8;
constexpr int32_t kDefaultCoarsestResolution = 1;
constexpr int32_t kDefaultFinestResolution = 43;

struct NotebookSettings {
  char mathFontName[kSettingTextSize];
  int32_t mathFontSizes[3];  // main, smaller, smallest
  uint8_t useItalics;
  uint8_t digitsFit;  // computed from the fonts: digits 0 to 9 fit a line of the main size
  int32_t fonts[kMathFontStyles][3];  // computed from the face and sizes, never stored
  int32_t showIcons;
  int32_t palette;
  uint8_t optionB;
  uint8_t autoSimplify;
  uint8_t autoCasing;
  uint8_t optionA;
  uint8_t fortranish;
  char commentFontName[kSettingTextSize];
  int32_t commentFontSize;
  int32_t commentWidth;
  int32_t displayDigits;
  uint8_t autoCollapse;
  char constantPrefix[kSettingTextSize];
  char integerPrefix[kSettingTextSize];
  int32_t serialNumber;  // the counter of fresh names
  uint8_t pixmapPictures;
  uint8_t alwaysRedrawOff;
  char variablePrefix[kSettingTextSize];
  char printHeader[kPrintHeaderSize];
  // Numeric integration: the coarsest and finest x resolution choices (the depth down to which
  // every panel is refined, and the depth no panel may pass) and the relative y tolerances of
  // single, double and triple integrals. Never stored in the file.
  int32_t coarsestResolution;
  int32_t finestResolution;
  double yTolerance;
  double doubleIntegralTolerance;
  double tripleIntegralTolerance;
  uint8_t showStepDescriptions;
  uint8_t alwaysRecompute;
  int32_t keyRoles[4];  // internal command numbers of Return, Enter, Shift+Return, Shift+Enter
  uint8_t animationBorder;
  uint8_t animationFrameNumber;
  uint8_t animationParameterValue;
  uint8_t showRulers;
  int32_t rulerUnits;       // 0 inches, 1 centimetres, 2 points, 3 picas
  uint8_t graphColor[4];    // red, green, blue, alpha
  // The last subscript the graphing macros gave their names y and GrabExp (-1 or 0: none yet).
  // Kept in the file's option word G, which has no other use, so files stay readable both ways.
  int32_t macroNameCounter;
  uint8_t autosave;
  uint8_t centreAxes;
  uint8_t blankSlots;
  int32_t optionH, optionI, optionJ, optionK, optionL;
  uint8_t guessWorkingStatements;
  uint8_t rippleChanges;
  uint8_t graphCache;
  uint8_t keystrokeBits;
  uint8_t optionM;
  uint8_t roundedCopies;
  uint8_t symbolFontChoice;
  int32_t postScriptOptions[2];
  uint8_t optionN;
  uint8_t optionO;
};

// Fills settings with the defaults of a new notebook; the math font is the system's Times font.
void DefaultNotebookSettings(NotebookSettings& settings);

// Makes the math fonts of settings. A math face of another script than the user interface's
// default face (a notebook made in another language) is replaced by that face, unless the
// interface language keeps the keystroke table's own meanings ('r'). Then the text, italic
// (italic only with "Use Italics"), bold and symbol fonts at the three sizes, and whether a line
// of the digits 0 to 9 in the main text font fits the height of its layout box.
void SetupNotebookFonts(NotebookSettings& settings);
// The font numbers of face at the three sizes with the style bits.
void MakeFontTriple(const char* face, const int32_t (&sizes)[3], int style, int32_t (&fonts)[3]);

}  // namespace zv
