/*
 * Carries out the keys that put a structure at a selected entry: templates built around the
 * selected part, matrices and their rows and columns, wildcards and random numbers. The handlers
 * take the command from Router().currentKeyCode, which must be set before they run. Template nodes
 * are built detached and owned, then handed to the document in one insertion, after which a slot
 * is selected for the user to go on typing. A small pool of numbers, stirred by MixEntropy, feeds
 * the random number key.
 */
#include "view/edit/templates.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/host.h"
#include "core/brackets.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/matrix_cells.h"
#include "core/matrix_edit.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/sel_parts.h"
#include "numeric/calc.h"
#include "view/edit/code_maps.h"
#include "view/edit/command_codes.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/operators.h"
#include "view/edit/router_state.h"
#include "view/palette/name_palette.h"

namespace zv {
namespace {

constexpr int kPoolSize = 16;
// The values stay within 0 .. 1. The slot is both the one MixEntropy stirs next and the one
// RandomNumberKey draws from.
struct EntropyPool {
  std::array<double, kPoolSize> values{
      0.45990349068959124, 0.8167599996228085,  0.15061147709981978, 0.9637471438475962,
      0.24250438093065346, 0.683217692274733,   0.27084775355280083, 0.20220892507028168,
      0.6299582297887875,  0.9165577160638908,  0.09779127631768683, 0.855457541413084,
      0.5214481192220709,  0.07060189123120914, 0.3960635508881628,  0.773986127756521};
  int slot = 0;
};
EntropyPool& Pool() {
  static EntropyPool pool;
  return pool;
}

// Must list each code whose case in BuildTemplate uses the variable: for the others no variable is
// guessed, which also spares them the trial evaluation.
bool NeedsVariable(int code) {
  switch (code) {
    case 0x4600:
    case 0x4608:
    case 0x4800:
    case 0x4801:
    case 0x4809:
    case 0x480E:
    case 0x4811:
    case 0x4812:
    case 0x4814:
      return true;
    default:
      return false;
  }
}

// Whether obj names the function of an application: s in s(2 + h) is no variable to bind.
bool IsAppliedName(ObjHandle obj) {
  const ObjHandle parent = ParentOf(obj);
  return parent && TypeOf(parent) == ';' && ChildAt(parent, 0) == obj;
}

// The variable a template binds: where evaluating the part stops at an unbound name, that name;
// else the first undeclared name of the part, else its first declared variable (never the name
// of a function it applies); else a new '?'.
ObjHandle GuessVariable(ObjHandle part) {
  // The evaluation runs on a copy, so the part itself is not touched. The name it stops at is
  // duplicated before the copy is freed on return.
  OwnedObj trial(DupObj(part));
  if (ObjHandle stopped = CalcTrapped(trial.get())) return DupObj(stopped);
  ObjHandle undeclared = kNoObj, declared = kNoObj;
  WalkTree(
      part,
      [&undeclared, &declared](ObjHandle obj) {
        if (IsAppliedName(obj)) return;
        if (!undeclared && TypeOf(obj) == '\'') undeclared = obj;
        if (!declared && TypeOf(obj) == 'v' && DeclKind(Slot(obj, 0).handle) == kKindVariable)
          declared = obj;
      },
      [](ObjHandle) {});
  if (undeclared) return DupObj(undeclared);
  return declared ? DupObj(declared) : NewQuestion();
}

ObjHandle Slot() { return NewQuestion(); }
ObjHandle Differential() { return NameForBuiltin(kBuiltinDifferential); }

// Makes only the operator, taking over the variable; BuildTemplate multiplies it from the left
// with the part.
ObjHandle Derivative(ObjHandle variable, int32_t kind) {
  ObjHandle op = NewTemplateNode('p', 1, kind);
  SetChild(op, 0, variable);
  return op;
}

// The number of children sets the form: one for the integrand alone, three when two slots follow
// it. The node takes the children over in the order given.
ObjHandle Integral(std::initializer_list<ObjHandle> children) {
  ObjHandle node = NewTemplateNode('j', static_cast<int>(children.size()), 0);
  int i = 0;
  for (ObjHandle child : children) SetChild(node, i++, child);
  return node;
}

// The template of code around x (taken over); `select` receives the new slot to select when
// the template names one. Null for a code that is no template.
ObjHandle BuildTemplate(int code, ObjHandle x, ObjHandle& select) {
  // Owned from the start, so that a return without a template, or a case that does not use the
  // part, frees it.
  OwnedObj part(x);
  OwnedObj variable(NeedsVariable(code) ? GuessVariable(x) : kNoObj);
  // A new copy for each use, because a node can sit under only one parent and some templates name
  // the variable twice.
  auto v = [&variable]() { return DupObj(variable.get()); };
  if (CodeClass(code) == kClassNamePalette) {  // a declared function applied to the part
    // The code is looked up among the names of the current notebook; one that names no function
    // gives no template.
    const DeclaredNameKey key = GetNameFromKeyNum(CurrentRoot(), code);
    if (!key.name || !key.isFunction) return kNoObj;
    OwnedObj name(DupObj(key.name));
    ObjHandle argument = NewUnary('(', part.release());
    return NewCall(name.release(), argument);
  }
  switch (code) {
    case 0x4004:
      return NewAbs(part.release());
    case 0x4202:
      return NewPower(part.release(), Slot());
    case 0x4203:
      return NewSubscript(part.release(), Slot());
    case 0x4301:
      return NewQuotient(part.release(), Slot());
    case 0x4303:
      return NewRoot(part.release(), Slot());
    case 0x4304:
      return NewSqrt(part.release());
    case 0x4600:
      return Integral({NewProduct3(part.release(), Differential(), v()), Slot(), Slot()});
    case 0x4608: {
      OwnedObj node(NewTemplateNode(')', 3, 0));
      // For x the two bounds read x = -1 and x = 1. The part goes in last, so it stays owned while
      // they are built.
      SetChild(node.get(), 1, NewEquation(v(), NewInt(-1)));
      SetChild(node.get(), 2, NewEquation(v(), NewOne()));
      SetChild(node.get(), 0, part.release());
      return node.release();
    }
    case 0x4800:
      return Integral({NewProduct3(part.release(), Differential(), v())});
    case 0x4801:
      return NewConditional2(part.release(), NewBinary('<', v(), NewZero()), Slot(),
                             NewBinary(']', v(), NewZero()));
    case 0x4802:
      return NewBinary(']', part.release(), Slot());
    case 0x4803:
      return NewBinary('\\', part.release(), Slot());
    case 0x4804:
      return NewBinary('[', part.release(), Slot());
    case 0x4805:
      return NewBinary('c', part.release(), Slot());
    case 0x4806:
      return NewBinary('d', part.release(), Slot());
    case 0x4808:
      return NewUnary('a', part.release());
    case 0x4809:
      return NewProduct(Derivative(v(), kDerivPartial), part.release());
    case 0x480A: {
      ObjHandle node = NewTemplateNode('s', 3, 0);
      SetChild(node, 0, part.release());
      return node;
    }
    case 0x480B: {
      ObjHandle node = NewTemplateNode('x', 4, 0);
      SetChild(node, 0, part.release());
      return node;
    }
    case 0x480C:
      return NewNegation(part.release());
    case 0x480D: {
      // The slot lies inside the negation, so it is named here; by default WrapInTemplate would
      // select the negation around it.
      select = Slot();
      return NewSum(part.release(), NewNegation(select));
    }
    case 0x480E:
    case 0x4811:
    case 0x4812: {
      char side = code == 0x4811 ? '+' : code == 0x4812 ? '-' : 0;
      // A variable that was found tends to 0, while an unknown one leaves the point open as well.
      // This is read before the variable is released into the limit.
      ObjHandle point = TypeOf(variable.get()) == '?' ? Slot() : NewZero();
      return NewLimit(variable.release(), point, part.release(), side);
    }
    case 0x4810:
      return NewRange(part.release(), Slot());
    case 0x4813: {
      // The part is not used and is freed on return. Naming the slot keeps WrapInTemplate from
      // selecting the handle of a freed '?'.
      select = Slot();
      return NewProduct(Differential(), select);
    }
    case 0x4814:
      return NewProduct(Derivative(v(), kDerivD), part.release());
    case 0x4815:
      return Integral({part.release()});
    case 0x4816:
      return Integral({part.release(), Slot(), Slot()});
    default:
      return kNoObj;
  }
}

}  // namespace

bool WrapInTemplate(const SelEntry& entry) {
  SelEntry target = entry;
  // With nothing extracted, a leaf is wrapped as a whole, and the range is widened so that the
  // insertion replaces all of it. Any other object gets a template around a new '?'.
  ObjHandle part = ExtractSelPart(entry, false);
  if (!part) {
    if (IsLeaf(entry.obj)) {
      part = DupObj(entry.obj);
      target.range = kRangeWhole;
    } else {
      part = NewQuestion();
    }
  }
  // Read now, because BuildTemplate takes the part over and may free it.
  const bool partIsSlot = TypeOf(part) == '?';
  ObjHandle partHandle = part;
  ObjHandle select = kNoObj;
  ObjHandle built = BuildTemplate(Router().currentKeyCode, part, select);
  if (!built) return false;
  OwnedObj node(built);
  // A part that was itself an open slot is selected again to be filled first. Otherwise the second
  // child is taken, such as the open denominator after wrapping x in a quotient, or the only
  // child.
  if (!select) {
    if (partIsSlot)
      select = partHandle;
    else
      select = ChildCount(built) >= 2 ? ChildAt(built, 1) : ChildAt(built, 0);
  }
  InsertAtSel(node.release(), target, select, kRangeWhole);
  return true;
}

void InsertMatrixTemplate(const SelEntry& entry) {
  const int code = Router().currentKeyCode;
  // The two low hex digits give the size: a code ending in 23 makes 2 rows of 3 columns. A zero
  // digit is refused before anything changes.
  const int rows = (code >> 4) & 0xF, columns = code & 0xF;
  if (rows < 1 || columns < 1) {
    EditBeep();
    return Reselect(entry);
  }
  ObjHandle obj = entry.obj;
  EditableParent(obj);
  OwnedObj matrix(NewMatrixObj(rows, columns));
  for (int i = 0; i < rows * columns; ++i) SetChild(matrix.get(), i, NewQuestion());
  const bool wasSlot = TypeOf(obj) == '?';
  BeginEdit(obj);
  ObjHandle built = matrix.get();
  // The matrix takes the place of the old object first, which frees that object from its parent to
  // become cell 0. Around x, a 2 by 2 matrix holds x and three '?'.
  ObjHandle old = SwapInParent(obj, matrix.release());
  SetChild(built, 0, old);
  AfterEdit(built);
  SelectWith(wasSlot ? old : ChildAt(built, ChildCount(built) > 1 ? 1 : 0), kRangeWhole);
}

bool AddMatrixRowOrColumn(const SelEntry& entry) {
  ObjHandle matrix = entry.obj;
  // Only the matrix itself or a direct cell is accepted; an object deeper inside a cell returns
  // false.
  if (TypeOf(matrix) != 'm') matrix = ParentOf(matrix);
  if (!matrix || TypeOf(matrix) != 'm') return false;
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  BeginEdit(matrix);
  if (Router().currentKeyCode == kCmdNewMatrixColumn) {
    AppendMatrixColumn(matrix);
    AfterEdit(matrix);
    // Sizes are those before the append. A 2 by 3 matrix is now 4 wide, so the new cell of the
    // last row is 1 * 4 + 3 = 7.
    SelectWith(ChildAt(matrix, (rows - 1) * (columns + 1) + columns), kRangeWhole);
  } else {
    AppendMatrixRow(matrix);
    AfterEdit(matrix);
    // The first cell of the new row: index 2 * 3 = 6 for a matrix that was 2 by 3.
    SelectWith(ChildAt(matrix, rows * columns), kRangeWhole);
  }
  return true;
}

// Expects the entry to be a matrix with a range of cells. An operator is typed into each cell on
// its own, while a letter or digit replaces the contents of the whole block in one edit.
bool MatrixBlockKey(const SelEntry& entry) {
  const int code = Router().currentKeyCode;
  ObjHandle matrix = entry.obj;
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  CellRange cells = RangeToCells(matrix, entry.range);
  std::vector<ObjHandle> block;
  for (int r = cells.firstRow; r < cells.endRow; ++r)
    for (int c = cells.firstCol; c < cells.endCol; ++c)
      block.push_back(ChildAt(matrix, r * columns + c));
  if (block.empty()) return false;
  const int cls = TypedCharClass(code);
  if (cls == kCharOperator) {
    // The handles were gathered beforehand, and typing into one cell may free others, so each is
    // tested before use.
    for (ObjHandle cell : block)
      if (IsLiveHandle(cell)) TypeOperator({cell, kRangeWhole});
    return true;
  }
  if (cls != kCharLetter && cls != kCharDigit) return false;
  const char text[2] = {static_cast<char>(code), '\0'};
  BeginEdit(matrix);
  InsertMatrixAt(matrix, cells, cls == kCharLetter ? NewName(text) : NewNumberText(text));
  AfterEdit(matrix);
  // Each cell gets a caret after its single character, so that the next key goes on from there.
  for (int r = cells.firstRow; r < cells.endRow; ++r)
    for (int c = cells.firstCol; c < cells.endCol; ++c)
      SelectWith(ChildAt(matrix, r * columns + c), RunRange(1, 1));
  return true;
}

void WildcardKey(const SelEntry& entry) {
  // The low byte of the code is the character the wildcard is made with.
  ObjHandle wildcard = NewWildcard(static_cast<char>(Router().currentKeyCode & 0xFF));
  InsertAtSel(wildcard, entry, wildcard, kRangeWhole);
}

void SeedEntropy() {
  // One call per slot goes round the pool once, so the slot index ends where it began.
  for (int i = 0; i < kPoolSize; ++i) MixEntropy(static_cast<int>(CurrentHost().Ticks() & 0xFF));
}

void MixEntropy(int byte) {
  EntropyPool& pool = Pool();
  double& value = pool.values[static_cast<size_t>(pool.slot)];
  // The byte is first brought into 0 .. 255, so -1 counts as 255 and 300 as 44. A value of 0.25
  // stirred with 204 becomes 0.25 + 0.8 = 1.05 and wraps to 0.05.
  value += static_cast<double>(((byte % 256) + 256) % 256) / 255.0;
  if (value > 1.0) value -= 1.0;
  pool.slot = (pool.slot + 1) % kPoolSize;
}

double EntropySlotValue(int slot) {
  // The mask wraps any index into the pool, 17 to 1 and -1 to 15; it needs kPoolSize to be a power
  // of two.
  return Pool().values[static_cast<size_t>(slot & (kPoolSize - 1))];
}

void RandomNumberKey(const SelEntry& entry) {
  EntropyPool& pool = Pool();
  double& value = pool.values[static_cast<size_t>(pool.slot)];
  const double x = value;
  // The number inserted is the old value; the slot keeps the fraction of exp(x + 9.1) for next
  // time, so 0 is followed by about 0.29. The slot index stays, yet several selected entries still
  // draw successive values.
  double next = std::exp(x + 9.1);
  value = next - std::floor(next);
  ObjHandle number = NewReal(x);
  InsertAtSel(number, entry, number, kRangeWhole);
}

}  // namespace zv
