/*
 * Writes an expression tree as text in a format defined by the current translation table. An
 * export starts at the whole-object template; its '?' letters call back into the node, whose
 * exportText expands further templates, and so on down the tree. All of them append to one output
 * string held in gExport, which also remembers the last written style so that characters emit
 * switches for differences alone. The table must therefore be loaded before an export starts and
 * must stay in place until it ends.
 */
#include "richtext/text_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/input_streams.h"
#include "richtext/chars.h"
#include "richtext/exprcode.h"
#include "richtext/fence_boxes.h"
#include "richtext/function_names.h"
#include "richtext/integral_boxes.h"
#include "richtext/math_boxes.h"
#include "richtext/paragraph.h"
#include "richtext/script_boxes.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"
#include "richtext/translation_table.h"

namespace zv {
namespace {

// Entries of the structure table.
enum StructureEntry : int {
  kUnknownSpecialEntry = 0,
  kSquareRootEntry = 5,
  kRootWithIndexEntry = 6,
  kOperandScriptEntry = 8,
  kLimitsEntry = 9,
  kLeftScriptsEntry = 10,
  kSuperscriptEntry = 11,
  kBothScriptsEntry = 12,
  kSubscriptEntry = 13,
  kEvaluationBarEntry = 21,
  kTabEntry = 32,
  kAccentEntry = 63,
  kOtherFontEntry = 96,
  kFirstStyleFontEntry = 98,
  kSecondStyleFontEntry = 99,
  kBoldOnEntry = 104,
  kItalicOnEntry = 106,
  kUnderlineOnEntry = 108,
  kRowBeginEntry = 112,
  kRowEndEntry = 113,
  kParagraphBeginEntry = 114,
  kParagraphEndEntry = 115,
  kExprCodePrefixEntry = 119,
  kWholeObjectEntry = 127,
  kFenceOpeningEntry = 128,
  kFenceClosingEntry = 144,
};
constexpr int kSpaceCharEntry = 32;
constexpr int kTabCharEntry = 9;

// The state of the one export that runs at a time.
struct ExportState {
  // Points to a string owned by ExportThroughTable and is null between exports.
  std::string* out = nullptr;
  RGBColour background{255, 255, 255, 255};
  bool noBackground = false;
  // The style the output is in at this point; new characters are compared with it.
  TextStyle last;
  // The table that ordinary characters go through, chosen anew for each character node by
  // ExportCharStyle.
  int charTable = kOtherFontTable;
  // Styles saved by "?{" and taken back by "?}".
  std::vector<TextStyle> stack;
};
ExportState gExport;

std::string& Out() {
  if (gExport.out == nullptr) AssertionFailure("ExportOut");
  return *gExport.out;
}

const std::string& EntryText(int table, int entry) {
  return CurrentTranslationTable().entries[static_cast<size_t>(table)][static_cast<size_t>(entry)];
}

// The template of an entry: for function names, what follows the first "::".
std::string_view TemplateOf(int table, int entry) {
  std::string_view text = EntryText(table, entry);
  if (table == kFunctionNameTable) {
    // An entry "sin::abc" yields "abc"; without the mark the whole entry is the template.
    const size_t mark = text.find("::");
    if (mark != std::string_view::npos) text.remove_prefix(mark + 2);
  }
  return text;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The escapes both expanders resolve: "??", "?.", "?," and '?' with up to three digits. Returns
// how many characters after the '?' it took (0: none of these).
size_t PlainEscape(std::string_view rest, std::string& out) {
  if (rest.empty()) return 0;
  if (rest[0] == '?') {
    out.push_back('?');
    return 1;
  }
  if (rest[0] == '.') {
    out.push_back('\n');
    return 1;
  }
  if (rest[0] == ',') {
    out.push_back('\t');
    return 1;
  }
  if (!IsDigitChar(rest[0])) return 0;
  // Takes at most three digits, so "?0101" is character 10 followed by a plain '1'. A value over
  // 255 keeps its low eight bits: 999 becomes 231.
  int value = 0;
  size_t n = 0;
  while (n < 3 && n < rest.size() && IsDigitChar(rest[n])) value = 10 * value + (rest[n++] - '0');
  out.push_back(static_cast<char>(value & 0xFF));
  return n;
}

void WriteExprCodeInto(std::string& out, const eExpr& node, bool absolute) {
  ExprCodeOptions options;
  // Kept in a local, because the options hold just a pointer to its characters while the code is
  // written.
  const std::string prefix = ResolveTableEntry(kStructureTable, kExprCodePrefixEntry);
  options.linePrefix = prefix.c_str();
  options.background = gExport.background;
  options.noBackground = gExport.noBackground;
  options.picturePng = true;
  options.absolute = absolute;
  out += ExprCodeText(node, options);
}

void ExportCallback(eExpr& node, int index) {
  // Handles the letters of the whole-object template: a is the exported content, b the expression
  // code, and d the same code in absolute form, escaped for HTML.
  switch (index) {
    case 0:
      node.exportText();
      return;
    case 1:
      WriteExprCodeInto(Out(), node, false);
      return;
    case 3: {
      // Collected in a separate string first, so that escaping touches this code and not the
      // output already written.
      std::string code;
      WriteExprCodeInto(code, node, true);
      Out() += EscapeHtmlText(code);
      return;
    }
    default:
      // The PostScript picture (c) and the HTML embed attributes (e) are not written here.
      Out().push_back('?');
      Out().push_back(static_cast<char>('a' + index));
      return;
  }
}

}  // namespace

void WriteExportText(std::string_view text) { Out().append(text); }

void ExpandTemplate(int table, int entry, const TemplateCallback* callback) {
  // The view points into the table's own string, and callbacks can expand other templates before
  // this loop goes on; replacing the table meanwhile would leave it dangling.
  const std::string_view text = TemplateOf(table, entry);
  std::string& out = Out();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '?') {
      out.push_back(text[i]);
      continue;
    }
    // A lone '?' at the end of a template is written as it is.
    if (i + 1 >= text.size()) {
      out.push_back('?');
      break;
    }
    const std::string_view rest = text.substr(i + 1);
    // Tried before the letters; it has already written its character, so just the position has to
    // move on.
    if (const size_t taken = PlainEscape(rest, out); taken > 0) {
      i += taken;
      continue;
    }
    const char c = rest[0];
    ++i;
    // "?a" calls slot 0, "?b" slot 1, and capitals reach the same slots. Without a callback a
    // small letter writes nothing, while a capital is written out with its '?'.
    if (c >= 'a' && c <= 'z') {
      if (callback != nullptr) (*callback)(c - 'a');
    } else if (c >= 'A' && c <= 'Z' && callback != nullptr) {
      (*callback)(c - 'A');
    } else if (c == '{') {
      // Braces group style changes. The closing one restores the remembered style without writing
      // any switch, so the template's surrounding text has to end the style in the output itself.
      gExport.stack.push_back(gExport.last);
    } else if (c == '}') {
      if (gExport.stack.empty()) Fail(kErrUnmatchedStyleClose);
      gExport.last = gExport.stack.back();
      gExport.stack.pop_back();
    } else {
      out.push_back('?');
      out.push_back(c);
    }
  }
}

