/*
 * Turns text and its big-endian style scrap into one paragraph, or into a paragraph holding a
 * one-column matrix with a row per line. RunsOf decodes the whole scrap first, and
 * CommentFromStyleScrap then cuts the text at the run offsets and feeds the slices in order to
 * ParagraphsBuilder. The builder keeps its last paragraph open between slices, so a line may span
 * several styles. Font names are looked up during decoding, so the shared font table must be
 * filled beforehand.
 */
#include "richtext/comment_scrap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "ports/colours.h"
#include "richtext/comment_text.h"
#include "richtext/grid.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr size_t kRunBytes = 20;
constexpr int32_t kLargestRunSize = 1000;  // points
constexpr uint8_t kBoldFace = 1, kItalicFace = 2, kUnderlineFace = 4;
constexpr uint8_t kSqueezeOn = 1;
constexpr uint8_t kDeleteByte = 0x7F;

// Big-endian fields of the scrap.
uint32_t Field(std::string_view bytes, size_t at, size_t size) {
  // Does no bounds check of its own; RunsOf checks the length first. The cast to unsigned keeps
  // bytes from 0x80 up from sign-extending over the higher bits. Bytes 01 02 give 258.
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

struct StyleRun {
  size_t start;
  TextStyle style;
  uint8_t colour;
};

// The first entry wins if a number occurs twice. The pointer may lead into the table, so it must
// be used before the table changes.
const char* FontNameOf(int16_t number) {
  for (const CommentFont& font : CommentFontTable())
    if (font.number == number) return font.name.c_str();
  return "Times";
}

StyleRun RunAt(std::string_view run) {
  // Only the low 16 bits of the four-byte offset count. Bytes 4 to 7 and 11 of a run are not read.
  StyleRun out{Field(run, 0, 4) & 0xFFFF, NoChangeStyle(), 0};
  TextStyle& style = out.style;
  const auto face = static_cast<uint8_t>(Field(run, 10, 1));
  const auto size = static_cast<int32_t>(Field(run, 12, 2));
  // A size outside 1 to 1000 leaves the size of the no-change style.
  if (size > 0 && size <= kLargestRunSize) style.size = size;
  // Each face is set on or off explicitly: face 5 gives bold and underline, with italic off.
  style.bold = (face & kBoldFace) != 0 ? kStyleOn : kStyleOff;
  style.italic = (face & kItalicFace) != 0 ? kStyleOn : kStyleOff;
  style.setItalicCode(style.italic);
  style.underline = (face & kUnderlineFace) != 0 ? kStyleOn : kStyleOff;
  style.setSqueeze(kSqueezeOn);
  const char* name = FontNameOf(static_cast<int16_t>(Field(run, 8, 2)));
  // The notebook's comment font is the natural one, and so is the natural style's font.
  const bool natural =
      IsNaturalFontName(name) ||
      (gCurSettings != nullptr && std::strcmp(name, gCurSettings->commentFontName) == 0);
  style.setName(natural ? "*" : name);
  // The low bytes of the 16-bit components.
  const RGBColour colour{static_cast<uint8_t>(Field(run, 15, 1)),
                         static_cast<uint8_t>(Field(run, 17, 1)),
                         static_cast<uint8_t>(Field(run, 19, 1)), 255};
  out.colour = PackRgb332(colour);
  return out;
}

std::vector<StyleRun> RunsOf(std::string_view scrap) {
  std::vector<StyleRun> runs;
  if (scrap.size() < 2) return runs;
  const size_t count = Field(scrap, 0, 2);
  // Three runs need 62 bytes; surplus bytes are ignored. Checking here lets each substr below
  // yield a full run.
  if (scrap.size() < 2 + count * kRunBytes) Fail(kErrDataError);
  for (size_t i = 0; i < count; ++i)
    runs.push_back(RunAt(scrap.substr(2 + i * kRunBytes, kRunBytes)));
  return runs;
}

// A line of the old text as words take it: a tab parts words as a space does, other control
// bytes are dropped.
std::string Printable(std::string_view line) {
  std::string out;
  for (const char ch : line) {
    // As a signed char, a byte from 0x80 up would compare below the space and be dropped.
    const auto byte = static_cast<uint8_t>(ch);
    if (byte == '\t') {
      out += ' ';
    } else if (byte >= ' ' && byte != kDeleteByte) {
      out += ch;
    }
  }
  return out;
}

// Builds the paragraphs: text goes into the current one, a line end starts the next.
class ParagraphsBuilder {
 public:
  explicit ParagraphsBuilder(int32_t width) : width_(width) { current_.reset(NewEmptyParagraph()); }

  void add(std::string_view text, const TextStyle& style, uint8_t colour) {
    for (size_t i = 0; i < text.size();) {
      const size_t end = std::min(text.find_first_of("\r\n", i), text.size());
      if (end > i) {
        auto* paragraph = static_cast<eParagraph*>(current_.release());
        current_.reset(
            CommentTextFromString(paragraph, Printable(text.substr(i, end - i)), style, colour));
      }
      // Without a line end the paragraph stays open for the next run. A text that finishes with a
      // line end leaves an empty last paragraph.
      if (end == text.size()) break;
      // A CR LF pair ends one line.
      i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
      cells_.push_back(std::move(current_));
      current_.reset(NewEmptyParagraph());
    }
  }

  // Gives up the builder's nodes, so it can be called only once; the caller owns the result.
  eParagraph* finish() {
    if (cells_.empty()) return static_cast<eParagraph*>(current_.release());
    cells_.push_back(std::move(current_));
    NodeOwner list(NewMatrix(static_cast<int32_t>(cells_.size()), 1));
    for (size_t i = 0; i < cells_.size(); ++i)
      static_cast<eMatrix&>(*list).setCell(static_cast<int32_t>(i), 0, cells_[i].release());
    NodeOwner content(NewEmptyParagraph(1));
    content->setChild(0, list.release());
    return static_cast<eParagraph*>(content.release());
  }

 private:
  eParagraph* NewEmptyParagraph(int32_t count = 0) const {
    eParagraph* paragraph = NewParagraph(count, nullptr);
    paragraph->width = width_;
    return paragraph;
  }

  int32_t width_;
  NodeOwner current_;
  std::vector<NodeOwner> cells_;
};

}  // namespace

std::vector<CommentFont>& CommentFontTable() {
  static std::vector<CommentFont> table;
  return table;
}

void ClearCommentFontTable() { CommentFontTable().clear(); }

eParagraph* CommentFromStyleScrap(std::string_view text, std::string_view scrap, int32_t width) {
  const std::vector<StyleRun> runs = RunsOf(scrap);
  ParagraphsBuilder builder(width);
  if (runs.empty()) builder.add(text, NoChangeStyle(), 0);
  size_t from = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    // Clamping keeps slices in order and inside the text. With 10 characters and starts 4, 2, 20,
    // the first run gets nothing, the second gets 4 to 10 and the third nothing.
    const size_t start = std::clamp(runs[i].start, from, text.size());
    const size_t end =
        i + 1 < runs.size() ? std::clamp(runs[i + 1].start, start, text.size()) : text.size();
    // Text ahead of the first run has no style of its own and takes the no-change style.
    if (i == 0 && start > 0) builder.add(text.substr(0, start), NoChangeStyle(), 0);
    builder.add(text.substr(start, end - start), runs[i].style, runs[i].colour);
    from = end;
  }
  return builder.finish();
}

}  // namespace zv
