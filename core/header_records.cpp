// Reading the records around a notebook's body: the version record with the author fields, the
// window record and the settings record with its escaped print header.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/input_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"

namespace zv {
namespace {

constexpr int kAuthorTokenRoom = 100;  // 97 characters
constexpr int kAddressKeys[4] = {3, 1, 4, 1};
constexpr int kNameOffsets[8] = {0, 5, 2, 7, 1, 6, 3, 4};
constexpr size_t kPlainHeaderRoom = 100;
constexpr size_t kEscapedHeaderRoom = 300;
constexpr uint32_t kDefaultGraphColour = 0x804080;

bool ReadFlag() { return ReadShortInRange(0, 255) != 0; }

void CopyCut(char* field, const char* text) {
  std::strncpy(field, text, kAuthorFieldSize - 1);
  field[kAuthorFieldSize - 1] = '\0';
}

// Undoes a per-character shift by the cycling keys 3, 1, 4, 1 and lower-cases the result: "Dcg"
// gives 'D' - 3 = 'A', 'c' - 1 = 'b', 'g' - 4 = 'c', stored as "abc".
void DecodeAddress(const char* token, char* address) {
  char decoded[kAuthorTokenRoom] = {};
  size_t length = std::strcspn(token, " \n");
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(token[i] - kAddressKeys[i % 4]);
    decoded[i] = static_cast<char>(std::tolower(c));
  }
  CopyCut(address, decoded);
}

// Every two characters give one byte, each a hex digit moved up from 'a' by a cycling offset.
void DecodeName(const char* token, char* name) {
  // One byte for every two characters plus a terminator; the zero fill also gives each byte its
  // starting value for the * 16 step.
  char decoded[kAuthorTokenRoom / 2 + 1] = {};
  size_t length = std::strcspn(token, " \n");
  if (length % 2 != 0) Fail(kErrDataError);
  for (size_t i = 0; i < length; ++i) {
    // "ej" decodes as 'e' - 'a' - 0 = 4 and 'j' - 'a' - 5 = 4, which makes 0x44, the letter D.
    int digit = token[i] - 'a' - kNameOffsets[i % 8];
    if (digit < 0 || digit > 15) Fail(kErrDataError);
    decoded[i / 2] = static_cast<char>(decoded[i / 2] * 16 + digit);
  }
  CopyCut(name, decoded);
}

// Takes the header in two forms: a leading m, i or f announces a quoted string with escapes,
// decoded here; anything else is put back and read as a plain quoted string, where "?" selects the
// default header.
void ReadEscapedHeader(NotebookSettings& s) {
  int c = ReadByteOrFail();
  while (c == ' ') c = ReadByteOrFail();
  if (c == '\n') Fail(kErrPcTextFile);
  if (c != 'm' && c != 'i' && c != 'f') {
    ReaderStream().ungetc(c);
    char plain[kPlainHeaderRoom];
    ReadQuotedString(plain, sizeof plain);
    std::strcpy(s.printHeader, std::strcmp(plain, "?") == 0 ? LoadAppString(kStrDefaultPrintHeader) : plain);
    return;
  }
  if (ReadByteOrFail() != '"') Fail(kErrDataError);
  size_t raw = 0, stored = 0;
  for (int b = ReadByteOrFail(); b != '"'; b = ReadByteOrFail()) {
    // raw counts characters taken from the file, escape letters included; stored counts the bytes
    // kept.
    if (++raw >= kEscapedHeaderRoom) Fail(kErrDataError);
    if (b == '\\') {
      int first = ReadByteOrFail();
      // A backslash at the end of a line continues the string on the next one and stores nothing.
      if (first == '\n') continue;
      int second = ReadByteOrFail();
      raw += 2;
      // Two letters from 'a' to 'p' make one byte, high half first: "eb" is 4 * 16 + 1 = 0x41. An
      // escaped quote, "cc", does not end the loop, which tests only freshly read bytes.
      b = ((first - 'a') & 0x0F) * 16 + ((second - 'a') & 0x0F);
    }
    // Bytes beyond the field are dropped, but reading goes on to the closing quote so that the
    // next read starts after the header.
    if (stored + 1 < sizeof s.printHeader) s.printHeader[stored++] = static_cast<char>(b);
  }
  s.printHeader[stored] = '\0';
}

// Line 6 and 7 defaults of older, shorter records.
void DefaultLineSix(NotebookSettings& s) {
  s.autosave = 0;
  s.macroNameCounter = -1;
  s.centreAxes = 0;
  s.blankSlots = 0;
  s.optionH = s.optionI = s.optionJ = s.optionK = s.optionL = -1;
  s.guessWorkingStatements = 1;
  s.rippleChanges = 1;
}

void DefaultLineSeven(NotebookSettings& s) {
  s.graphCache = 1;
  s.keystrokeBits = 0;
  s.optionM = 2;
  s.roundedCopies = 0;
  s.symbolFontChoice = 0;
  s.optionO = 0;
}

// Splits a packed colour high byte first, so the default 0x804080 becomes 0x80, 0x40, 0x80. A
// negative number selects that default.
void SetGraphColour(NotebookSettings& s, int32_t packed) {
  uint32_t colour = packed < 0 ? kDefaultGraphColour : static_cast<uint32_t>(packed);
  s.graphColor[0] = static_cast<uint8_t>(colour >> 16);
  s.graphColor[1] = static_cast<uint8_t>(colour >> 8);
  s.graphColor[2] = static_cast<uint8_t>(colour);
  s.graphColor[3] = 0xFF;
}

// Fields are known only by their place, so the order of the reads is the record's layout and each
// SkipToken passes over a value that is not kept.
void ReadFirstLines(NotebookSettings& s) {
  SkipToken();
  for (int32_t& size : s.mathFontSizes) size = ReadShortInRange(3, 1024);
  SkipToken();
  s.showIcons = ReadShortInRange(0, 4);
  if (s.showIcons == 1) s.showIcons = 3;
  s.palette = ReadShortInRange(0, 2);
  s.autoSimplify = ReadFlag();
  s.autoCasing = ReadFlag();
  for (int i = 0; i < 3; ++i) SkipToken();
  ReadQuotedString(s.mathFontName, sizeof s.mathFontName);
  for (int i = 0; i < 3; ++i) SkipToken();
  s.optionA = ReadFlag();
  SkipToken();
  s.fortranish = ReadFlag();
  int16_t optionB = ReadShortInRange(-1, 1);
  s.optionB = static_cast<uint8_t>(optionB < 0 ? 1 : optionB);

  ReadQuotedString(s.commentFontName, sizeof s.commentFontName);
  s.commentFontSize = ReadShortInRange(2, 1024);
  SkipToken();
  SkipToken();
  int digits = ReadShortInRange(1, 19);
  // 14 and 16 to 19 become 15; 1 to 13 and 15 stand as read.
  s.displayDigits = digits > 15 || digits == 14 ? 15 : digits;
  s.autoCollapse = ReadFlag();
  ReadQuotedString(s.constantPrefix, sizeof s.constantPrefix);
  ReadQuotedString(s.integerPrefix, sizeof s.integerPrefix);
  s.serialNumber = ReadLongInRange(0, 999999999);
  s.pixmapPictures = ReadFlag();
  s.alwaysRedrawOff = ReadFlag();
  s.useItalics = static_cast<uint8_t>(ReadShortInRange(0, 2));
  ReadQuotedString(s.variablePrefix, sizeof s.variablePrefix);
  if (s.variablePrefix[0] == '?') std::strcpy(s.variablePrefix, "k");
  int width = ReadShortInRange(10, 32000);
  // Widths of 10 to 19 pass the range check but are replaced by 468.
  s.commentWidth = width < 20 ? 468 : width;
  ReadEscapedHeader(s);
}

// Lines 5 to 7; false when the record ends early (its later lines' defaults are set).
void ReadLastLines(NotebookSettings& s) {
  SkipToken();
  s.showStepDescriptions = ReadFlag();
  s.keyRoles[0] = ReadShortInRange(0, 32767);
  // A zero first key role marks a record that stops here; the zero itself is overwritten by the
  // default roles.
  if (s.keyRoles[0] == 0) {
    s.alwaysRecompute = 1;
    s.animationBorder = s.animationFrameNumber = s.animationParameterValue = 1;
    s.showRulers = 0;
    s.rulerUnits = 0;
    SetGraphColour(s, -1);
    const int32_t roles[4] = {26177, 26178, 26115, 26178};
    std::copy(roles, roles + 4, s.keyRoles);
    DefaultLineSix(s);
    DefaultLineSeven(s);
    return;
  }
  for (int i = 1; i < 4; ++i) s.keyRoles[i] = ReadShortInRange(0, 32767);
  s.alwaysRecompute = ReadFlag();
  s.animationBorder = ReadFlag();
  s.animationFrameNumber = ReadFlag();
  s.animationParameterValue = ReadFlag();
  s.showRulers = ReadFlag();
  s.rulerUnits = ReadShortInRange(0, 3);
  SetGraphColour(s, ReadLongInRange(-1, 0xFFFFFF));
  int autosave = ReadShortInRange(-1, 1);
  if (autosave < 0) {
    DefaultLineSix(s);
    DefaultLineSeven(s);
    return;
  }
  s.autosave = static_cast<uint8_t>(autosave);
  s.macroNameCounter = ReadShortInRange(-1, 1023);
  s.centreAxes = ReadFlag();
  // Read only to step over its place in the line.
  ReadFlag();
  s.blankSlots = 0;
  s.optionH = ReadShortInRange(-100, 100);
  s.optionI = ReadShortInRange(-1, 1000);
  // K comes before J in the record, so these reads must not be put in alphabetical order.
  s.optionK = ReadShortInRange(-1, 1000);
  s.optionJ = ReadShortInRange(-1, 1000);
  s.optionL = ReadShortInRange(-1, 1000);
  s.guessWorkingStatements = ReadFlag();
  s.rippleChanges = ReadFlag();
  int cache = ReadShortInRange(-1, 3);
  if (cache < 0) {
    DefaultLineSeven(s);
    return;
  }
  s.graphCache = static_cast<uint8_t>(cache);
  s.keystrokeBits = static_cast<uint8_t>(ReadShortInRange(0, 31));
  int optionM = ReadShortInRange(-1, 7);
  s.optionM = static_cast<uint8_t>(optionM < 0 ? 2 : optionM);
  s.roundedCopies = ReadFlag();
  s.symbolFontChoice = ReadFlag();
  for (int32_t& option : s.postScriptOptions) option = ReadShortInRange(0, 3);
  s.optionN = ReadFlag();
  s.optionO = ReadFlag();
}

}  // namespace

