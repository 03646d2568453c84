/*
 * Implements the character leaves of rich text: words of 8-bit text, words of two-byte characters,
 * and single special characters. Layout runs sizeSelf, which merges the inherited style with the
 * leaf's own, picks a font number and measures; drawing, clicks and caret positions then rely on
 * that font, overhang and zone. Editing methods read the range and key from the shared editor
 * context, change the word or its row, record the new caret and then call ShowEdit. An edit can
 * replace the word or the row, so code must go on with the node that replaceChars or resize
 * returns.
 */
#include "richtext/chars.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "richtext/edit_changes.h"
#include "richtext/editor_context.h"
#include "richtext/editor_selection.h"
#include "richtext/layout.h"
#include "richtext/rows.h"
#include "richtext/style_changes.h"
#include "richtext/style_table.h"

namespace zv {

using richtext::Layout;
using richtext::LayoutContext;
namespace {

// The own style of the last character leaf of node (itself when it is one); null when it holds
// none.
const eChar* LastLeaf(const eExpr* node) {
  // Goes down through last children. A null node, or a childless node that is not a leaf, ends the
  // search with null.
  while (node != nullptr && !node->isCharLeaf()) {
    if (node->childCount == 0) return nullptr;
    node = node->child(node->childCount - 1);
  }
  return static_cast<const eChar*>(node);
}

// The style of the characters at the range: the first character selected, or the one before the
// caret.
TextStyle SelectionStyle(const EditRange& range) {
  // The reset style is the answer when no leaf is found, for example with no node or with a caret
  // at the start of a row. The leaf's own style is unpacked alone, without what it inherits.
  TextStyle style;
  ResetTextStyle(style);
  const eExpr* node = range.node;
  if (node == nullptr) return style;
  const eChar* source = nullptr;
  if (node->isWord()) {
    source = static_cast<const eChar*>(node);
  } else if (node->isSequence()) {
    const int32_t start = std::min(range.start, range.end);
    // A caret at 3 takes the last leaf inside child 2; a selection starting at 3 takes the first
    // leaf inside child 3.
    if (range.isCaret()) {
      if (start > 0) source = LastLeaf(node->child(start - 1));
    } else {
      const eExpr* first = node->child(start);
      while (first != nullptr && !first->isCharLeaf() && first->childCount > 0)
        first = first->child(0);
      if (first != nullptr && first->isCharLeaf()) source = static_cast<const eChar*>(first);
    }
  }
  if (source != nullptr) UnpackTextStyle(style, source->ownStyle);
  return style;
}

oMeasurePort& MeasurePort() {
  // The default port stands in when the layout context has no measuring port.
  oMeasurePort* port = Layout().measure;
  return port != nullptr ? *port : *DefaultMeasurePort();
}

int32_t ScaleOf() { return MeasurePort().textScale; }

FontDescription DescriptionOf(const TextStyle& style) {
  FontDescription d;
  std::memcpy(d.face, style.fontName, sizeof d.face);
  d.size = std::max<int32_t>(1, style.size);
  // Only kStyleOn switches a face on; every other value, an unset one included, gives a plain
  // font.
  d.bold = style.bold == kStyleOn;
  d.italic = style.italic == kStyleOn;
  d.underline = style.underline == kStyleOn;
  return d;
}

// Em, ascent and descent of a leaf's font at the measuring port's scale.
void SetTextMetrics(eExpr& node, int font) {
  // Counts from a zone top of 0, which eChar::sizeSelf sets beforehand. With ascent 12, descent 4
  // and quarterHeight 4 the baseline is 12, the bottom 16 and the axis 8.
  const FontMetrics& m = FontMetricsAtSize(font, ScaleOf()).metrics;
  node.emSize = m.height;
  node.zone.baseline = m.ascent;
  node.zone.bottom = m.ascent + m.descent;
  node.zone.axis = m.ascent - m.quarterHeight;
}

bool IsSymbolClass(const char* face) { return FontClassOfFace(face) == 's'; }

}  // namespace

// ---- eChar ----

TextStyle eChar::resolvedStyle() const {
  // ResolveInheritedStyle leaves its answer in the shared layout context, so the inherited style
  // found there is saved and put back; a layout in progress keeps its own. The leaf's own settings
  // are then merged over the result.
  LayoutContext& context = Layout();
  const TextStyle saved = context.inherited;
  ResolveInheritedStyle(*this);
  TextStyle style = context.inherited;
  context.inherited = saved;
  TextStyle own;
  UnpackTextStyle(own, ownStyle);
  MergeTextStyle(style, own);
  return style;
}

// Takes the inherited style as it stands in the layout context, so it gives the right answer only
// while the context is set for this leaf's surroundings; resolvedStyle works that out for itself.
TextStyle eChar::layoutStyle() const {
  const LayoutContext& context = Layout();
  TextStyle style = context.inherited;
  TextStyle own;
  UnpackTextStyle(own, ownStyle);
  MergeTextStyle(style, own);
  // Doubles the size up to the maximum: with a maximum of 100, size 30 becomes 60 and size 60
  // becomes 100.
  if (context.doubleMode)
    style.size = style.size >= context.maximumSize / 2 ? context.maximumSize : 2 * style.size;
  // The two italic codes withdraw italics by content. The first keeps them for letter-like leaves;
  // the second keeps them only for letter-like leaves that isUprightName does not claim.
  if (style.italicCode() == kItalicAlphabetics && !isLetterLike()) style.italic = 0;
  if (style.italicCode() == kItalicNonFunctions && !(isLetterLike() && !isUprightName()))
    style.italic = 0;
  return style;
}

void eChar::sizeSelf() {
  const TextStyle style = layoutStyle();
  font = static_cast<uint8_t>(FontNumberForSpec(DescriptionOf(style)));
  squeeze = style.squeeze();
  // Adding 8 rounds to the nearest: size 10 at scale 20 gives 208 / 16 = 13. A squeezed word keeps
  // this em, while SetTextMetrics overwrites it for other words and for special characters.
  emSize = (style.size * ScaleOf() + 8) / 16;
  zone.left = zone.top = 0;
  flags |= kLaidOutFlag | kPositionedFlag;
}

// The leaf is taken whole or not at all. In a zone from 0 to 80, an anchor past 40 gives a caret
// after the leaf if the current point is past 50; an anchor up to 40 gives a caret before it if
// the current point is below 30. Otherwise the leaf is selected, as it is on a double click.
void eChar::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  const Zone& z = Layout().current;
  const int32_t l = z.left;
  const int32_t r = z.right;
  out = EditRange{parent, index, index};
  if (DoubleClickFlag()) {
    out.end = index + 1;
  } else if (anchor.x > (l + r) / 2) {
    out.end = index + 1;
    if (current.x > l + 5 * (r - l) / 8) out.start = index + 1;
  } else if (!(current.x < l + 3 * (r - l) / 8)) {
    out.end = index + 1;
  }
}

