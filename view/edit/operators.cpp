#include "view/edit/operators.h"

#include <algorithm>

#include "base/errors.h"
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/matrix_edit.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/expr_checks.h"
#include "view/edit/code_maps.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

constexpr uint8_t kHyphenSubtracts = 0x01;

bool IsTermList(ObjHandle obj) { return IsNaryOp(obj); }

bool IsOutRangeOrCaret(const SelRange& r) {
  return r.kind == RangeKind::kWholeOut || IsCaretCode(r);
}

int TextLength(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case '+':
    case '*':
      return ChildCount(obj);
    default:
      return IsTextLeaf(obj) || TypeOf(obj) == 'v' ? RangeLength(obj) : 1;
  }
}

// Fills every empty slot of node with '?'.
void FillSlots(ObjHandle node) {
  for (int i = 0; i < ChildCount(node); ++i)
    if (!ChildAt(node, i)) SetChild(node, i, NewQuestion());
}

// A new node of the pending operator with '?' in every slot; `operandIndex` is where the new
// operand goes (-1 when the node has no room for it) and `childIndex` where the old child goes.
ObjHandle NewOperatorShell(bool after, int& childIndex, int& operandIndex) {
  const PendingOperatorState& op = PendingOperator();
  ObjHandle node;
  int slots;
  if (op.type == 'm') {
    node = op.flag ? NewMatrixObj(2, 1) : NewMatrixObj(1, 2);
    slots = 2;
  } else if (op.type == 'j') {
    slots = op.flag ? 3 : 1;
    node = NewTemplateNode('j', slots, 0);
  } else if (op.type == '+') {
    slots = 2;
    node = NewNary('+', 2);
  } else if (op.type == 'l') {
    slots = 3;
    node = NewTemplateNode('l', 3, 0);
  } else if (op.type == 'p') {
    slots = 1;
    node = NewTemplateNode('p', 1, kDerivPartial);
  } else {
    slots = NNEwSubObjs(op.type);
    node = (TypeFlagsA(op.type) & kTypeNary) ? NewNary(op.type, slots)
                                             : NewTemplateNode(op.type, slots, 0);
  }
  OwnedObj owned(node);
  FillSlots(node);
  Hdr(node).flags |= kObjCollapseCheck;
  if (slots == 1) {
    childIndex = 0;
    operandIndex = -1;
  } else if (after) {
    childIndex = 0;
    operandIndex = 1;
  } else {
    childIndex = slots - 1;
    operandIndex = slots - 2;
  }
  return owned.release();
}

// Takes child i of node out and closes the gap.
ObjHandle RemoveChildAt(ObjHandle node, int i) {
  ObjHandle child = TakeChild(node, i);
  int count = ChildCount(node);
  for (int j = i + 1; j < count; ++j) SetChild(node, j - 1, TakeChild(node, j));
  Hdr(node).childCount = count - 1;
  return child;
}

void SelectOr(ObjHandle select, const SelRange& range, ObjHandle fallback,
              const SelRange& fallbackRange) {
  if (select)
    SelectWith(select, range);
  else
    SelectWith(fallback, fallbackRange);
}

bool IsPrefixOp(ObjType type) { return IsUnaryType(type) && type != '!' && type != 'a'; }

// Moves children [s, e) of a term list into one new node of its type at s ('?' for an empty
// run, the child itself for a run of one) and returns the index s.
int GroupRun(ObjHandle list, int s, int e) {
  if (e - s == 1) return s;
  ObjHandle group = e > s ? CopyChildRange(list, s, e) : NewQuestion();
  OwnedObj owned(group);
  BeginEdit(list);
  DeleteChildRange(list, s, e);
  InsertChild(list, s, owned.release());
  return s;
}

bool RetypeProduct(ObjHandle slot, ObjType type, bool whole) {
  ObjHandle product = ParentOf(slot);
  int i = IndexInParent(slot);
  if (ChildCount(product) < 3) {
    BeginEdit(product);
    Hdr(product).type = type;
    AfterEdit(product);
    return true;
  }
  if (i == 0) return false;
  ObjHandle node = NewBinary(type, NewQuestion(), NewQuestion());
  OwnedObj owned(node);
  if (!whole) {
    BeginEdit(product);
    ObjHandle factor = ChildAt(product, i - 1);
    ObjHandle q = RemoveChildAt(product, i);
    SetChild(node, 1, q);
    SetChild(node, 0, SwapInParent(factor, owned.release()));
  } else {
    EditableParent(product);
    BeginEdit(product);
    ObjHandle q = RemoveChildAt(product, i);
    SetChild(node, 1, q);
    SetChild(node, 0, SwapInParent(product, owned.release()));
  }
  AfterEdit(node);
  return true;
}

}  // namespace

