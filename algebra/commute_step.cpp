/*
 * Reorders the children of a sum, product or dot product in place. CanMoveRange judges a move and
 * MoveRange carries it out without judging it, so CommuteStep and ReplayCommuteMove test first and
 * raise their errors before the list is touched. Only factors are compared; the terms of a sum
 * move freely.
 */
#include "algebra/commute_step.h"

#include <vector>

#include "algebra/commute.h"
#include "algebra/commute_pairs.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"

namespace zv {
namespace {

bool IsReorderable(ObjHandle e) {
  ObjType t = TypeOf(e);
  return t == '+' || t == '*' || t == 'd';
}

bool RangesCommute(ObjHandle list, int a0, int a1, int b0, int b1) {
  for (int i = a0; i < a1; ++i)
    for (int j = b0; j < b1; ++j)
      if (!DoTwoCommute(ChildAt(list, i), ChildAt(list, j))) return false;
  return true;
}

}  // namespace

void MoveRange(ObjHandle list, int start, int end, int target) {
  int n = ChildCount(list);
  std::vector<ObjHandle> order;
  order.reserve(static_cast<size_t>(n));
  // The target counts in the old order: for a, b, c, d, moving [1, 3) to 0 collects b and c at i =
  // 0, then a, then d.
  for (int i = 0; i < n; ++i) {
    if (i == target)
      for (int k = start; k < end; ++k) order.push_back(ChildAt(list, k));
    if (i < start || i >= end) order.push_back(ChildAt(list, i));
  }
  if (target >= n)
    for (int k = start; k < end; ++k) order.push_back(ChildAt(list, k));
  // Every child is taken out before any is put back, so no slot frees a child still in use.
  for (int i = 0; i < n; ++i) TakeChild(list, i);
  for (int i = 0; i < n; ++i) SetChild(list, i, order[static_cast<size_t>(i)]);
}

bool CanMoveRange(ObjHandle list, int start, int end, int target) {
  if (start <= target && target <= end) return false;
  if (TypeOf(list) != '*' && TypeOf(list) != 'd') return true;
  bool left = target < start;
  if (left ? !RangesCommute(list, target, start, start, end)
           : !RangesCommute(list, start, end, end, target))
    return false;
  int n = ChildCount(list);
  // The last factor changes only when the run goes to the end or leaves it: moving [2, 4) of four
  // factors to 0 makes child 1 the last.
  if (target >= n || end == n) {
    ObjHandle newLast = target >= n ? ChildAt(list, end - 1) : ChildAt(list, start - 1);
    if (end == n && left) newLast = ChildAt(list, start - 1);
    bool wasOperator = Commute(ChildAt(list, n - 1)) == kClassOperator;
    bool isOperator = Commute(newLast) == kClassOperator;
    if (wasOperator != isOperator) return false;
  }
  return true;
}

ObjHandle CommuteStep(ObjHandle e) {
  if (!IsReorderable(e)) FailWithObj(kErrCannotCommute, e);
  int n = ChildCount(e);
  if (TypeOf(e) != '+') {
    // The splits together compare every pair. Child i - 1 would end up last in each, so the
    // factors must also be all operators or all not.
    for (int i = 1; i < n; ++i)
      if (!CanMoveRange(e, i, n, 0)) FailWithObj(kErrFactorsDontCommute, e);
  }
  // The list a, b, c becomes c, a, b and then c, b, a.
  for (int i = 0; i + 1 < n; ++i) MoveRange(e, n - 1, n, i);
  return e;
}

void ReplayCommuteMove(ObjHandle list, int start, int end, int target) {
  int n = list ? ChildCount(list) : 0;
  // The bounds come first because CanMoveRange indexes children with them unchecked.
  if (!list || !IsReorderable(list) || start < 0 || start >= end || end > n || target < 0 ||
      target > n)
    FailWithObj(kErrSelectionGone, list);
  if (!CanMoveRange(list, start, end, target)) FailWithObj(kErrFactorsDontCommute, list);
  MoveRange(list, start, end, target);
}

}  // namespace zv