// Resolves character escapes and nothing else: "?," becomes a tab, but "?a" and "?{" stay as
// written, since no node or style takes part here.
std::string ResolveTableEntry(int table, int entry) {
  const std::string& text = EntryText(table, entry);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '?' && i + 1 < text.size()) {
      if (const size_t taken = PlainEscape(std::string_view(text).substr(i + 1), out); taken > 0) {
        i += taken;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string ExportThroughTable(eExpr& node, const RGBColour& background, bool noBackground) {
  std::string out;
  // Starts from a fresh state, which drops styles left on the stack by an earlier export.
  gExport = ExportState{};
  gExport.out = &out;
  gExport.background = background;
  gExport.noBackground = noBackground;
  // Starting from the natural style means that text in that style needs no switch at the
  // beginning.
  gExport.last = StyleRecord(kNaturalStyle);
  const TemplateCallback callback = [&node](int index) { ExportCallback(node, index); };
  // A failure is caught here and raised again further down, so that the shared state can be
  // cleared in between; otherwise it would keep a pointer to the local string.
  const int failure =
      RunGuarded([&] { ExpandTemplate(kStructureTable, kWholeObjectEntry, &callback); });
  gExport = ExportState{};
  if (failure != 0) Fail(failure);
  return out;
}

std::string ExportPlainText(eExpr& node, const RGBColour& background, bool noBackground) {
  const std::string_view table = PlainTextTableData();
  // Replaces the current table before the export reads it. Nothing here puts the earlier table
  // back, so later exports use this one until another is loaded.
  LoadTranslationTable(std::make_unique<oIMemoryStream>(table.data(), table.size()));
  return ExportThroughTable(node, background, noBackground);
}

std::string EscapeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the source characters, so the '&' of an inserted entity is not escaped again:
  // "a<b" becomes "a&lt;b".
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out.push_back(c);
        break;
    }
  }
  return out;
}