PendingOperatorState& PendingOperator() {
  static PendingOperatorState state;
  return state;
}

ObjHandle NewTemplateNode(ObjType type, int slots, int32_t word) {
  ObjHandle node = NewObj(type, static_cast<size_t>(slots + 1) * sizeof(ObjSlot));
  Hdr(node).childCount = slots;
  Slot(node, slots).int32 = word;
  OwnedObj owned(node);
  FillSlots(node);
  return owned.release();
}

bool IsTwoDimensional(ObjType type) {
  if (Router().fortranishMode) return false;
  switch (type) {
    case '^':
    case '_':
    case '/':
    case '!':
    case '%':
    case '$':
    case 'a':
    case 'j':
    case 's':
    case 'x':
    case 'p':
    case '|':
    case 'm':
    case ')':
      return true;
    default:
      return false;
  }
}

bool ParenthesisedIn2D(ObjHandle parent, ObjHandle child) {
  return NeedsParens(parent, child) || IsTwoDimensional(TypeOf(parent));
}

namespace {

// The run of factors [start, end) of a template's operand slot that holds child, or an empty run.
// The operand slots of the derivative and integral templates are products: d/dx · f, and the
// integrand f · d · x. What is typed into f stays in f: a sum typed there takes the whole slot
// (drawn in brackets), where climbing by strength alone would end the operand at the operator
// and put the rest outside the template.
struct FactorRun {
  int start = 0;
  int end = 0;
};

FactorRun TemplateOperandRun(ObjHandle node, ObjHandle child) {
  if (TypeOf(node) != '*') return {};
  const int index = IndexInParent(child);
  const int count = ChildCount(node);
  for (int k = index - 1; k >= 0; --k)
    if (TypeOf(ChildAt(node, k)) == 'p') return {k + 1, count};
  const ObjHandle parent = ParentOf(node);
  if (!parent || TypeOf(parent) != 'j' || IndexInParent(node) != 0) return {};
  for (int k = index + 1; k < count; ++k)
    if (IsDifferentialName(ChildAt(node, k))) return {0, k};
  return {};
}

}  // namespace

int SelectionSide(const SelEntry& entry) {
  const SelRange& r = entry.range;
  ObjHandle obj = entry.obj;
  switch (r.kind) {
    case RangeKind::kWhole:
    case RangeKind::kWholeOut:
      return 0;
    case RangeKind::kCaretAfter:
      return 1;
    case RangeKind::kCaretBefore:
      return -1;
    case RangeKind::kBlock: {
      if (TypeOf(obj) != 'm') return 0;
      int rows = 0, columns = 0;
      GetDimensions(obj, rows, columns);
      if (r.cells.endCol == 0) return -1;
      if (r.cells.firstCol >= columns) return 1;
      return 0;
    }
    case RangeKind::kRun:
      break;
  }
  int length = TextLength(obj);
  if (r.start >= length) return 1;
  if (r.end <= 0) return -1;
  return 0;
}

void TypeOperator(const SelEntry& entry) {
  const int key = Router().currentKeyCode;
  PendingOperatorState& op = PendingOperator();
  op.type = OperatorKeyMap(key);
  bool unary = IsUnaryType(op.type);
  op.flag = key == ';' || key == '-' || key == 0xD1;
  if (key == 0xA2) {
    unary = false;
    op.flag = true;
  }
  if (key == '-') {
    int side = SelectionSide(entry);
    bool hyphenSubtracts = gCurSettings && (gCurSettings->keystrokeBits & kHyphenSubtracts);
    // An empty slot typed as "?" and left with the caret after it is an operand like any other.
    bool emptySlot = TypeOf(entry.obj) == '?' && side != 1;
    if (emptySlot || side == -1 || (side == 0 && !hyphenSubtracts)) {
      op.type = '-';
      op.flag = false;
      unary = true;
    }
  }
  if (unary)
    TypeUnaryOperator(entry);
  else
    TypeInfixOperator(entry);
}