void ReadFormatVersion() {
  ReaderState& r = Reader();
  int version = ReadShortInRange(0, 4000);
  // Files below 200 carry no minimum, so none is read and 163 is used.
  int minimum = version < 200 ? 163 : ReadShortInRange(0, 999);
  int own = ProgramVersion();
  // Alerts only when the program is older than both numbers: for a file of version 180 (minimum
  // 163), program version 150 brings the alert and 170 does not.
  if (own < version && own < minimum) AlertById(kErrNewerFile);
  if (own >= version && version < 100) AlertById(kErrOlderFile);
  r.fileVersion = version;
  r.version100 = version == 100;
  r.upTo110 = version <= 110;
  r.upTo150 = version <= 150;
  SelectBindingTable(r.upTo150);
}

// Scans for '#' (address) and '$' (name) up to '~' or the end of the stream, and puts the '~' back
// for the next reader. A field whose tag is absent stays untouched, so callers must initialise
// both buffers; a repeated tag overwrites the earlier value.
void ReadAuthorFields(char* name, char* address) {
  ReadFormatVersion();
  for (int c = ReaderStream().getc(); c != kEndOfStream; c = ReaderStream().getc()) {
    if (c == '~') {
      ReaderStream().ungetc(c);
      return;
    }
    if (c != '#' && c != '$') continue;
    char token[kAuthorTokenRoom];
    ReadTokens(token, 1, sizeof token);
    if (c == '#')
      DecodeAddress(token, address);
    else
      DecodeName(token, name);
  }
}

