/*
 * Edits the characters of a name or number text around the selected run. Each operation works on a
 * copy of the text, with the range turned into the offsets s and e. Typing and deleting store the
 * joined remainder between BeginEdit and AfterEdit and leave a caret. A space inside the text
 * replaces the object with a product; elsewhere it sets edgeSpace, which makes KeyInText pass the
 * next key to its fallback.
 */
#include "view/edit/text_keys.h"

#include <string>

#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"
#include "view/edit/command_codes.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

std::string TextOf(ObjHandle obj) {
  const char* text = NameText(obj);
  if (!text) text = TextPayload(obj);
  return text;
}

// Pieces of a number text stay number texts; pieces of anything else become names.
ObjHandle NewTextLike(ObjHandle model, const std::string& text) {
  return TypeOf(model) == 'n' ? NewNumberText(text.c_str()) : NewName(text.c_str());
}

}  // namespace

void KeyInText(const SelEntry& entry, int character, TextKeyFallback insert) {
  const SelRange& r = entry.range;
  if (r.kind != RangeKind::kRun || r.edgeSpace) return insert(entry);
  ObjHandle obj = entry.obj;
  std::string text = TextOf(obj);
  int length = static_cast<int>(text.size());
  int s = RangeStart(r, length), e = RangeEnd(r, length);
  std::string typed = text.substr(0, static_cast<size_t>(s)) +
                      static_cast<char>(static_cast<unsigned char>(character)) +
                      text.substr(static_cast<size_t>(e));
  // The limit applies to the finished text: with 31 characters, typing over two gives 30 and
  // passes, while typing at a caret gives 32 and fails.
  if (static_cast<int>(typed.size()) > kMaxTextChars) {
    View().ReLayoutObj(obj);
    SelectWith(obj, kRangeWhole);
    FailWithObj(kErrNameTooLong, obj);
  }
  BeginEdit(obj);
  SetTextPayload(obj, typed.c_str());
  AfterEdit(obj);
  SelectWith(obj, RunRange(s + 1, s + 1));
}

void DeleteInText(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  std::string text = TextOf(obj);
  int length = static_cast<int>(text.size());
  int s = RangeStart(entry.range, length), e = RangeEnd(entry.range, length);
  if (entry.range.kind == RangeKind::kRun && s == e) {
    // A caret takes one neighbour: kCmdClear the character after it, other keys the one before. In
    // "abc" with the caret at 2, s becomes 1, leaving "ac" and the caret at 1.
    if (Router().currentKeyCode == kCmdClear)
      ++e;
    else
      --s;
    if (s < 0 || e > length) return SelectWith(obj, kRangeWhole);
  }
  // An emptied text is not stored: a NewQuestion takes the object's place, selected whole.
  if (s <= 0 && e >= length) {
    ObjHandle slot = NewQuestion();
    ReplaceObj(obj, slot);
    return SelectWith(slot, kRangeWhole);
  }
  if (e < 1) return SelectWith(obj, kRangeWhole);
  std::string kept = text.substr(0, static_cast<size_t>(s)) + text.substr(static_cast<size_t>(e));
  BeginEdit(obj);
  SetTextPayload(obj, kept.c_str());
  AfterEdit(obj);
  SelectWith(obj, RunRange(s, s));
}

void SpaceInText(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  std::string text = TextOf(obj);
  int length = static_cast<int>(text.size());
  int s = RangeStart(entry.range, length), e = RangeEnd(entry.range, length);
  // Both ends must lie strictly inside the text to split it, so that no factor comes out empty.
  if (entry.range.kind != RangeKind::kRun || s == 0 || s >= length || e == 0 || e >= length) {
    SelRange spaced = entry.range.kind == RangeKind::kRun ? entry.range : RunRange(length, length);
    spaced.edgeSpace = true;
    return SelectWith(obj, spaced);
  }
  // "abcd" with a caret at 2 becomes ab*cd with the caret between the factors; with the run 1 to 3
  // it becomes a*bc*d with bc selected.
  bool caret = s == e;
  OwnedObj product(NewNary('*', caret ? 2 : 3));
  SetChild(product.get(), 0, NewTextLike(obj, text.substr(0, static_cast<size_t>(s))));
  if (caret) {
    SetChild(product.get(), 1, NewTextLike(obj, text.substr(static_cast<size_t>(s))));
  } else {
    SetChild(product.get(), 1,
             NewTextLike(obj, text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
    SetChild(product.get(), 2, NewTextLike(obj, text.substr(static_cast<size_t>(e))));
  }
  ObjHandle made = product.get();
  ReplaceObj(obj, product.release());
  SelectWith(made, caret ? RunRange(1, 1) : RunRange(1, 2));
}

}  // namespace zv