void TypeInfixOperator(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  int side = SelectionSide(entry);
  if (side != 0) {
    ObjHandle q = NewQuestion();
    InsertOperator(entry, q, side == 1, q, kRangeWhole);
    return;
  }
  auto applyToObject = [&]() {
    ObjHandle parent = EditableParent(obj);
    ObjHandle q = NewQuestion();
    ObjHandle select = TypeOf(obj) == '?' ? obj : q;
    InsertIntoOperator(parent, IndexInParent(obj), q, true, select, kRangeWhole);
  };
  if (!IsTermList(obj)) return applyToObject();
  int n = ChildCount(obj);
  int s = RangeStart(entry.range, n), e = RangeEnd(entry.range, n);
  if (s == 0 && e == n) return applyToObject();
  int index = s == e ? std::max(0, s - 1) : GroupRun(obj, s, e);
  ObjHandle q = NewQuestion();
  InsertIntoOperator(obj, index, q, true, q, kRangeWhole);
}

namespace {

// A bar typed with the caret at the end of a complete term inside an absolute value closes it:
// the caret goes after the absolute value, as a closing bracket would put it. Returns false when
// the caret is not at the end of an absolute value's content.
bool CloseEnclosingAbsoluteValue(ObjHandle obj) {
  for (ObjHandle node = obj; node;) {
    const ObjHandle parent = ParentOf(node);
    if (!parent || IsStructuralObj(parent)) return false;
    if (IndexInParent(node) != ChildCount(parent) - 1) return false;
    if (TypeOf(parent) == '|') {
      SelectWith(parent, kRangeCaretAfter);
      return true;
    }
    node = parent;
  }
  return false;
}

}  // namespace

void TypeUnaryOperator(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  const ObjType type = PendingOperator().type;
  const int side = SelectionSide(entry);
  const bool postfix = type == '!' || type == 'a';
  if (type == '|' && side == 1 && !Router().readingNotebook && CloseEnclosingAbsoluteValue(obj))
    return;
  if ((side == -1 && (postfix || type == 'p')) || (side == 1 && IsPrefixOp(type))) {
    int childIndex = 0, operandIndex = 0;
    ObjHandle node = NewOperatorShell(true, childIndex, operandIndex);
    InsertAtSel(node, entry, ChildAt(node, childIndex), kRangeWhole);
    return;
  }
  auto removeNegation = [&](ObjHandle target) -> bool {
    if (type != '-') return false;
    if (TypeOf(target) == '-') {
      ObjHandle operand = ChildAt(target, 0);
      EditableParent(target);
      BeginEdit(target);
      ObjHandle taken = TakeChild(target, 0);
      ReplaceInParent(target, taken);
      AfterEdit(operand);
      SelectWith(operand, kRangeWhole);
      return true;
    }
    ObjHandle parent = ParentOf(target);
    if (parent && TypeOf(parent) == '-') {
      EditableParent(parent);
      BeginEdit(parent);
      ObjHandle taken = TakeChild(parent, 0);
      ReplaceInParent(parent, taken);
      AfterEdit(target);
      SelectWith(target, entry.range);
      return true;
    }
    return false;
  };
  if (side == 0) {
    if (!IsTermList(obj)) {
      if (removeNegation(obj)) return;
      ObjHandle parent = EditableParent(obj);
      WrapChild(parent, IndexInParent(obj), kNoObj, true);
      SelectWith(obj, entry.range);
      return;
    }
    int n = ChildCount(obj);
    int s = RangeStart(entry.range, n), e = RangeEnd(entry.range, n);
    if (s == 0 && e == n) {
      if (removeNegation(obj)) return;
      ObjHandle parent = EditableParent(obj);
      WrapChild(parent, IndexInParent(obj), kNoObj, true);
      SelectWith(obj, kRangeWhole);
      return;
    }
    int index = GroupRun(obj, s, e);
    ObjHandle group = ChildAt(obj, index);
    WrapChild(obj, index, kNoObj, true);
    SelectWith(group, kRangeWhole);
    return;
  }
  InsertOperator(entry, NewQuestion(), side == 1, kNoObj, kRangeCaretAfter);
}

