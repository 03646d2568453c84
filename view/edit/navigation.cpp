/*
 * Turns selection-moving command codes into new selections on the formula tree. KeyNavigate
 * dispatches a code to the moves below it, which climb or descend through parents and children and
 * finish by selecting an object with a range. Arrow keys go through ArrowTarget, which tries
 * structural moves in a fixed order and leaves the geometric search for last. NextSlot can also
 * grow the tree, and some codes start statements, declarations or comments. Router state matters:
 * reading a notebook and user editing give different results for the same code.
 */
#include "view/edit/navigation.h"

#include <cstring>

#include "base/host.h"
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/numbers.h"
#include "core/outline_edit.h"
#include "core/outline_rows.h"
#include "core/view_services.h"
#include "view/edit/arrow_search.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/operators.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

constexpr int kVkShift = 0x10;

bool IsHidden(ObjHandle obj) { return (Hdr(obj).flags & kObjHidden) != 0; }
// The zero test is needed because strchr also finds the terminating null, so a type of 0 would
// otherwise match every list.
bool In(ObjType type, const char* types) { return type != 0 && std::strchr(types, type); }

// Null and hidden children are skipped, so a call may select nothing. A parenthesis with a single
// child is passed through, and its content is selected instead.
void SelectChildWhole(ObjHandle child) {
  if (!child || IsHidden(child)) return;
  if (TypeOf(child) == '(' && ChildCount(child) == 1) child = ChildAt(child, 0);
  SelectWith(child, kRangeWhole);
}

// The statements continuing or folded under row i of container have their expressions selected
// (folded ones too: the layout hides them only because of this fold).
void SelectRowsUnder(ObjHandle container, int i) {
  int end = NextShownRow(container, i);
  for (int j = i + 1; j < end && j < ChildCount(container); ++j) {
    ObjHandle prop = ChildAt(container, j);
    if (IsStatement(prop) && ChildCount(prop) > 0) SelectWith(ChildAt(prop, 0), kRangeWhole);
  }
}

// Moves a caret across the terms of a sum or product, or gives none when no list is involved. A
// '-' around obj counts as part of its term, so the index is taken from the '-' node, not from the
// operand.
std::optional<SelTarget> StepInSum(ObjHandle obj, const SelRange& range, int direction) {
  bool left = direction == kArrowLeft;
  ObjHandle term = obj;
  if (ParentOf(term) && TypeOf(ParentOf(term)) == '-') term = ParentOf(term);
  ObjHandle list = ParentOf(term);
  if (list && IsNaryOp(list)) {
    int k = IndexInParent(term);
    int n = ChildCount(list);
    // At the outer edge of the list there is no neighbour. If the list is drawn in parentheses,
    // the caret stops at its edge, still inside them; otherwise the enclosing list is tried, then
    // the list's own edge.
    if ((left && k == 0) || (!left && k == n - 1)) {
      SelRange edge = left ? kRangeCaretBefore : kRangeCaretAfter;
      ObjHandle outer = ParentOf(list);
      if (outer && NeedsParens(outer, list)) return SelTarget{list, edge};
      // The caret passes from the list into the neighbouring term of an enclosing list.
      if (auto up = StepInSum(list, edge, direction)) return up;
      return SelTarget{list, edge};
    }
    ObjHandle next = ChildAt(list, left ? k - 1 : k + 1);
    // A parenthesised neighbour is not entered at once: the caret stops outside its bracket, and
    // the next key press goes in.
    if (NeedsParens(list, next))
      return SelTarget{next, left ? kRangeCaretAfter : kRangeCaretBefore};
    return left ? LastCaret(next) : FirstCaret(next);
  }
  if (IsNaryOp(obj)) {
    int n = ChildCount(obj);
    // c is the number of terms before the caret. With four terms and a caret at 2, left enters the
    // end of child 1 and right the start of child 2. At c equal to 0 or, going right, at n,
    // nothing matches, so the recursive call above cannot re-enter the list it is leaving.
    int c = range.kind == RangeKind::kRun          ? RangeEnd(range, n)
            : range.kind == RangeKind::kCaretAfter ? n
                                                   : 0;
    if (c > 0 && left) return LastCaret(ChildAt(obj, c - 1));
    if (c > 0 && !left && c < n) return FirstCaret(ChildAt(obj, c));
  }
  return std::nullopt;
}

}  // namespace