void eChar::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  // The qualified call keeps this rule even for a class that overrides click.
  eChar::click(anchor, current, out);
}
// These work on positions inside a leaf, which a bare eChar does not have, so reaching one stops
// the program with its code. Subclasses override those they support.
void eChar::getHiliteArea(const EditRange&, Zone&) { AssertionFailure("CharGHA"); }
eExpr* eChar::extract(const EditRange&) const { AssertionFailure("CharE"); }
void eChar::insert(const EditRange&, eExpr*) { AssertionFailure("CharI"); }
void eChar::traverseSel(const EditRange&, bool, bool, const NodeCallback&, const NodeCallback&,
                        const CaretCallback&) {
  AssertionFailure("eChar::traverseSel");
}
void eChar::keystroke() { AssertionFailure("CharK"); }
void eChar::backspace(int) { AssertionFailure("CharBS"); }
void eChar::addKey(uint16_t) { AssertionFailure("eCharAK"); }
int32_t eChar::whereChar(uint8_t) const { AssertionFailure("eChar::whereChar"); }

void eChar::applyStyle(const TextStyle& change) {
  LayoutContext& context = Layout();
  const TextStyle saved = context.inherited;
  ResolveInheritedStyle(*this);
  const TextStyle inherited = context.inherited;
  context.inherited = saved;
  TextStyle own;
  UnpackTextStyle(own, ownStyle);
  // Builds the full style in order of rising priority, inherited, own, then change, and stores it
  // relative to the inherited style. The leaf thus goes on following its surroundings where it
  // does not differ from them.
  TextStyle t = inherited;
  MergeTextStyle(t, own);
  MergeTextStyle(t, change);
  StyleRelativeTo(t, inherited);
  PackTextStyle(t, ownStyle);
  // The stored measurements belong to the old style, so the leaf is unmarked once the new one is
  // packed.
  unmark();
}

// ---- eWord ----

eWord::eWord(std::string_view text, int capacity) : text_(text), capacity_(capacity) {}

// Copies text, capacity, packed style and colour but no measurements, so the copy has to be laid
// out before it is drawn.
eExpr* eWord::cloneNode() const {
  auto* w = new eWord(text_, capacity_);
  w->ownStyle = ownStyle;
  w->colour = colour;
  return w;
}

eWord* eWord::sibling(std::string_view text, int capacity) const {
  eWord* w =
      isWide() ? static_cast<eWord*>(new eWideWord(text, capacity)) : new eWord(text, capacity);
  // Leaves room for the text and a NUL whatever the caller asks, so a capacity of 0 means a tight
  // fit.
  w->capacity_ = std::max<int32_t>(capacity, static_cast<int32_t>(text.size()) + 1);
  w->ownStyle = ownStyle;
  w->colour = colour;
  return w;
}