void InsertOperator(const SelEntry& entry, ObjHandle newOperand, bool after, ObjHandle select,
                    const SelRange& range) {
  OwnedObj operand(newOperand);
  const PendingOperatorState& op = PendingOperator();
  const int strength = BindingStrength(op.type);
  ObjHandle node = entry.obj;
  ObjHandle child = kNoObj;
  int index = -1;
  ObjHandle parent = ParentOf(node);
  // A caret before or after the object stands outside its brackets (a typed closing bracket
  // leaves it there): only the brackets of the parts the insertion climbs out of hold it in.
  const ObjHandle besideBrackets = IsOutRangeOrCaret(entry.range) ? node : kNoObj;
  if (parent && NeedsParens(parent, node) && !IsTwoDimensional(TypeOf(parent)) &&
      IsOutRangeOrCaret(entry.range) && !IsStructuralObj(parent)) {
    child = node;
    index = IndexInParent(node);
    node = parent;
  }
  for (;;) {
    if (IsStructuralObj(node)) {
      if (!child) Fail(kErrDataError);
      WrapChild(node, index, operand.release(), after);
      SelectOr(select, range, ChildAt(node, index), kRangeWhole);
      return;
    }
    int t = BindingStrength(TypeOf(node));
    // Notebook text is linear: what follows a closed bracket or an exponent binds by strength,
    // where a user's caret inside a raised or bracketed part stays there.
    // An absolute value holds what is typed inside it until its closing bar, as brackets do.
    const bool typing = child && !Router().readingNotebook;
    bool bracketed =
        typing && (child == besideBrackets ? IsTwoDimensional(TypeOf(node))
                                           : ParenthesisedIn2D(node, child) || TypeOf(node) == '|');
    bool joins = t == strength && (op.type == '*' || op.type == '+' || op.type == 'm');
    // Sums and the operators binding tighter stay in a template's slot; relations still end it.
    const bool staysInSlot = typing && !joins && strength >= BindingStrength('+');
    const FactorRun slot = staysInSlot ? TemplateOperandRun(node, child) : FactorRun{};
    if (slot.end > slot.start && t >= strength && !bracketed) {
      InsertIntoOperator(node, GroupRun(node, slot.start, slot.end), operand.release(), after,
                         select, range);
      return;
    }
    if ((t < strength || joins || bracketed) && index >= 0) {
      InsertIntoOperator(node, index, operand.release(), after, select, range);
      return;
    }
    // Climbing stops inside the tree: an expression outside any proposition has no place to
    // take the operator above its top.
    ObjHandle up = ParentOf(node);
    if (!up) Fail(kErrDataError);
    child = node;
    index = IndexInParent(node);
    node = up;
  }
}

void InsertIntoOperator(ObjHandle node, int index, ObjHandle newOperand, bool after,
                        ObjHandle select, const SelRange& range) {
  OwnedObj operand(newOperand);
  const PendingOperatorState& op = PendingOperator();
  if (op.type == TypeOf(node) && IsTermList(node)) {
    if (op.type == '+' && op.flag) operand.reset(NewNegation(operand.release()));
    BeginEdit(node);
    ObjHandle added = operand.get();
    InsertChild(node, index + (after ? 1 : 0), operand.release());
    AfterEdit(added);
    SelectOr(select, range, added, kRangeWhole);
    return;
  }
  if (op.type == 'm' && TypeOf(node) == 'm') {
    operand.reset(kNoObj);
    int rows = 0, columns = 0;
    GetDimensions(node, rows, columns);
    int row = index / columns, column = index % columns;
    if (!op.flag) {
      if (column == columns - 1) {
        BeginEdit(node);
        AppendMatrixColumn(node);
        AfterEdit(node);
        SelectWith(ChildAt(node, row * (columns + 1) + columns), kRangeWhole);
      } else {
        SelectWith(ChildAt(node, index + 1), kRangeWhole);
      }
    } else if (row == rows - 1) {
      BeginEdit(node);
      AppendMatrixRow(node);
      AfterEdit(node);
      SelectWith(ChildAt(node, rows * columns), kRangeWhole);
    } else {
      SelectWith(ChildAt(node, (row + 1) * columns), kRangeWhole);
    }
    return;
  }
  WrapChild(node, index, operand.release(), after);
  SelectOr(select, range, ChildAt(node, index), range);
}

void WrapChild(ObjHandle node, int index, ObjHandle newOperand, bool after) {
  OwnedObj operand(newOperand);
  if (operand.get() && PendingOperator().type == '+' && PendingOperator().flag)
    operand.reset(NewNegation(operand.release()));
  int childIndex = 0, operandIndex = 0;
  OwnedObj wrapper(NewOperatorShell(after, childIndex, operandIndex));
  if (operandIndex >= 0 && operand.get()) SetChild(wrapper.get(), operandIndex, operand.release());
  ObjHandle child = ChildAt(node, index);
  BeginEdit(child);
  ObjHandle built = wrapper.get();
  ObjHandle old = SwapInParent(child, wrapper.release());
  SetChild(built, childIndex, old);
  BeginEdit(built);
  AfterEdit(built);
}