void ExportCharStyle(const eChar& character) {
  // The full style is the character's own changes merged onto the natural style. Font name, bold,
  // italic and underline are compared with the last style; a change of size alone writes nothing.
  TextStyle style = StyleRecord(kNaturalStyle);
  TextStyle own;
  UnpackTextStyle(own, character.ownStyle);
  MergeTextStyle(style, own);
  const TranslationTable& table = CurrentTranslationTable();
  TextStyle& last = gExport.last;
  if (std::strcmp(style.fontName, last.fontName) != 0) {
    // The first two styles of the table have font-switch entries of their own, and other fonts
    // share one.
    const int entry =
        std::strcmp(style.fontName, table.styles[0].fontName) == 0   ? kFirstStyleFontEntry
        : std::strcmp(style.fontName, table.styles[1].fontName) == 0 ? kSecondStyleFontEntry
                                                                     : kOtherFontEntry;
    ExpandTemplate(kStructureTable, entry, nullptr);
  }
  const std::pair<uint8_t, uint8_t> faces[] = {
      {style.bold, last.bold}, {style.italic, last.italic}, {style.underline, last.underline}};
  // The entry that turns a face off follows the one that turns it on: bold goes on with 104 and
  // off with 105.
  const int onEntries[] = {kBoldOnEntry, kItalicOnEntry, kUnderlineOnEntry};
  for (size_t i = 0; i < std::size(faces); ++i) {
    if (faces[i].first > faces[i].second) ExpandTemplate(kStructureTable, onEntries[i], nullptr);
    if (faces[i].first < faces[i].second)
      ExpandTemplate(kStructureTable, onEntries[i] + 1, nullptr);
  }
  // Set after the switches are written, so a "?{" inside one of them still saves the previous
  // style.
  last = style;
  gExport.charTable = kOtherFontTable;
  // The first style with this font decides: style 0 uses character table 2, style 1 table 3. Fonts
  // not listed keep the table of other fonts.
  for (int d = 0; d < kTableStyles; ++d) {
    if (std::strcmp(table.styles[static_cast<size_t>(d)].fontName, style.fontName) == 0) {
      // A style past the last character table keeps the table of other fonts.
      if (2 + d < kTranslationTables) gExport.charTable = 2 + d;
      break;
    }
  }
}

void ExportBytes(std::string_view bytes) {
  // The cast to an unsigned byte keeps characters from 128 up as entries 128 to 255; a signed char
  // would give a negative index.
  for (const char c : bytes) ExpandTemplate(gExport.charTable, static_cast<uint8_t>(c), nullptr);
}

void ExportChild(const eExpr& node, int n) {
  // A template can name a child that the node lacks; its letter is then written back, so a missing
  // child 2 appears as "?c".
  const eExpr* child = n < node.childCount ? node.child(n) : nullptr;
  if (child != nullptr) {
    child->exportText();
    return;
  }
  Out().push_back('?');
  Out().push_back(static_cast<char>('a' + n));
}

void ExportWithChildren(const eExpr& node, int entry) {
  // Slot letters stand for children by position: a is child 0, b is child 1.
  const TemplateCallback children = [&node](int index) { ExportChild(node, index); };
  ExpandTemplate(kStructureTable, entry, &children);
}

// ---- The node classes ---------------------------------------------------------------------

void eWord::exportText() const {
  ExportCharStyle(*this);
  if (!IsFunctionName(text())) {
    ExportBytes(text());
    return;
  }
  const FunctionNameList& names = FunctionNames();
  // Starts one past the listed names, so a function name not found in the list gets the entry
  // after them, capped at the table's last.
  int entry = names.count;
  // Goes through the whole list without stopping, so the last match decides. The offsets mark
  // zero-terminated names in one buffer.
  for (int i = 0; i < names.count; ++i)
    if (text() == std::string_view(names.buffer.c_str() + names.offsets[static_cast<size_t>(i)]))
      entry = std::min(i, kTableEntries - 1);
  // Ignores the slot number, so whichever letter the template uses writes the word itself.
  const TemplateCallback bytes = [this](int) { ExportBytes(text()); };
  ExpandTemplate(kFunctionNameTable, std::min(entry, kTableEntries - 1), &bytes);
}

