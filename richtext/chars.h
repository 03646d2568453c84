// The leaves of rich text: eChar, the abstract styled leaf; eWord, a run of 8-bit characters in
// one style; eWideWord, a run of double-byte characters; eSpecialChar, one special glyph (space,
// em space, tab, h-bar, script l).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

constexpr uint8_t kFontNotLaidOut = 255;
constexpr int kLongestWord = 255;
// A typed character joins a word only while the word is at most this long.
constexpr int kWordSplitLength = 16;

class eChar : public eExpr {
 public:
  // The character layout every leaf runs first: resolved style, font, squeeze, em size.
  void sizeSelf() override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void getHiliteArea(const EditRange& range, Zone& area) override;
  eExpr* extract(const EditRange& range) const override;
  void insert(const EditRange& range, eExpr* node) override;
  void traverseSel(const EditRange& range, bool split, bool recurse, const NodeCallback& onNode,
                   const NodeCallback& onLeaf, const CaretCallback& onCaret) override;
  // Ranges never lie on single characters: the moves drop the range.
  void exitToEnd(const EditRange&) override {}
  void caretLeft(const EditRange&) override {}
  void caretRight(const EditRange&) override {}
  void caretUp(const EditRange&) override {}
  void caretDown(const EditRange&) override {}
  void selectIn(const EditRange&) override {}
  void selectOut(const EditRange&) override {}
  void selectFirst(const EditRange&) override {}
  void keystroke() override;
  void backspace(int direction) override;
  void addKey(uint16_t key) override;
  bool isPunctuation() const override { return false; }
  bool isCharLeaf() const override { return true; }
  int32_t whereChar(uint8_t c) const override;

  virtual bool isLetterLike() const { return false; }
  virtual bool isUprightName() const { return false; }
  // Rewrites the own style so that the character shows `change` applied over what it shows now.
  virtual void applyStyle(const TextStyle& change);
  // The style this character shows: the inherited style where it stands merged with its own.
  TextStyle resolvedStyle() const;

  PackedTextStyle ownStyle;
  uint8_t font = kFontNotLaidOut;
  uint8_t squeeze = 0;

 protected:
  // The resolved style with automatic italics applied.
  TextStyle layoutStyle() const;
};

class eWord : public eChar {
 public:
  eWord(std::string_view text, int capacity);
  void exportText() const override;
  eExpr* cloneNode() const override;
  void writeExprCode(ExprCodeWriter& writer) const override;

  void sizeSelf() override;
  void drawSelf() override;
  void getHiliteArea(const EditRange& range, Zone& area) override;
  void inkExtent(int32_t& left, int32_t& right, int32_t& overhang) override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  EditRange getEnclosingSel() const override;
  EditRange getSelfSel() const override;
  eExpr* extract(const EditRange& range) const override;
  void insert(const EditRange& range, eExpr* node) override;
  void traverseSel(const EditRange& range, bool split, bool recurse, const NodeCallback& onNode,
                   const NodeCallback& onLeaf, const CaretCallback& onCaret) override;
  void exitToEnd(const EditRange& range) override;
  void caretLeft(const EditRange& range) override;
  void caretRight(const EditRange& range) override;
  void caretUp(const EditRange& range) override;
  void caretDown(const EditRange& range) override;
  void caretToStart(const EditRange& range) override;
  void caretToEnd(const EditRange& range) override;
  void selectIn(const EditRange& range) override;
  void selectOut(const EditRange& range) override;
  void selectFirst(const EditRange& range) override;
  void keystroke() override;
  void backspace(int direction) override;
  void addKey(uint16_t key) override;
  void nextLine(int32_t i) override;
  void nextField(int32_t i) override;
  bool isWord() const override { return true; }
  bool isPunctuation() const override;
  int32_t whereChar(uint8_t c) const override;
  bool isLetterLike() const override;
  bool isUprightName() const override;

  int32_t xOfIndex(int32_t i) const;
  // Replaces text [start, end) (clamped) by `text`; returns the node that now holds the result
  // (this one, or a larger replacement that took its place).
  virtual eWord* replaceChars(int32_t start, int32_t end, std::string_view text);
  virtual bool isWide() const { return false; }
  // Bytes per character position.
  int32_t step() const { return isWide() ? 2 : 1; }

  const std::string& text() const { return text_; }
  int32_t length() const { return static_cast<int32_t>(text_.size()); }
  int32_t capacity() const { return capacity_; }

  int32_t overhang = 0;

 protected:
  // A word of the same class holding text, with this word's style and colour.
  eWord* sibling(std::string_view text, int capacity) const;

  std::string text_;
  int32_t capacity_;
};

class eWideWord : public eWord {
 public:
  using eWord::eWord;
  void exportText() const override;
  eExpr* cloneNode() const override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  void drawSelf() override;
  void click(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void rightClick(ZonePoint anchor, ZonePoint current, EditRange& out) override;
  void keystroke() override;
  void addKey(uint16_t key) override;
  int32_t whereChar(uint8_t c) const override;
  bool isLetterLike() const override { return true; }
  eWord* replaceChars(int32_t start, int32_t end, std::string_view text) override;
  bool isWide() const override { return true; }
};

class eSpecialChar : public eChar {
 public:
  explicit eSpecialChar(char code) : code_(code) {}
  void exportText() const override;
  eExpr* cloneNode() const override;
  void writeExprCode(ExprCodeWriter& writer) const override;
  void sizeSelf() override;
  void drawSelf() override;
  void inkExtent(int32_t& left, int32_t& right, int32_t& overhang) override;
  bool isSpace() const override { return code_ == 's' || code_ == 't'; }
  bool isTab() const override { return code_ == 'T'; }
  int32_t whereChar(uint8_t c) const override;
  bool isLetterLike() const override { return code_ == 'h' || code_ == 'l'; }
  char code() const { return code_; }

 private:
  char code_;
};

// Factories. A null style is the no-change style.
eWord* NewWord(std::string_view text, int minimumCapacity, const TextStyle* style, uint8_t colour);
eWord* NewWideWord(std::string_view text, int minimumCapacity, const TextStyle* style,
                   uint8_t colour);
eSpecialChar* NewSpecialChar(char code, const TextStyle* style, uint8_t colour);
// A tab or space becomes its special character, anything else a one-character word.
eChar* CharFromTextChar(uint8_t character, const TextStyle* style, uint8_t colour);
eWord* NewWideWordFromKey(uint16_t key);
// Whether two neighbouring words are kept as one: same colour, width, character class and resolved
// style, and short enough together. Typing joins such words; reading joins them the same way.
bool WordsJoinable(const eWord& left, const eWord& right);
// The part of that which the texts decide: both non-empty, the same character class at their
// starts, and shorter together than a word is split at.
bool WordTextsJoinable(std::string_view left, std::string_view right);
// The style and colour the key being typed gets: the style where the caret is with the pending
// style merged over it.
TextStyle StyleForTyping(uint8_t& colour);
// The character object for the key being typed, in the typing style.
eExpr* NewTypedChar();
// A row holding a "?" word: the placeholder that templates carry.
eExpr* NewPlaceholderRow(uint8_t colour, bool useSelectionStyle);

}  // namespace zv