void eWord::sizeSelf() {
  eChar::sizeSelf();
  // A squeezed word is as wide as its ink. Ink from -2 to 30 gives overhang 2 and a zone from 0 to
  // 32, and drawing starts 2 to the right so that nothing sticks out on the left. Other words use
  // the font's metrics and the string's width.
  if (squeeze != 0) {
    MeasurePort().measureString(text_.c_str(), font, zone);
    overhang = zone.left < 0 ? -zone.left : 0;
    zone.right += overhang;
    zone.left = 0;
  } else {
    SetTextMetrics(*this, font);
    zone.right = MeasurePort().stringWidth(text_.c_str(), font);
    overhang = 0;
  }
}

void eWord::drawSelf() {
  // A word that has not been laid out has no font number to draw with, so nothing is drawn.
  if (font == kFontNotLaidOut) return;
  const Zone& z = Layout().current;
  Layout().draw->drawString(text_.c_str(), font, z.left + overhang, z.top + zone.baseline);
}

// The two ends snap to the zone's edges, overhang included, so a highlight of the whole word
// covers its full width. Positions in between are measured from where the text is drawn.
int32_t eWord::xOfIndex(int32_t i) const {
  if (i <= 0) return zone.left;
  if (i >= length()) return zone.right;
  return zone.left + overhang + TextWidthToPos(text_.c_str(), font, i);
}

// On entry the area holds the word's place in the caller's coordinates, and the shift carries
// positions over to them: with zone.left 0 and area.left 100, characters spanning 20 to 35 give
// 100 + 20 to 100 + 35. Top and bottom stay as given, and reversed ranges are put in order.
void eWord::getHiliteArea(const EditRange& range, Zone& area) {
  const int32_t shift = area.left - zone.left;
  int32_t left = xOfIndex(range.start) + shift;
  int32_t right = xOfIndex(range.end) + shift;
  if (left > right) std::swap(left, right);
  area.left = left;
  area.right = right;
}

void eWord::inkExtent(int32_t& left, int32_t& right, int32_t& overhangOut) {
  MeasurePort().stringExtents(text_.c_str(), font, left, right, overhangOut);
  // Moves the ink by the same overhang that drawSelf adds.
  left += overhang;
  right += overhang;
  overhangOut += overhang;
}

void eWord::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  out = EditRange{this, 0, length()};
  if (DoubleClickFlag()) return;
  // Points are made relative to the drawn text, then spread by a sixteenth of an em: with emSize
  // 32, a click at 50 looks up 48 and 52. Equal answers give a caret, different ones select the
  // characters between.
  const int32_t origin = Layout().current.left + overhang;
  const int32_t a = anchor.x - origin;
  const int32_t c = current.x - origin;
  out.start = CharIndexAtWidth(text_.c_str(), font, std::min(a, c) - emSize / 16);
  out.end = CharIndexAtWidth(text_.c_str(), font, std::max(a, c) + emSize / 16);
}

void eWord::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  eWord::click(anchor, current, out);
}

EditRange eWord::getEnclosingSel() const {
  return EditRange{const_cast<eWord*>(this), length(), length()};
}
EditRange eWord::getSelfSel() const { return EditRange{const_cast<eWord*>(this), 0, length()}; }

// Gives a new word the caller owns, or null for a caret. Ends may come reversed or out of bounds:
// 3 to 1 in "abcd" gives "bc". This word is not changed.
eExpr* eWord::extract(const EditRange& range) const {
  const int32_t start = std::clamp(std::min(range.start, range.end), 0, length());
  const int32_t end = std::clamp(std::max(range.start, range.end), 0, length());
  if (start == end) return nullptr;
  return sibling(
      std::string_view(text_).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)),
      0);
}

// Edits in place while the result and its NUL fit the capacity, and otherwise puts a larger
// sibling in this word's place. A 20-byte word of capacity 21 that gains a byte gets max(min(40,
// 256), 22) = 40. The caller must continue with the returned word.
eWord* eWord::replaceChars(int32_t start, int32_t end, std::string_view text) {
  start = std::clamp(start, 0, length());
  end = std::clamp(end, start, length());
  std::string result = text_.substr(0, static_cast<size_t>(start));
  result.append(text);
  result.append(text_, static_cast<size_t>(end), std::string::npos);
  if (static_cast<int32_t>(result.size()) < capacity_) {
    text_ = std::move(result);
    unmark();
    return this;
  }
  const int capacity =
      std::max<int>(std::min(2 * length(), 256), static_cast<int>(result.size()) + 1);
  eWord* fresh = sibling(result, capacity);
  // Ranges that point at this word are moved to the new one before the node is replaced, so none
  // is left on the old word.
  RedirectRanges(this, fresh);
  ReplaceNode(this, fresh);
  return fresh;
}