void eWideWord::exportText() const {
  ExportCharStyle(*this);
  const std::string& bytes = text();
  // Bypasses the character tables and writes the bytes directly, up to the first zero byte or to
  // the end if there is none.
  WriteExportText(std::string_view(bytes).substr(0, std::min(bytes.find('\0'), bytes.size())));
}

void eSpecialChar::exportText() const {
  ExportCharStyle(*this);
  switch (code()) {
    // 's' and 'T' go through the character table of the current font like ordinary characters, at
    // their codes 32 and 9. The other codes use structure entries, which do not depend on the
    // font.
    case 's':
      ExpandTemplate(gExport.charTable, kSpaceCharEntry, nullptr);
      return;
    case 'T':
      ExpandTemplate(gExport.charTable, kTabCharEntry, nullptr);
      return;
    case 't':
      ExpandTemplate(kStructureTable, kTabEntry, nullptr);
      return;
    case '/':
      ExpandTemplate(kStructureTable, 33, nullptr);
      return;
    case '\\':
      ExpandTemplate(kStructureTable, 34, nullptr);
      return;
    case '-':
      ExpandTemplate(kStructureTable, 35, nullptr);
      return;
    case '|':
      ExpandTemplate(kStructureTable, 36, nullptr);
      return;
    case 'l':
      ExpandTemplate(kStructureTable, 37, nullptr);
      return;
    case 'h':
      ExpandTemplate(kStructureTable, 38, nullptr);
      return;
    default:
      ExpandTemplate(kStructureTable, kUnknownSpecialEntry, nullptr);
      return;
  }
}

void eRow::exportText() const {
  ExpandTemplate(kStructureTable, kRowBeginEntry, nullptr);
  for (int32_t i = 0; i < childCount; ++i) child(i)->exportText();
  ExpandTemplate(kStructureTable, kRowEndEntry, nullptr);
}

void eParagraph::exportText() const {
  ExpandTemplate(kStructureTable, kParagraphBeginEntry, nullptr);
  for (int32_t i = 0; i < childCount; ++i) child(i)->exportText();
  ExpandTemplate(kStructureTable, kParagraphEndEntry, nullptr);
}

void eFraction::exportText() const {
  // Pairs of subkind and entry: subkind 6 uses entry 1. A subkind that is not listed writes
  // nothing.
  constexpr std::pair<int32_t, int> kEntries[] = {{1, 0}, {6, 1}, {2, 2}, {7, 3}, {5, 4}};
  for (const auto& [kind, entry] : kEntries)
    if (subkind == kind) ExportWithChildren(*this, entry);
}

void eRadical::exportText() const {
  // An index box that exists but is empty counts as no index, so the plain square root is written.
  ExportWithChildren(*this, child(1) != nullptr && child(1)->childCount > 0 ? kRootWithIndexEntry
                                                                            : kSquareRootEntry);
}

void eAccent::exportText() const {
  // Low bits 3 with the accent below give 63 + 3 + 16 = 82. The highest result is 94, which stays
  // clear of the font entries from 96.
  ExportWithChildren(*this,
                     kAccentEntry + (subkind & 15) + ((subkind & kAccentBelow) != 0 ? 16 : 0));
}

void eFence::exportText() const {
  // Wide fences use a second block of entries 32 higher: left code 2 gives 162 and right code 3
  // gives 179.
  const int wide = (subkind & 0x100) != 0 ? 32 : 0;
  const int closing = kFenceClosingEntry + rightCode() + wide;
  // The closing template is expanded inside slot a of the opening one and holds the children, so
  // each side can have its own template and still enclose the content.
  const TemplateCallback opening = [this, closing](int slot) {
    if (slot == 0) {
      ExportWithChildren(*this, closing);
      return;
    }
    WriteExportText(std::string{'?', static_cast<char>('a' + slot)});
  };
  ExpandTemplate(kStructureTable, kFenceOpeningEntry + leftCode() + wide, &opening);
}

