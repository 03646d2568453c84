// The settings record of the notebook text format.
#include <cstring>

#include "base/host.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kEscapedLineColumns = 60;

// A byte field, written as 0 or 1.
int16_t Flag(uint8_t value) { return value != 0 ? 1 : 0; }

bool HasBreakingByte(const char* text) {
  for (const char* c = text; *c; ++c) {
    unsigned char byte = static_cast<unsigned char>(*c);
    if (byte < ' ' || byte == '"' || byte == 0x7F) return true;
  }
  return false;
}

// A name prefix is a text running to the next space, or, when it holds a space or is empty, a
// text in double quotes. One that no reader could take back whole (a quote or a control
// character in it, or a leading '?', which reads as "no value") is written as the default.
void WritePrefix(stream& out, const char* prefix, const char* fallback) {
  if (HasBreakingByte(prefix) || prefix[0] == '?') prefix = fallback;
  bool quoted = prefix[0] == '\0' || std::strchr(prefix, ' ') != nullptr;
  out.printf(quoted ? "\"%s\" " : "%s ", prefix);
}

// The math font's name in double quotes; a name the quotes cannot hold is written as the
// system's Times face, which new notebooks use.
void WriteMathFontName(stream& out, const char* name) {
  SystemFontSpec times{};
  if (HasBreakingByte(name)) {
    times = CurrentHost().SystemFont('t');
    times.face[sizeof times.face - 1] = '\0';
    name = HasBreakingByte(times.face) ? "Times" : times.face;
  }
  out.printf("\"%s\" ", name);
}

// The packed 0x00RRGGBB of red, green, blue and alpha; -1 (no colour) when alpha is 0.
long PackedColour(const uint8_t (&colour)[4]) {
  if (colour[3] == 0) return -1;
  return static_cast<long>((uint32_t{colour[0]} << 16) | (uint32_t{colour[1]} << 8) | colour[2]);
}

}  // namespace

void WriteNotebookSettings(stream& out, const NotebookSettings& s) {
  out.printf("~f? %hd %hd %hd\n", Short(s.mathFontSizes[0]), Short(s.mathFontSizes[1]),
             Short(s.mathFontSizes[2]));

  out.printf("? %hd %hd %hd %hd ", Short(s.showIcons), Short(s.palette), Flag(s.autoSimplify),
             Flag(s.autoCasing));
  out.puts("? ? ? ");
  WriteMathFontName(out, s.mathFontName);
  out.printf("? ? ? %hd ? ", Flag(s.optionA));
  out.printf("%hd %hd\n", Flag(s.fortranish), Short(s.optionB));

  // The comment font is always written as Times 12, whatever the fields hold.
  out.puts("\"Times\" 12 ? ? ");
  out.printf("%hd %hd ", Short(s.displayDigits), Flag(s.autoCollapse));
  WritePrefix(out, s.constantPrefix, "c");
  WritePrefix(out, s.integerPrefix, "n");
  out.printf("%ld ", static_cast<long>(s.serialNumber));
  out.printf("%hd %hd %hd ", Flag(s.pixmapPictures), Flag(s.alwaysRedrawOff), Short(s.useItalics));
  WritePrefix(out, s.variablePrefix, "k");
  out.printf("%hd\n", Short(s.commentWidth));

  WriteEscapedString(out, s);
  out.putc('\n');

  out.printf("? %hd ", Flag(s.showStepDescriptions));
  out.printf("%d %d %d %d ", s.keyRoles[0], s.keyRoles[1], s.keyRoles[2], s.keyRoles[3]);
  out.printf("%hd ", Flag(s.alwaysRecompute));
  out.printf("%hd %hd %hd ", Flag(s.animationBorder), Flag(s.animationFrameNumber),
             Flag(s.animationParameterValue));
  out.printf("%hd %hd\n", Flag(s.showRulers), Short(s.rulerUnits));

  out.printf("%ld ", PackedColour(s.graphColor));
  out.printf("%hd %hd %hd %hd %hd ", Flag(s.autosave), Short(s.macroNameCounter),
             Flag(s.centreAxes), Flag(s.blankSlots), Short(s.optionH));
  out.printf("%hd %hd %hd %hd ", Short(s.optionI), Short(s.optionK), Short(s.optionJ),
             Short(s.optionL));
  out.printf("%hd\n%hd ", Flag(s.guessWorkingStatements), Flag(s.rippleChanges));

  out.printf("%hd %hd ", Short(s.graphCache), Short(s.keystrokeBits));
  out.printf("%hd %hd ", Short(s.optionM), Flag(s.roundedCopies));
  out.printf("%hd ", Flag(s.symbolFontChoice));
  out.printf("%hd %hd ", Short(s.postScriptOptions[0] != 0), Short(s.postScriptOptions[1] != 0));
  out.printf("%hd %hd ", Flag(s.optionN), Flag(s.optionO));
  out.puts("? ? ? ? ? ? ? ? \n");
}

void WriteEscapedString(stream& out, const NotebookSettings& s) {
  char fontClass = View().FontClassOfFace(s.mathFontName);
  out.putc(fontClass == 'i' || fontClass == 'm' ? fontClass : 'f');
  out.putc('"');
  int column = 2;
  for (size_t i = 0; i + 1 < sizeof s.printHeader && s.printHeader[i]; ++i) {
    if (column > kEscapedLineColumns) {
      out.puts("\\\n");
      column = 0;
    }
    unsigned char byte = static_cast<unsigned char>(s.printHeader[i]);
    if (byte < ' ' || byte >= 0x80 || byte == '\\' || byte == '"') {
      out.putc('\\');
      out.putc('a' + (byte >> 4));
      out.putc('a' + (byte & 0x0F));
      column += 3;
    } else {
      out.putc(byte);
      column += 1;
    }
  }
  out.putc('"');
}

}  // namespace zv