eWord* eWideWord::replaceChars(int32_t start, int32_t end, std::string_view text) {
  // Characters take two bytes here, so an odd offset or length would cut one in half.
  if (start % 2 != 0) AssertionFailure("OdAS");
  if (end % 2 != 0) AssertionFailure("OdAE");
  if (text.size() % 2 != 0) AssertionFailure("OdAN");
  return eWord::replaceChars(start, end, text);
}

// Takes ownership of the node. It replaces the range in one of four ways: in place of the whole
// word, before it, after it, or between its two halves. Parent and index are read first because
// the calls below may detach or replace this word.
void eWord::insert(const EditRange& range, eExpr* node) {
  NodeOwner owned(node);
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  eExpr* up = parent;
  const int32_t i = index;
  // The word leaves the row first, and the node goes in at the slot it held. Without a parent the
  // word is destroyed and the node's own selection is recorded instead.
  if (start == 0 && end >= length()) {
    if (up == nullptr) {
      DestroyNode(this);
      Editor().lastInserted = owned->getSelfSel();
      owned.release();
      return;
    }
    auto* row = static_cast<eSequence*>(up)->resize(i, i + 1, 0);
    row->insert(EditRange{row, i, i}, owned.release());
    return;
  }
  if (start == 0) {
    replaceChars(start, end, {});
    if (up == nullptr) AssertionFailure("eWord::insert(left)");
    up->insert(EditRange{up, i, i}, owned.release());
    return;
  }
  if (end >= length()) {
    replaceChars(start, end, {});
    if (up == nullptr) AssertionFailure("eWord::insert(right)");
    up->insert(EditRange{up, i + 1, i + 1}, owned.release());
    return;
  }
  if (up == nullptr) AssertionFailure("eWord::insert(middle)");
  // The tail is copied before the word is cut. In "abcd" with range 1 to 2 the tail is "cd", the
  // word shrinks to "a", the tail takes slot i + 1, and inserting at i + 1 puts the node between
  // them.
  NodeOwner tail(sibling(std::string_view(text_).substr(static_cast<size_t>(end)), 0));
  auto* row = static_cast<eSequence*>(up)->resize(i + 1, i + 1, 1);
  replaceChars(start, length(), {});
  row->setChild(i + 1, tail.release());
  row->insert(EditRange{row, i + 1, i + 1}, owned.release());
}

// Without split, the callbacks get the whole word whatever the range. With split, they are to
// affect just the selected characters, so a partial selection is cut out first.
void eWord::traverseSel(const EditRange& range, bool split, bool recurse,
                        const NodeCallback& onNode, const NodeCallback& onLeaf,
                        const CaretCallback& onCaret) {
  if (!split) {
    if (onNode) onNode(*this);
    if (onLeaf) onLeaf(*this);
    if (range.isCaret() && onCaret) onCaret(range);
    return;
  }
  const bool whole =
      std::min(range.start, range.end) <= 0 && std::max(range.start, range.end) >= length();
  if (whole) {
    if (onNode) onNode(*this);
    if (onLeaf) onLeaf(*this);
    Editor().lastInserted = range;
    return;
  }
  if (range.isCaret()) {
    Editor().lastInserted = range;
    if (onCaret) onCaret(range);
    return;
  }
  // The copy is changed while detached and then put back over the range it came from. It cannot be
  // null, because carets have returned above. The parent is read before insert, which may replace
  // this word.
  NodeOwner part(extract(range));
  TraverseTree(*part, recurse, onNode, onLeaf);
  eExpr* up = parent;
  insert(range, part.release());
  if (up != nullptr) ShowEdit(*Editor().lastInserted.node);
}

void eWord::exitToEnd(const EditRange&) {
  if (parent != nullptr) parent->exitToEnd(EditRange{parent, index, index});
}

void eWord::caretLeft(const EditRange& range) {
  // A caret, or any range with Shift held, moves by one step, and at the start of the word the
  // move passes to the parent as a caret before it. A selection without Shift collapses to its
  // left end; caretRight mirrors this.
  if (range.isCaret() || ShiftDown()) {
    if (range.start <= 0) {
      if (parent != nullptr) parent->caretLeft(EditRange{parent, index, index});
      return;
    }
    PlaceCaret(this, range.start - step(), 0, range);
    return;
  }
  PlaceCaret(this, std::min(range.start, range.end), 0, range);
}

void eWord::caretRight(const EditRange& range) {
  if (range.isCaret() || ShiftDown()) {
    if (range.end >= length()) {
      if (parent != nullptr) parent->caretRight(EditRange{parent, index + 1, index + 1});
      return;
    }
    PlaceCaret(this, range.end + step(), 0, range);
    return;
  }
  PlaceCaret(this, std::max(range.start, range.end), 0, range);
}