bool KeyNavigate(int code, ObjHandle obj, const SelRange& range) {
  switch (code) {
    case kCharTab:
    case kCmdSelectNext:
      if (!obj) return false;
      NextEmptySlot(obj, range);
      return true;
    case kCharNewline:
      // A newline in notebook text only keeps the selection; typed by the user, it starts a new
      // statement.
      if (Router().readingNotebook) {
        if (obj) SelectWith(obj, range);
      } else {
        NewMathStatement(obj ? OwningProp(obj) : kNoObj);
      }
      return true;
    case ':':
      if (!obj) return false;
      // With the caret after the template just closed, the mark belongs to that template's slots,
      // not to its siblings. If closedSlot is 0, NextSlot starts from child 0 and selects child 1.
      // The bound keeps ChildAt in range.
      if (obj == Router().closedTemplate && range.kind == RangeKind::kCaretAfter &&
          Router().closedSlot < ChildCount(obj)) {
        NextSlot(ChildAt(obj, Router().closedSlot));
      } else {
        NextSlot(obj);
      }
      return true;
    case '`':
    case kCmdSelectGroup:
      if (!obj) return false;
      SelectEnclosingGroup(obj);
      return true;
    case kCmdMathStatement:
      NewMathStatement(obj ? OwningProp(obj) : kNoObj);
      return true;
    case kCmdIndependence:
      IndependenceCommand();
      return true;
    case kCmdNameDeclaration:
      DeclareCommand();
      return true;
    case kCmdTextComment:
      Comments().NewCommentCommand(obj, 1, kNewCommentKind);
      return true;
    case kCmdGenerateTable:
      // Tables are made by the engine's command, which the shell runs.
      EditBeep();
      if (obj) SelectWith(obj, range);
      return true;
    default:
      break;
  }
  // The codes above can work with nothing selected or test obj themselves; those below need an
  // object.
  if (!obj) return false;
  switch (code) {
    case kCmdSelectIn:
      SelectIn({obj, range}, false);
      return true;
    case kCmdSelectHome:
      SelectIn({obj, range}, true);
      return true;
    case kCmdSelectOut:
      SelectOut({obj, range});
      return true;
    case kCmdArrowLeft:
    case kCmdArrowRight:
    case kCmdArrowUp:
    case kCmdArrowDown:
      // The low two bits of an arrow code are its direction, so the four codes must keep that
      // numbering.
      ArrowKey(obj, range, code & 3);
      return true;
    default:
      return false;
  }
}

void SelectIn(const SelEntry& entry, bool home) {
  ObjHandle obj = entry.obj;
  // The rows around are shown; a row keeps its own fold, whose rows are selected below.
  if (!IsStructuralObj(obj))
    ExposeObj(obj);
  else if (ObjHandle container = ParentOf(obj); container && TypeOf(container) != 'M')
    ExposeObj(container);
  int first = FirstChildIndex(obj);
  int n = ChildCount(obj);
  // Nothing to go into: a comment opens its editor instead, and anything else keeps its selection.
  if (n <= first) {
    if (TypeOf(obj) == 'Q' && Comments().BeginCommentEditAtEnd(obj)) return;
    return Reselect(entry);
  }
  // Home narrows the range to the first child alone.
  if (home) n = first + 1;
  const SelRange& r = entry.range;
  if (IsCaretCode(r)) return Reselect(entry);
  if (r.kind == RangeKind::kBlock && TypeOf(obj) == 'm') {
    int rows = 0, columns = 0;
    GetDimensions(obj, rows, columns);
    CellRange cells = RangeToCells(obj, r);
    for (int row = cells.firstRow; row < cells.endRow; ++row)
      for (int col = cells.firstCol; col < cells.endCol; ++col) {
        // Cells are stored row by row: with 3 columns, row 1 and column 2 is child 5.
        SelectChildWhole(ChildAt(obj, row * columns + col));
        if (home) return;
      }
    return;
  }
  int from = first, to = n;
  // Only the selected terms are entered. A run from 1 to 3 selects children 1 and 2; with home,
  // child 1 only.
  if (r.kind == RangeKind::kRun && IsNaryOp(obj)) {
    from = RangeStart(r, ChildCount(obj));
    to = home ? from + 1 : RangeEnd(r, ChildCount(obj));
  }
  for (int i = from; i < to && i < ChildCount(obj); ++i) SelectChildWhole(ChildAt(obj, i));
  ObjHandle container = ParentOf(obj);
  if (IsStructuralObj(obj) && container && IsContainer(container))
    SelectRowsUnder(container, IndexInParent(obj));
}