bool CombineRelation(const SelEntry& entry, int key) {
  ObjHandle slot = entry.obj;
  ObjHandle parent = ParentOf(slot);
  if (!parent) return false;
  auto retype = [&](ObjType type) {
    BeginEdit(parent);
    Hdr(parent).type = type;
    AfterEdit(parent);
    SelectWith(slot, kRangeWhole);
    return true;
  };
  switch (TypeOf(parent)) {
    case '<':
      if (key == '=') return retype('[');
      if (key == '>') return retype('\\');
      return false;
    case '>':
      if (key == '=') return retype(']');
      return false;
    case ':':
      if (key != '.') return false;
      SelectWith(slot, kRangeWhole);
      return true;
    case '*': {
      bool done = false;
      if (key == '*')
        done = RetypeProduct(slot, '^', false);
      else if (key == 0x40)
        done = RetypeProduct(slot, 'd', true);
      else if (key == '#')
        done = RetypeProduct(slot, 'c', true);
      if (done) SelectWith(slot, kRangeWhole);
      return done;
    }
    case '^':
      if (key != '*' || IndexInParent(slot) != 1) return false;
      BeginEdit(parent);
      DeleteChildRange(parent, 1, 2);
      Hdr(parent).type = 'a';
      AfterEdit(parent);
      SelectWith(parent, kRangeCaretAfter);
      return true;
    default:
      return false;
  }
}

namespace {

// Whether brackets around slot `slot` of `stop` are the template's own, typed after its name: a
// form written by its keyword has every child in them; the dot and cross products, written as
// operators, only the first slot their keyword opens, and brackets in their second slot (a*@(B!)
// in a notebook's text) group an operand, which what follows the bracket applies to.
bool IsTemplateArgumentBracket(ObjHandle stop, int slot) {
  const ObjType type = TypeOf(stop);
  if (!IsFunctionTemplateType(type)) return false;
  return (type != 'd' && type != 'c') || slot == FirstChildIndex(stop);
}

}  // namespace

void TypeCloser(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  ObjHandle parent = ParentOf(obj);
  if (parent && NeedsParens(parent, obj) && IsOutRangeOrCaret(entry.range)) obj = parent;
  while (ParentOf(obj) && !IsStructuralObj(ParentOf(obj)) && !NeedsParens(ParentOf(obj), obj))
    obj = ParentOf(obj);
  ObjHandle stop = ParentOf(obj);
  // The bracket that closes a function's argument, or a template's written as sqrt(...),
  // leaves the call or the template. While reading, the bracket of a call that may be a
  // template's keyword form is followed like a template's.
  const bool closesArgument =
      stop && (IsTemplateArgumentBracket(stop, IndexInParent(obj)) ||
               (Router().readingNotebook && KeywordTemplateOfCall(stop) != nullptr));
  if (closesArgument) {
    Router().closedTemplate = stop;
    Router().closedSlot = IndexInParent(obj);
  }
  if (stop && (TypeOf(stop) == ';' || closesArgument))
    SelectWith(stop, kRangeCaretAfter);
  else
    SelectWith(obj, kRangeCaretAfter);
}

void InsertAtSel(ObjHandle newObj, const SelEntry& entry, ObjHandle select, const SelRange& range) {
  OwnedObj owned(newObj);
  ObjHandle obj = entry.obj;
  if (!IsTermList(obj) || IsWholeRange(entry.range) || IsCaretCode(entry.range)) {
    int side = SelectionSide(entry);
    if (side == 0) {
      ReplaceObj(obj, owned.release());
      SelectWith(select, range);
      return;
    }
    PendingOperator() = {'*', false};
    InsertOperator(entry, owned.release(), side == 1, select, range);
    return;
  }
  int n = ChildCount(obj);
  int s = RangeStart(entry.range, n), e = RangeEnd(entry.range, n);
  if (s == 0 && e == n) {
    ReplaceObj(obj, owned.release());
  } else {
    BeginEdit(obj);
    DeleteChildRange(obj, s, e);
    InsertChild(obj, s, owned.release());
    AfterEdit(newObj);
  }
  SelectWith(select, range);
}

}  // namespace zv
