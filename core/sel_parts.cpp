/*
 * Copies the selected part of an expression out, and splices a new expression into the place of a
 * selected part. Both directions sort the range by its kind and the object's type: carets, matrix
 * blocks, runs of term-list children and whole objects take separate paths, and a block on
 * anything but a matrix counts as the whole object. Character runs are cut from a duplicate, so
 * the selected leaf keeps its text.
 */
#include "core/sel_parts.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/engine_services.h"
#include "core/matrix_cells.h"
#include "core/name_binding.h"
#include "core/name_unbinding.h"
#include "core/number_text.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

bool IsTermListType(ObjType type) { return type == '+' || type == '*'; }

// A copy of the characters of a run of a leaf (text leaves, declared names, integers, reals).
ObjHandle ExtractTextRun(const SelEntry& entry, bool computing) {
  ObjHandle obj = entry.obj;
  int length = RangeLength(obj);
  int start = RangeStart(entry.range, length), end = RangeEnd(entry.range, length);
  OwnedObj copy(DupObj(obj));
  switch (TypeOf(obj)) {
    case '\'':
    case 'n':
      break;
    case 'i':
      if (!computing) IntToNumberText(copy.get());
      break;
    case 'r': {
      // The run counts displayed characters; the number text may show more digits.
      RangeCode code = *EncodeRange(RunRange(start, end));
      // The conversion gets the code by address, so the run is decoded again afterwards and
      // clamped to the new text's length; the start and end computed above belong to the displayed
      // form.
      RealToNumberText(copy.get(), &code);
      SelRange moved = DecodeRange(copy.get(), code);
      int newLength = RangeLength(copy.get());
      start = RangeStart(moved, newLength);
      end = RangeEnd(moved, newLength);
      break;
    }
    case 'v': {
      if (computing) return copy.release();
      UnbindVar(copy.get());
      if (TypeOf(copy.get()) != '\'') return copy.release();
      // CutTextRange frees a detached leaf when nothing is left of it, so the holder gives up the
      // copy before the call and takes back only a leaf that survived.
      ObjHandle cut = CutTextRange(copy.release(), start, end);
      if (!cut) return kNoObj;
      copy.reset(cut);
      // The lookup starts from the original's container, since the copy has no place in the tree.
      // A declaration that is the very proposition holding the original is not bound.
      ObjHandle decl = VarLookup(OwningContainer(obj), cut);
      if (decl && decl != OwningProp(obj)) BindVar(cut, decl);
      return copy.release();
    }
    default:
      return copy.release();
  }
  if (computing) return copy.release();
  return CutTextRange(copy.release(), start, end);
}

// Replaces children start..end of a term list by newObj (taken over) without polling, so that
// a failure can never leave the list half changed.
void ReplaceChildRun(ObjHandle list, int start, int end, ObjHandle newObj) {
  OwnedObj owned(newObj);
  OwnedObj removed(NewNary(TypeOf(list), end - start));
  // With five children and the run 1..3, children 1 and 2 move to `removed`, 3 and 4 slide to
  // slots 1 and 2, the count drops to 3, and the insertion at 1 makes it 4. The holder for the old
  // children is allocated before the first one is taken out.
  for (int i = start; i < end; ++i) SetChild(removed.get(), i - start, TakeChild(list, i));
  int count = ChildCount(list);
  for (int i = end; i < count; ++i) SetChild(list, i - (end - start), TakeChild(list, i));
  Hdr(list).childCount = count - (end - start);
  InsertChild(list, start, owned.release());
}

}  // namespace

ObjHandle CutTextRange(ObjHandle leaf, int start, int end) {
  char* text = TextPayload(leaf);
  int length = static_cast<int>(strnlen(text, kObjTextSize - 1));
  // The end is clamped first because it bounds the start: 2..9 on a six-character text becomes
  // 2..6, and 5..3 becomes the empty 3..3. On an empty result a leaf that has a parent keeps its
  // old text.
  end = std::clamp(end, 0, length);
  start = std::clamp(start, 0, end);
  if (start == end) {
    if (!ParentOf(leaf)) DisposeObjQuietly(leaf);
    return kNoObj;
  }
  std::memmove(text, text + start, static_cast<size_t>(end - start));
  std::memset(text + (end - start), 0, kObjTextSize - static_cast<size_t>(end - start));
  return leaf;
}

ObjHandle ExtractSelPart(const SelEntry& entry, bool computing) {
  ObjHandle obj = entry.obj;
  const SelRange& range = entry.range;
  if (IsCaretCode(range)) return kNoObj;
  if (IsWholeRange(range)) return DupObj(obj);
  ObjType type = TypeOf(obj);
  if (range.kind == RangeKind::kBlock && type == 'm')
    return ExtractMatrixBlock(obj, RangeToCells(obj, range));
  if (range.kind != RangeKind::kRun) return DupObj(obj);
  if (IsTermListType(type)) {
    int length = ChildCount(obj);
    int start = RangeStart(range, length), end = RangeEnd(range, length);
    if (computing && type == '*' && !Engine().CheckDLinearRange(obj, start, end))
      Fail(kErrDLinearRun);
    return CopyChildRange(obj, start, end);
  }
  return ExtractTextRun(entry, computing);
}

ObjHandle ReplaceSelPart(ObjHandle obj, const SelRange& range, ObjHandle newObj) {
  if (range.kind == RangeKind::kCaretAfter) return NewProduct(obj, newObj);
  if (range.kind == RangeKind::kCaretBefore) return NewProduct(newObj, obj);
  ObjType type = TypeOf(obj);
  if (type == 'm' && range.kind == RangeKind::kBlock) {
    int rows = 0, columns = 0;
    GetDimensions(obj, rows, columns);
    CellRange cells = RangeToCells(obj, range);
    if (!IsWholeMatrix(cells, rows, columns)) {
      InsertMatrixAt(obj, cells, newObj);
      return obj;
    }
  } else if (IsTermListType(type) && range.kind == RangeKind::kRun) {
    int count = ChildCount(obj);
    int start = RangeStart(range, count), end = RangeEnd(range, count);
    // A run over all children falls through to the full replacement below, which avoids a list
    // holding newObj alone.
    if (start != 0 || end != count) {
      ReplaceChildRun(obj, start, end, newObj);
      return obj;
    }
  }
  if (!ParentOf(obj)) DisposeObjQuietly(obj);
  return newObj;
}

}  // namespace zv