void SelectOut(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  const SelRange& r = entry.range;
  bool whole = IsWholeRange(r);
  if (r.kind == RangeKind::kRun) {
    int length = RangeLength(obj);
    // A run over a whole text counts as the whole object, so the next step goes to its parent. A
    // '?' is excepted, as its run stands for the typed mark, and an empty text has nothing to
    // cover.
    whole = RangeStart(r, length) == 0 && RangeEnd(r, length) == length && length > 0 &&
            TypeOf(obj) != '?';
  }
  ObjHandle target = obj;
  ObjHandle parent = ParentOf(obj);
  if (whole && parent && TypeOf(parent) != 'M') target = parent;
  // A parenthesis is no stop of its own: from the whole content of one, the selection goes
  // straight to what holds the parenthesis, unless that is an 'M'.
  if (TypeOf(target) == '(' && ParentOf(target) && TypeOf(ParentOf(target)) != 'M')
    target = ParentOf(target);
  SelectWith(target, kRangeWholeOut);
}

void SelectExpression(ObjHandle obj) {
  while (ParentOf(obj) && !IsRelation(obj) && !IsStructuralObj(obj)) obj = ParentOf(obj);
  SelectWith(obj, kRangeWhole);
}

void SelectProposition(ObjHandle obj) {
  ObjHandle prop = OwningProp(obj);
  if (!prop) return SelectWith(obj, kRangeWhole);
  Selection* selection = CurrentSelection();
  // Entries inside the statement are removed before it is selected whole, so that it and its parts
  // are not selected together. The guard bounds the passes if an entry stays.
  for (int guard = 0; selection && guard <= kMaxSelEntries; ++guard) {
    bool inside = false;
    for (int i = 0; selection->entries[i].obj; ++i)
      if (IsWithin(selection->entries[i].obj, prop)) inside = true;
    if (!inside) break;
    Unselect_nowin(prop);
  }
  SelectWith(prop, kRangeWhole);
}

void SelectEnclosingGroup(ObjHandle obj) {
  ObjHandle parent = EditableParent(obj);
  // Climbs until the parent draws brackets around obj, or a structural object is reached.
  while (!ParenthesisedIn2D(parent, obj) && !IsStructuralObj(parent)) {
    obj = parent;
    parent = EditableParent(obj);
  }
  if (!IsStructuralObj(parent)) {
    bool shift = (CurrentHost().KeyState(kVkShift) & 0x8000) != 0;
    return SelectWith(parent, shift ? kRangeWholeOut : kRangeCaretAfter);
  }
  // An 'M' is not selected itself; the part directly under it is.
  if (TypeOf(parent) == 'M') return SelectWith(obj, kRangeWhole);
  SelectWith(parent, kRangeWhole);
}

void NextSlot(ObjHandle obj) {
  // The guard ends the search when hidden slots keep being met, since the index wraps round within
  // one parent.
  for (int guard = 0; guard < kMaxNaryChildren; ++guard) {
    ObjHandle parent = EditableParent(obj);
    int i = IndexInParent(obj) + 1;
    if (i >= ChildCount(parent)) {
      ObjType type = TypeOf(parent);
      // The limits are the most children each type may have. A 'j' with two children grows a third
      // slot from index 1; with three, i is 3 and the move wraps to the first child. Lists grow
      // without this limit.
      bool grows = ((type == 'j' || type == ')' || type == 's') && i < 3) ||
                   (type == 'x' && i < 4) || IsNaryOp(parent);
      if (grows) {
        BeginEdit(parent);
        InsertChild(parent, i, NewQuestion());
        AfterEdit(parent);
      } else {
        i = FirstChildIndex(parent);
      }
    }
    obj = ChildAt(parent, i);
    // The user steps over slots the window does not show; notebook text names every slot, so
    // the reader goes to the very next one (a graph's ranges are hidden under its box).
    if (!IsHidden(obj) || Router().readingNotebook) break;
  }
  SelectWith(obj, kRangeWhole);
}

// Searches depth first, so the result is the leftmost '?' in child order. Graphs are not searched,
// and `first` applies only to obj's own children.
ObjHandle FindFirstQuestion(ObjHandle obj, int first) {
  if (!obj) return kNoObj;
  if (TypeOf(obj) == '?') return obj;
  for (int i = first; i < ChildCount(obj); ++i) {
    ObjHandle child = ChildAt(obj, i);
    if (!child || IsGraph(child)) continue;
    if (ObjHandle found = FindFirstQuestion(child, FirstChildIndex(child))) return found;
  }
  return kNoObj;
}