void ReadWindowRecord(WindowRecord& w) {
  w.top = ReadLongInRange(-2000, 5000);
  w.left = ReadLongInRange(-2000, 5000);
  // Bottom and right are stored as offsets: top 40 and a stored 300 give bottom 340.
  w.bottom = w.top + ReadLongInRange(-2000, 5000);
  w.right = w.left + ReadLongInRange(-2000, 5000);
  w.verticalScroll = ReadLongInRange(0, 10000000);
  w.scrollableHeight = std::max(ReadLongInRange(0, 10000000), int32_t{1});
  w.horizontalScroll = ReadLongInRange(0, 10000000);
  w.scrollableWidth = std::max(ReadLongInRange(0, 10000000), int32_t{1});
}

// The fields are read even without a current document, because ReadAuthorFields also sets the
// format version in the reader state.
void DecodeVersionRecord(const SelEntry& entry) {
  NotebookDoc* doc = gCurDoc;
  char name[kAuthorFieldSize] = {}, address[kAuthorFieldSize] = {};
  ReadAuthorFields(name, address);
  if (doc) {
    std::memcpy(doc->authorName, name, sizeof name);
    std::memcpy(doc->authorAddress, address, sizeof address);
  }
  SelectAgain(entry);
}

// The values go into a local and are dropped; the reading still checks their ranges and moves the
// stream past them.
void DecodeWindowRecord(const SelEntry& entry) {
  WindowRecord window;
  ReadWindowRecord(window);
  SelectAgain(entry);
}

// Values go straight into the current settings as they are read, so a failure part way leaves the
// earlier fields already changed.
void DecodeSettingsRecord(const SelEntry& entry) {
  if (!gCurSettings) Fail(kErrDataError);
  NotebookSettings& s = *gCurSettings;
  ReadFirstLines(s);
  ReadLastLines(s);
  SkipLine();
  SetupNotebookFonts(s);
  SelectAgain(entry);
}

}  // namespace zv