// A word is a single line, so moving up or down records the range unchanged.
void eWord::caretUp(const EditRange& range) { AddRangeRec(&range); }
void eWord::caretDown(const EditRange& range) { AddRangeRec(&range); }
void eWord::caretToStart(const EditRange& range) {
  // Lands one step inside the text, not at 0: with step 1, "abc" gives position 1. caretToEnd
  // mirrors this and gives 2.
  PlaceCaret(this, std::min(step(), length()), 0, range);
}
void eWord::caretToEnd(const EditRange& range) {
  PlaceCaret(this, std::max(0, length() - step()), 0, range);
}
void eWord::selectIn(const EditRange& range) { AddRangeRec(&range); }
void eWord::selectFirst(const EditRange& range) { AddRangeRec(&range); }

void eWord::selectOut(const EditRange& range) {
  if (parent == nullptr) {
    AddRangeRec(&range);
    return;
  }
  const bool whole =
      std::min(range.start, range.end) == 0 && std::max(range.start, range.end) == length();
  // When the word is alone in its row, selecting the row would add nothing visible, so the
  // selection goes one level further out if the grandparent offers a range.
  if (whole && parent->childCount == 1 && parent->parent != nullptr) {
    const EditRange outer = parent->parent->getSelfSel();
    if (outer.node != nullptr) {
      AddRangeRec(&outer);
      return;
    }
  }
  const EditRange content = parent->getSelfSel();
  AddRangeRec(&content);
}

namespace {

// Puts the typed object where a word is split at [start, end): the word keeps text before start;
// with a tail, either the tail goes after the key object as a word of its own (`separate`) or the
// key joins the tail in one new word. The caret goes after the key.
void SplitWordForKey(eWord* word, int32_t start, int32_t end, NodeOwner key, bool separate,
                     std::string_view keyBytes, uint8_t typingColour) {
  eExpr* up = word->parent;
  if (up == nullptr) AssertionFailure("eWord::insert(middle)");
  auto* row = static_cast<eSequence*>(up);
  const int32_t i = word->index;
  // Everything needed from the word is read before the resize, since with start at 0 the word's
  // own slot is given up. The characters from start to end go into neither part.
  const std::string tail = word->text().substr(static_cast<size_t>(end));
  const bool emptied = start == 0;
  std::vector<NodeOwner> pieces;
  EditRange caret;
  if (tail.empty()) {
    pieces.push_back(std::move(key));
  } else if (separate) {
    NodeOwner tailWord(word->isWide() ? NewWideWord(tail, 0, nullptr, word->colour)
                                      : NewWord(tail, 0, nullptr, word->colour));
    static_cast<eWord*>(tailWord.get())->ownStyle = word->ownStyle;
    pieces.push_back(std::move(key));
    pieces.push_back(std::move(tailWord));
  } else {
    // The key's bytes go in front of the tail and the key object itself is dropped. Callers join
    // only when typing style and colour match the word's, so its packed style can be copied.
    std::string joined(keyBytes);
    joined += tail;
    NodeOwner merged(word->isWide() ? NewWideWord(joined, 0, nullptr, typingColour)
                                    : NewWord(joined, 0, nullptr, typingColour));
    static_cast<eWord*>(merged.get())->ownStyle = word->ownStyle;
    pieces.push_back(std::move(merged));
  }
  const auto count = static_cast<int32_t>(pieces.size());
  // With start at 0 nothing of the word remains and its slot is reused. Otherwise the pieces
  // follow it: "abcd" split at 2 to 3 with a separate key becomes "ab", the key and "d".
  eSequence* fresh = emptied ? row->resize(i, i + 1, count) : row->resize(i + 1, i + 1, count);
  if (!emptied) word->replaceChars(start, word->length(), {});
  const int32_t at = emptied ? i : i + 1;
  // Kept for placing the caret, as the loop below gives the pieces away to the row.
  eExpr* keyNode = pieces[0].get();
  for (int32_t k = 0; k < count; ++k)
    fresh->setChild(at + k, pieces[static_cast<size_t>(k)].release());
  if (!tail.empty() && !separate) {
    caret = EditRange{keyNode, static_cast<int32_t>(keyBytes.size()),
                      static_cast<int32_t>(keyBytes.size())};
  } else {
    caret = keyNode->getEnclosingSel();
  }
  AddRangeRec(&caret);
  ShowEdit(*fresh);
}

}  // namespace

