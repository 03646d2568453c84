/*
 * Applies a style change to a base style and, in the other direction, rewrites a style as the
 * change that leads to it from a reference. Names, sizes and faces have marks for unchanged and
 * mixed, and a relative size counts ladder steps from kSizeUnchanged. Rescaling the default style
 * uses the same merge on the table's natural record and then moves the ladder with it.
 */
#include "richtext/style_changes.h"

#include <algorithm>
#include <cstring>

#include "richtext/size_ladder.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

bool IsKeepOrMixed(uint8_t code) { return code == kStyleUnchanged || code == kStyleMixed; }
bool NameUnchanged(const char* name) { return name[0] == '*' || name[0] == '?'; }

}  // namespace

void MergeTextStyle(TextStyle& base, const TextStyle& change) {
  if (!NameUnchanged(change.fontName))
    std::memcpy(base.fontName, change.fontName, sizeof base.fontName);
  const int32_t c = change.size;
  if (c >= 0 || c == kSizeMixed) {
    base.size = c;
  } else {
    // A change of kSizeUnchanged + 2 gives steps = 2. A mixed base has no size to step from and
    // takes the relative size as it stands, a relative base adds the steps, and a base in points
    // walks the ladder.
    const int32_t steps = c - kSizeUnchanged;
    if (base.size == kSizeMixed) {
      base.size = c;
    } else if (base.size < 0) {
      base.size += steps;
    } else {
      for (int32_t k = 0; k < steps; ++k) base.size = FontSizeUp(base.size);
      for (int32_t k = 0; k > steps; --k) base.size = FontSizeDown(base.size);
    }
  }
  if (!IsKeepOrMixed(change.bold)) base.bold = change.bold;
  if (!IsKeepOrMixed(change.underline)) base.underline = change.underline;
  for (int i = 0; i < 4; ++i)
    if (!IsKeepOrMixed(change.extraFaces[i])) base.extraFaces[i] = change.extraFaces[i];
  if (!IsKeepOrMixed(change.italicCode())) {
    base.setItalicCode(change.italicCode());
    // The code holds the kind of italic, the flag just on or off, so both must be set together:
    // code 3 gives flag 1.
    base.italic = change.italicCode() != 0 ? 1 : 0;
  }
  if (!IsKeepOrMixed(change.squeeze())) base.setSqueeze(change.squeeze());
}

void StyleRelativeTo(TextStyle& style, const TextStyle& reference) {
  if (std::strncmp(style.fontName, reference.fontName, kFontNameBytes) == 0) style.setName("*");
  style.size = SizeStepDifference(style.size, reference.size);
  auto relative = [](uint8_t& code, uint8_t ref) {
    if (code == ref) code = kStyleUnchanged;
  };
  relative(style.bold, reference.bold);
  relative(style.underline, reference.underline);
  for (int i = 0; i < 4; ++i) relative(style.extraFaces[i], reference.extraFaces[i]);
  if (style.italicCode() == reference.italicCode()) {
    style.setItalicCode(kStyleUnchanged);
    style.italic = kStyleUnchanged;
  }
  if (style.squeeze() == reference.squeeze()) style.setSqueeze(kStyleUnchanged);
}

int32_t SizeStepDifference(int32_t a, int32_t b) {
  if (a < b) {
    // A count of -1 means one of the sizes is off the ladder; then a is returned unchanged, as an
    // absolute size, even when a equals b.
    const int32_t c = CountSizeSteps(b, a);
    if (c >= 0) return kSizeUnchanged - c;
  } else {
    const int32_t c = CountSizeSteps(a, b);
    if (c >= 0) return kSizeUnchanged + c;
  }
  return a;
}

int32_t CountSizeSteps(int32_t high, int32_t low) {
  // A size counts as being on the ladder when one step away and one step back return to it.
  if (FontSizeDown(FontSizeUp(low)) != low || FontSizeUp(FontSizeDown(high)) != high) return -1;
  int32_t steps = 0;
  for (int32_t v = low; v < high; v = FontSizeUp(v)) {
    ++steps;
    if (v >= kLargestFontSize) break;
  }
  return steps;
}

void RescaleDefaultStyle(const TextStyle& change) {
  TextStyle& natural = StyleRecord(kNaturalStyle);
  // Read before the merge, because natural refers to the table's own record. Going from 12 to 24
  // points then turns a fixed size of 18 into 36.
  const int32_t old = natural.size;
  MergeTextStyle(natural, change);
  natural.size = std::max<int32_t>(4, natural.size);
  RescaleFixedLadderSizes(old, natural.size);
}

}  // namespace zv