// Looks to the right of obj at each level up to the nearest structural object, then wraps to the
// start of what was reached. In a+?+b, from b, nothing follows, so the search from the top finds
// the '?'.
void NextEmptySlot(ObjHandle obj, const SelRange&) {
  auto take = [](ObjHandle found) {
    // Only the user needs the slot's row unfolded; this is done before selecting it.
    if (Router().userEditing) ExposeObj(found);
    SelectWith(found, kRangeWhole);
  };
  ObjHandle ancestor = ParentOf(obj);
  int from = ancestor ? IndexInParent(obj) + 1 : 0;
  ObjHandle reached = obj;
  while (ancestor) {
    reached = ancestor;
    for (int i = from; i < ChildCount(ancestor); ++i) {
      ObjHandle child = ChildAt(ancestor, i);
      if (ObjHandle found = child ? FindFirstQuestion(child, FirstChildIndex(child)) : kNoObj)
        return take(found);
    }
    if (IsStructuralObj(ancestor)) break;
    from = IndexInParent(ancestor) + 1;
    ancestor = ParentOf(ancestor);
  }
  if (ObjHandle found = FindFirstQuestion(reached, FirstChildIndex(reached))) {
    // If obj is itself the only empty slot under an 'M', finding it again would be no move, so
    // NextSlot is used instead.
    if (found != obj || TypeOf(reached) != 'M') return take(found);
  }
  if (ParentOf(obj)) return NextSlot(obj);
  SelectWith(obj, kRangeWhole);
}

// The order of the tests matters: each handles a case that the later, more general ones would
// treat differently. None means that nothing was found in that direction.
std::optional<SelTarget> ArrowTarget(ObjHandle obj, const SelRange& range, int direction) {
  const bool left = direction == kArrowLeft, right = direction == kArrowRight;
  ObjType type = TypeOf(obj);
  // Caret and whole selections.
  if (range.kind == RangeKind::kCaretAfter && left) {
    if (In(type, "(|%$") && ChildCount(obj) > 0) return LastCaret(ChildAt(obj, 0));
    ObjHandle parent = ParentOf(obj);
    if (parent && type != 'm' && NeedsParens(parent, obj)) return LastCaret(obj);
  }
  if (range.kind == RangeKind::kCaretBefore && right) {
    if (type == 'j' && ChildCount(obj) >= 2) return SelTarget{ChildAt(obj, 1), kRangeCaretBefore};
    if (In(type, "(|%$") && ChildCount(obj) > 0) return FirstCaret(ChildAt(obj, 0));
    ObjHandle parent = ParentOf(obj);
    if (parent && type != 'm' && NeedsParens(parent, obj)) return FirstCaret(obj);
  }
  // A whole selection collapses to its first caret going left and its last going right. Objects
  // without such a caret are reselected whole further down.
  if (IsWholeRange(range) && (left || right)) {
    if (auto entered = left ? FirstCaret(obj) : LastCaret(obj)) return entered;
  }
  if (type == 'm' || type == '{') {
    if (auto moved = MatrixCaretMove(obj, range, direction)) return moved;
  }
  // Enters a text from outside: for "abc", left from the caret after it gives the end of the text,
  // and a second left gives position 2.
  if (IsCaretText(obj)) {
    if (range.kind == RangeKind::kCaretAfter && left) return SelTarget{obj, RangeAtEnd(obj)};
    if (range.kind == RangeKind::kCaretBefore && right) return SelTarget{obj, RunRange(0, 0)};
  }
  // A run collapses to its start or end.
  if (range.kind == RangeKind::kRun && range.start != range.end) {
    int length = RangeLength(obj);
    int s = RangeStart(range, length), e = RangeEnd(range, length);
    // Start and end codes may differ yet resolve to the same position, hence the second test.
    // Every direction but right collapses to the start.
    if (s != e) return SelTarget{obj, right ? RunRange(e, e) : RunRange(s, s)};
  }
  if (IsWholeRange(range) && (left || right)) return SelTarget{obj, kRangeWhole};
  // A caret inside a text moves by one character.
  if (range.kind == RangeKind::kRun && IsCaretText(obj) && (left || right)) {
    int length = RangeLength(obj);
    int c = RangeEnd(range, length);
    // At either end of the text neither test holds, and the caret goes on to the neighbouring term
    // or the geometric search.
    if (left && c > 0) return SelTarget{obj, RunRange(c - 1, c - 1)};
    if (right && c < length) return SelTarget{obj, RunRange(c + 1, c + 1)};
  }
  if (left || right) {
    if (auto stepped = StepInSum(obj, range, direction)) return stepped;
  }
  return GeometricTarget(obj, range, direction);
}

void ArrowKey(ObjHandle obj, const SelRange& range, int direction) {
  if (auto target = ArrowTarget(obj, range, direction)) {
    SelectWith(target->obj, target->range);
    View().ScrollViewsToSelection(target->obj, target->range);
    return;
  }
  // With no target the old selection is set again, and the view does not scroll.
  SelectWith(obj, range);
}

}  // namespace zv