void eWord::keystroke() {
  const EditRange range = Editor().current;
  const auto key = static_cast<uint8_t>(Editor().keyCode & 0xFF);
  uint8_t typingColour = 0;
  const TextStyle typing = StyleForTyping(typingColour);
  TextStyle own;
  UnpackTextStyle(own, ownStyle);
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  const int keyClass = CharWordClass(key);
  const bool styleDiffers = !TextStyleEquals(typing, own) || typingColour != colour;
  const bool classDiffers =
      length() > 0 && keyClass != CharWordClass(static_cast<uint8_t>(text_[0]));
  // The key is typed into the word only if length, style, colour and character class allow it; a
  // digit typed into a word of letters, for instance, starts a new word. Class 3 keys become
  // special characters and cannot be word text.
  const bool split = length() > kWordSplitLength || styleDiffers || classDiffers || keyClass == 3;
  if (!split) {
    const char c = static_cast<char>(key);
    eWord* w = replaceChars(start, end, std::string_view(&c, 1));
    AddRange(w, start + 1, start + 1);
    ShowEdit(*w);
    return;
  }
  const char c = static_cast<char>(key);
  // A word split for length alone is not separate: the key joins the tail, which avoids leaving a
  // one-character word between two halves.
  const bool separate = styleDiffers || classDiffers || keyClass == 3;
  NodeOwner keyObj(end >= length()
                       ? static_cast<eExpr*>(CharFromTextChar(key, &typing, typingColour))
                       : NewTypedChar());
  SplitWordForKey(this, start, end, std::move(keyObj), separate, std::string_view(&c, 1),
                  typingColour);
}

void eWideWord::addKey(uint16_t key) {
  const EditRange range = Editor().current;
  NodeOwner keyWord(NewWideWordFromKey(key));
  auto* made = static_cast<eWord*>(keyWord.get());
  // Both styles are laid over the natural style before comparing, so a setting left open equals
  // the same setting written out.
  const TextStyle& natural = StyleRecord(kNaturalStyle);
  TextStyle typing = natural;
  TextStyle own = natural;
  TextStyle change;
  UnpackTextStyle(change, made->ownStyle);
  MergeTextStyle(typing, change);
  UnpackTextStyle(change, ownStyle);
  MergeTextStyle(own, change);
  const int32_t start = std::min(range.start, range.end);
  const int32_t end = std::max(range.start, range.end);
  const bool same = TextStyleEquals(typing, own) && made->colour == colour;
  // Lengths count bytes, so 250 is 125 characters and the caret moves on by 2.
  if (length() <= 250 && same) {
    eWord* w = replaceChars(start, end, made->text());
    AddRange(w, start + 2, start + 2);
    ShowEdit(*w);
    return;
  }
  const std::string bytes = made->text();
  const uint8_t typingColour = made->colour;
  SplitWordForKey(this, start, end, std::move(keyWord), !same, bytes, typingColour);
}

// A selection is deleted whatever the direction. At a caret, a negative direction removes the step
// before it and 0 the byte after it in a word that is not wide. A caret at the very start passes a
// negative direction on to the parent.
void eWord::backspace(int direction) {
  EditorContext& editor = Editor();
  EditRange range = editor.current;
  int32_t start = std::min(range.start, range.end);
  int32_t end = std::max(range.start, range.end);
  if (direction < 0 && start == end) {
    start -= step();
    if (start < 0) {
      if (parent == nullptr) return;
      editor.current = EditRange{parent, index, index};
      parent->backspace(direction);
      return;
    }
  } else if (direction == 0 && start == end && !isWide()) {
    end += 1;
    if (end > length()) {
      if (parent == nullptr) return;
      editor.current = EditRange{parent, index, index};
      parent->backspace(0);
      return;
    }
  }
  // A word about to become empty is taken out of its row, and the caret goes to the slot it held.
  // Without a parent it stays as an empty word.
  if (start == 0 && end >= length() && parent != nullptr) {
    const int32_t i = index;
    eSequence* row = static_cast<eSequence*>(parent)->resize(i, i + 1, 0);
    AddRange(row, i, i);
    ShowEdit(*row);
    return;
  }
  eWord* w = replaceChars(start, end, {});
  AddRange(w, start, start);
  ShowEdit(*w);
}

bool eWord::isPunctuation() const {
  // Only the first byte is judged. The length test matters because strchr also finds the
  // terminating NUL, which would make an empty word count as punctuation.
  return length() > 0 && std::strchr(".,;:?'\")!", text_[0]) != nullptr;
}

int32_t eWord::whereChar(uint8_t c) const {
  const size_t at = text_.find(static_cast<char>(c));
  if (at == std::string::npos || c == 0) return kCharNotFound;
  // The position is the width less that of the rest from the character on: if "abc" is 40 wide and
  // "bc" 28, "b" is at 12.
  return width() - MeasurePort().stringWidth(text_.c_str() + at, font);
}

bool eWord::isLetterLike() const {
  return length() > 0 && CharWordClass(static_cast<uint8_t>(text_[0])) == 0;
}

bool eWord::isUprightName() const {
  const auto& declared = Layout().declaredLetter;
  // Only a one-character word that the declaredLetter callback accepts is not upright; with no
  // callback set, every name is upright.
  return !(length() == 1 && declared && declared(text_.c_str()));
}

// ---- eWideWord ----

eExpr* eWideWord::cloneNode() const {
  auto* w = new eWideWord(text_, capacity_);
  w->ownStyle = ownStyle;
  w->colour = colour;
  w->font = font;
  return w;
}

