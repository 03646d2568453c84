/*
 * Picks the place where the caret lands when it enters an object from the left or the right,
 * judging by the object's type code. A '?' is selected whole and a caret text gets a text caret at
 * the near end; other types stop at their edge or pass the question on to a child. An empty result
 * means the object offers no place.
 */
#include "view/edit/caret_entry.h"

#include <cstring>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"

namespace zv {
namespace {

bool TypeAmongEntryTypes(ObjType type, const char* types) {
  // Zero is refused first because strchr would find it as the string's terminating null.
  return type != 0 && std::strchr(types, type);
}

}  // namespace

bool IsCaretText(ObjHandle obj) {
  return IsLeaf(obj) && TypeOf(obj) != '?' && RangeLength(obj) > 0 && CaretIsRun(obj);
}

std::optional<SelTarget> FirstCaret(ObjHandle obj) {
  if (TypeOf(obj) == '?') return SelTarget{obj, kRangeWhole};
  if (IsCaretText(obj)) return SelTarget{obj, RunRange(0, 0)};
  ObjType type = TypeOf(obj);
  if (TypeAmongEntryTypes(type, "$%(/jmpsx{|")) return SelTarget{obj, kRangeCaretBefore};
  if (TypeAmongEntryTypes(type, "!*+-:;<=>[\\]^_acdACDHLORVX") &&
      ChildCount(obj) > FirstChildIndex(obj))
    return FirstCaret(ChildAt(obj, FirstChildIndex(obj)));
  return std::nullopt;
}

std::optional<SelTarget> LastCaret(ObjHandle obj) {
  if (TypeOf(obj) == '?') return SelTarget{obj, kRangeWhole};
  if (IsCaretText(obj)) return SelTarget{obj, RangeAtEnd(obj)};
  ObjType type = TypeOf(obj);
  if (TypeAmongEntryTypes(type, "!$%(/mpsx{|")) return SelTarget{obj, kRangeCaretAfter};
  int first = FirstChildIndex(obj);
  if (ChildCount(obj) <= first) return std::nullopt;
  if (TypeAmongEntryTypes(type, "*+:;<=>[\\]^_cdDHLORVX"))
    return LastCaret(ChildAt(obj, ChildCount(obj) - 1));
  // These types are entered through their first child even from the right.
  if (TypeAmongEntryTypes(type, "-ajAC")) return LastCaret(ChildAt(obj, first));
  return std::nullopt;
}

}  // namespace zv
