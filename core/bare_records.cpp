/*
 * Builds leaves and empty operator nodes on NewObj, sizing each payload for its type and filling
 * in a leaf's value before its handle is returned.
 */
#include "core/bare_records.h"

#include "base/errors.h"

namespace zv {
namespace {

ObjHandle NewTextLeaf(ObjType type, const char* text) {
  ObjHandle obj = NewObj(type, kObjTextSize);
  SetTextPayload(obj, text);
  return obj;
}

}  // namespace

ObjHandle NewIntAtom(int32_t magnitude) {
  // This leaf form has no sign, so -5 stops the program here while 0 is accepted.
  if (magnitude < 0) AssertionFailure("NewIntAtom");
  ObjHandle obj = NewObj('i', sizeof(int32_t));
  IntPayload(obj) = magnitude;
  return obj;
}

ObjHandle NewZero() { return NewIntAtom(0); }
ObjHandle NewOne() { return NewIntAtom(1); }
ObjHandle NewTwo() { return NewIntAtom(2); }
ObjHandle NewThree() { return NewIntAtom(3); }
ObjHandle NewQuestion() { return NewObj('?', 0); }

ObjHandle NewWildcard(char letter) {
  ObjHandle obj = NewObj('`', 2);
  WildcardPayload(obj)[0] = static_cast<uint8_t>(letter);
  return obj;
}

ObjHandle NewName(const char* text) { return NewTextLeaf('\'', text); }
ObjHandle NewNumberText(const char* text) { return NewTextLeaf('n', text); }

ObjHandle NewNary(ObjType type, int n) {
  if (n > kMaxNaryChildren) Fail(kErrExpressionTooLarge);
  if (n < 0) AssertionFailure("NewNary");
  ObjHandle node = NewObj(type, static_cast<size_t>(n) * sizeof(ObjSlot));
  // NewObj is given only a byte size, so the count is recorded here; n = 3 gives three slots and
  // childCount 3.
  Hdr(node).childCount = n;
  return node;
}

}  // namespace zv