void eWideWord::drawSelf() {
  const Zone& z = Layout().current;
  oGr& port = *Layout().draw;
  port.drawAsianString(text_.c_str(), font, z.left + overhang, z.top + zone.baseline,
                       port.foreground, 1, 0);
}

void eWideWord::click(ZonePoint anchor, ZonePoint current, EditRange& out) {
  eWord::click(anchor, current, out);
  // Widens the range to whole characters: 3 to 5 becomes 2 to 6, and a caret at 3 becomes the
  // selection 2 to 4.
  out.start &= ~1;
  out.end += out.end & 1;
}

void eWideWord::rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) {
  eWideWord::click(anchor, current, out);
}
int32_t eWideWord::whereChar(uint8_t) const { return kCharNotFound; }

// ---- eSpecialChar ----

eExpr* eSpecialChar::cloneNode() const {
  auto* c = new eSpecialChar(code_);
  c->ownStyle = ownStyle;
  c->colour = colour;
  return c;
}

void eSpecialChar::sizeSelf() {
  eChar::sizeSelf();
  SetTextMetrics(*this, font);
  if (code_ == 'h') {
    // The Symbol font shows a Greek eta for "h", so a Symbol style, own or inherited, is exchanged
    // for Times before the width is measured.
    if (IsSymbolClass(FontNameAt(ownStyle.nameOffset)) || IsSymbolClass(layoutStyle().fontName)) {
      TextStyle times = layoutStyle();
      times.setName("Times");
      font = static_cast<uint8_t>(FontNumberForSpec(DescriptionOf(times)));
    }
    if (squeeze != 0) {
      Zone ink;
      MeasurePort().measureString("h", font, ink);
      zone.right = ink.right + (ink.left < 0 ? -ink.left : 0);
    } else {
      zone.right = MeasurePort().stringWidth("h", font);
      // An "h" has no descender, so the zone can end at the baseline.
      zone.bottom = zone.baseline;
    }
    return;
  }
  // Code 's' is as wide as a blank; every other code that gets here is one em wide.
  zone.right = code_ == 's' ? MeasurePort().stringWidth(" ", font) : emSize;
  // Squeezing keeps only the part from axis to baseline: baseline 12 and axis 8 become baseline 4,
  // bottom 4 and axis 0.
  if (squeeze != 0) {
    zone.baseline -= zone.axis;
    zone.bottom = zone.baseline;
    zone.axis = 0;
  }
}

void eSpecialChar::drawSelf() {
  const LayoutContext& context = Layout();
  const Zone& z = context.current;
  oGr& port = *context.draw;
  if (code_ == 'h') {
    port.drawString("h", font, z.left, z.top + zone.baseline);
    int32_t inkLeft = 0;
    int32_t inkRight = 0;
    int32_t slant = 0;
    inkExtent(inkLeft, inkRight, slant);
    port.startLine(std::max(1, (emSize + 16) / 32));
    port.moveTo(z.left + inkLeft / 4, z.top + zone.axis / 2);
    port.lineTo(z.left + (inkLeft + inkRight) / 2, z.top + zone.axis / 4);
    port.endLine();
    return;
  }
  // Blanks are invisible, so frame mode or rulers show them as a small square at the axis: at
  // textScale 64 it is 4 wide for 's' and 2 for 't'.
  if ((code_ == 's' || code_ == 't') && (context.frameMode || context.showRulers)) {
    const int32_t w = std::max(1, port.textScale / (code_ == 's' ? 16 : 32));
    port.paintZone(Zone{(z.left + z.right - w) / 2, z.top + zone.axis, (z.left + z.right + w) / 2,
                        z.top + zone.axis + w},
                   port.foreground);
  }
}

void eSpecialChar::inkExtent(int32_t& left, int32_t& right, int32_t& overhang) {
  if (code_ == 'h' || code_ == 'l') {
    MeasurePort().stringExtents(code_ == 'h' ? "h" : "l", font, left, right, overhang);
    return;
  }
  eExpr::inkExtent(left, right, overhang);
}

int32_t eSpecialChar::whereChar(uint8_t c) const {
  // The leaf holds one character, so a match is at 0. A search for a blank finds codes 's' and
  // 't'.
  if ((code_ == 'h' || code_ == 'l') && c == static_cast<uint8_t>(code_)) return 0;
  if ((code_ == 's' || code_ == 't') && c == ' ') return 0;
  return kCharNotFound;
}

// ---- factories ----

namespace {

template <class Leaf>
Leaf* Styled(Leaf* leaf, const TextStyle* style, uint8_t colour) {
  // A null style is stored as the no-change style, so the leaf inherits everything.
  PackTextStyle(style != nullptr ? *style : NoChangeStyle(), leaf->ownStyle);
  leaf->colour = colour;
  return leaf;
}

}  // namespace