void eIntegral::exportText() const {
  const int centred = (subkind & kIntegralCentredLimits) != 0 ? 1 : 0;
  int entry = 0;
  // The order matters, as several flags can be set at once: the bar wins over the second
  // decoration, and that over the contour. Centred limits change the entry just for the contour
  // and plain forms.
  if ((subkind & kIntegralBar) != 0) {
    entry = kEvaluationBarEntry;
  } else if ((subkind & kIntegralSecondDecoration) != 0) {
    entry = (subkind & kIntegralContour) != 0 ? 22 : 23;
  } else if ((subkind & kIntegralContour) != 0) {
    entry = 24 + centred;
  } else {
    // The low bits count in pairs and stop at 2: 0 gives 26 or 27, 1 gives 28 or 29, and 2 or more
    // 30 or 31.
    entry = 26 + std::min(2 * (subkind & 15), 4) + centred;
  }
  ExportWithChildren(*this, entry);
}

// The templates nest: an operand's entry around the left scripts' around the right scripts'
// around the limits' around the base.
void eScript::exportText() const {
  // Children stand in a fixed order with absent groups left out: operand, base, right subscript
  // and superscript, two limits, left scripts. With all present these are 0, 1, 2 and 3, 4 and 5,
  // and from 6 on. In the callbacks below slot 0 continues inward and higher slots pick children,
  // so the index sums must match this order.
  const int k = subkind;
  const bool operand = (k & kScriptOperand) != 0;
  const bool noRight = (k & kScriptNoRightScripts) != 0;
  const bool limits = (k & kScriptLimits) != 0;
  const bool left = (k & kScriptLeftScripts) != 0;
  auto childHasChildren = [this](int i) { return i < childCount && child(i)->childCount > 0; };
  // The limits follow the right scripts, hence the 2 added when those exist: without an operand,
  // slot 1 is child 3, or child 1 if there are no right scripts.
  const TemplateCallback s6 = [&](int i) {
    if (i > 0) {
      ExportChild(*this, (operand ? i + 1 : i) + (noRight ? 0 : 2));
    } else {
      ExportChild(*this, operand ? 1 : 0);
    }
  };
  auto limitsOrBase = [&] {
    if (limits) {
      ExpandTemplate(kStructureTable, kLimitsEntry, &s6);
    } else {
      s6(0);
    }
  };
  const TemplateCallback s3 = [&](int i) {
    if (i > 0) {
      ExportChild(*this, operand ? 3 : 2);
    } else {
      limitsOrBase();
    }
  };
  const TemplateCallback s4 = [&](int i) {
    if (i > 0) {
      ExportChild(*this, operand ? 2 : 1);
    } else {
      limitsOrBase();
    }
  };
  // Also called directly with slot 0 when there are no right scripts, to go straight on to the
  // limits or the base.
  const TemplateCallback s5 = [&](int i) {
    if (i > 0) {
      ExportChild(*this, operand ? i + 1 : i);
    } else {
      limitsOrBase();
    }
  };
  const TemplateCallback s2 = [&](int i) {
    if (i > 0) {
      // Left scripts come last, so the groups before them are skipped: with right scripts and
      // limits but no operand, slot 1 is child 1 + 2 + 2 = 5.
      ExportChild(*this, i + (operand ? 1 : 0) + (noRight ? 0 : 2) + (limits ? 2 : 0));
    } else if (noRight) {
      s5(0);
    } else if (!childHasChildren(operand ? 2 : 1)) {
      ExpandTemplate(kStructureTable, kSuperscriptEntry, &s3);
    } else if (childHasChildren(operand ? 3 : 2)) {
      ExpandTemplate(kStructureTable, kBothScriptsEntry, &s5);
    } else {
      ExpandTemplate(kStructureTable, kSubscriptEntry, &s4);
    }
  };
  const TemplateCallback s1 = [&](int i) {
    if (i > 0) {
      ExportChild(*this, 0);
    } else if (left) {
      ExpandTemplate(kStructureTable, kLeftScriptsEntry, &s2);
    } else {
      s2(0);
    }
  };
  // Without an operand its template is skipped and the chain starts at the next level.
  if (operand) {
    ExpandTemplate(kStructureTable, kOperandScriptEntry, &s1);
  } else {
    s1(0);
  }
}

}  // namespace zv