eWord* NewWord(std::string_view text, int minimumCapacity, const TextStyle* style, uint8_t colour) {
  const int capacity = std::max<int>(static_cast<int>(text.size()) + 1, minimumCapacity);
  return Styled(new eWord(text, capacity), style, colour);
}

eWord* NewWideWord(std::string_view text, int minimumCapacity, const TextStyle* style,
                   uint8_t colour) {
  const int capacity = std::max<int>(static_cast<int>(text.size()) + 1, minimumCapacity);
  eWord* w = Styled(static_cast<eWord*>(new eWideWord(text, capacity)), style, colour);
  // A wide word has a font number from the start, because its drawSelf does not test for
  // kFontNotLaidOut.
  w->font = 0;
  return w;
}

eSpecialChar* NewSpecialChar(char code, const TextStyle* style, uint8_t colour) {
  return Styled(new eSpecialChar(code), style, colour);
}

eChar* CharFromTextChar(uint8_t character, const TextStyle* style, uint8_t colour) {
  if (character == '\t') return NewSpecialChar('T', style, colour);
  if (character == ' ') return NewSpecialChar('s', style, colour);
  const char c = static_cast<char>(character);
  return NewWord(std::string_view(&c, 1), 0, style, colour);
}

eWord* NewWideWordFromKey(uint16_t key) {
  uint8_t colour = 0;
  TextStyle style = StyleForTyping(colour);
  // A face that starts with '*' or is not of class 'f' is replaced by the font registered for 'd'.
  // The zeroed buffer has one spare byte, so the copied name ends in a NUL.
  if (style.fontName[0] == '*' || FontClassOfFace(style.fontName) != 'f') {
    FontDescription d;
    GetFontSpec(FontNumberForLetter('d'), d);
    char face[kFontNameBytes + 1] = {};
    std::memcpy(face, d.face, sizeof d.face);
    style.setName(face);
  }
  // The high byte comes first: key 0x8140 gives the bytes 0x81 and 0x40.
  const char bytes[2] = {static_cast<char>(key >> 8), static_cast<char>(key & 0xFF)};
  return NewWideWord(std::string_view(bytes, 2), 4, &style, colour);
}

bool WordTextsJoinable(std::string_view left, std::string_view right) {
  // The joined length must stay below kWordSplitLength, and an empty text never joins. The first
  // byte stands for the class of the whole word.
  return !left.empty() && !right.empty() && left.size() + right.size() < kWordSplitLength &&
         CharWordClass(static_cast<uint8_t>(left[0])) ==
             CharWordClass(static_cast<uint8_t>(right[0]));
}

bool WordsJoinable(const eWord& left, const eWord& right) {
  if (left.colour != right.colour || left.isWide() != right.isWide()) return false;
  if (!WordTextsJoinable(left.text(), right.text())) return false;
  // Styles are compared over the natural style, as in eWideWord::addKey.
  TextStyle a = StyleRecord(kNaturalStyle);
  TextStyle b = a;
  TextStyle own;
  UnpackTextStyle(own, left.ownStyle);
  MergeTextStyle(a, own);
  UnpackTextStyle(own, right.ownStyle);
  MergeTextStyle(b, own);
  return TextStyleEquals(a, b);
}

// Later sources win: the style at the selection, then the pending style, then a style number in
// the key code. Calling it also marks the pending style as used.
TextStyle StyleForTyping(uint8_t& colour) {
  EditorContext& editor = Editor();
  TextStyle style = SelectionStyle(editor.current);
  NormalizeTextStyle(style);
  if (editor.bound != nullptr) MergeTextStyle(style, editor.bound->pendingStyle);
  const int code = editor.keyCode;
  if ((code & 0x7000) == 0x1000 || (code & 0x7000) == 0x2000) {
    // Key code 0x1541 gives 0x15 - 16 = 5 and merges style record 5, while 0x2041 gives 16. With
    // 0x1041 the number is 0, which discards everything gathered so far.
    const int n = ((code >> 8) - 16) & 31;
    if (n == 0) {
      style = NoChangeStyle();
    } else {
      MergeTextStyle(style, StyleRecord(n));
    }
  }
  colour = EditorColourOfSelection(editor.current);
  editor.pendingStyleUsed = true;
  return style;
}

eExpr* NewTypedChar() {
  uint8_t colour = 0;
  const TextStyle style = StyleForTyping(colour);
  return CharFromTextChar(static_cast<uint8_t>(Editor().keyCode & 0xFF), &style, colour);
}

eExpr* NewPlaceholderRow(uint8_t colour, bool useSelectionStyle) {
  TextStyle style;
  ResetTextStyle(style);
  // The colour is the argument's even when the style comes from the selection.
  if (useSelectionStyle) {
    uint8_t ignored = 0;
    style = StyleForTyping(ignored);
  }
  return WrapInRow(NewWord("?", 0, &style, colour));
}

}  // namespace zv
