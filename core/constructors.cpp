/*
 * Builds expression nodes: a record is allocated with its child count, then filled child by child
 * in order. The named constructors mostly reduce to NewUnary, NewBinary or NewNode with a
 * one-character type, and some compose others, as a difference is a sum with a negation. Matrices
 * and limits keep one extra word after their last child, which the child count leaves out.
 * Separately, BindingStrength reads whichever of two constant tables SelectBindingTable chose
 * last.
 */
#include "core/constructors.h"

#include <array>
#include <initializer_list>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"

namespace zv {
namespace {

// Each dimension gets 16 bits of the dimension word.
constexpr int kMaxDimension = 0xFFFF;

// A node of `type` holding the given children in order.
ObjHandle NewNode(ObjType type, std::initializer_list<ObjHandle> children) {
  ObjHandle node = NewNary(type, static_cast<int>(children.size()));
  int i = 0;
  for (ObjHandle child : children) SetChild(node, i++, child);
  return node;
}

// Cells come row by row and should number rows * columns: in a 2 x 2 matrix the third cell lands
// in slot 2, which is row 1, column 0.
ObjHandle NewFilledMatrix(int rows, int columns, std::initializer_list<ObjHandle> cells) {
  ObjHandle matrix = NewMatrixObj(rows, columns);
  int i = 0;
  for (ObjHandle cell : cells) SetChild(matrix, i++, cell);
  return matrix;
}

using StrengthTable = std::array<uint8_t, kObjTypeCount>;

// Types named in no set call keep 255. The parameter places 'c' and 'd': 54 puts them between '-'
// (52) and '*' (55), 72 between ';' (68) and '^' (80).
constexpr StrengthTable BuildStrengths(uint8_t crossAndDot) {
  StrengthTable table{};
  table.fill(255);
  auto set = [&table](const char* types, uint8_t strength) {
    for (; *types; ++types) table[ObjTypeIndex(*types)] = strength;
  };
  set("(", 10);
  set("f", 20);
  set("<=>[\\]", 30);
  set("):jlx{", 35);
  set("m", 40);
  set("+", 50);
  set("-", 52);
  set("cd", crossAndDot);
  set("*", 55);
  set("s", 60);
  set("/", 65);
  set(";", 68);
  set("!^ap", 80);
  set("_", 90);
  set("$%'?`inrv|", 100);
  return table;
}

constexpr StrengthTable kStrengths = BuildStrengths(54);
constexpr StrengthTable kOldStrengths = BuildStrengths(72);
const StrengthTable* gStrengths = &kStrengths;

}  // namespace

ObjHandle NewUnary(ObjType type, ObjHandle child) { return NewNode(type, {child}); }
ObjHandle NewBinary(ObjType type, ObjHandle left, ObjHandle right) {
  return NewNode(type, {left, right});
}

ObjHandle NewMatrixObj(int rows, int columns) {
  // A matrix has at least one row and one column: layouts and hit-testing divide by both.
  if (rows < 1 || rows > kMaxDimension || columns < 1 || columns > kMaxDimension)
    AssertionFailure("NewMatrixObj");
  // Two dimensions of 65535 give 4294836225 cells, too many for an int, so the count is formed in
  // size_t and bounded before childCount narrows it.
  size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
  // The slots and the dimension word must fit one record.
  if ((count + 1) * sizeof(ObjSlot) >= kMaxObjBlockSize - kObjHeaderSize) Fail(kErrTooMuchMemory);
  ObjHandle matrix = NewObj('m', (count + 1) * sizeof(ObjSlot));
  Hdr(matrix).childCount = static_cast<int>(count);
  // The word sits just past the last child: 2 rows and 3 columns store 2 * 65536 + 3 = 131075 in
  // slot 6.
  Slot(matrix, static_cast<int>(count)).uint32 =
      (static_cast<uint32_t>(rows) << 16) | static_cast<uint32_t>(columns);
  return matrix;
}

void GetDimensions(ObjHandle matrix, int& rows, int& columns) {
  if (TypeOf(matrix) != 'm') AssertionFailure("GetDimensions");
  uint32_t word = Slot(matrix, ChildCount(matrix)).uint32;
  rows = static_cast<int>(word >> 16);
  columns = static_cast<int>(word & 0xFFFF);
}

ObjHandle NewLimit(ObjHandle variable, ObjHandle point, ObjHandle body, char side) {
  ObjHandle limit = NewObj('l', 4 * sizeof(ObjSlot));
  // Four slots but three children, so code that goes by ChildCount stops before the side word.
  Hdr(limit).childCount = 3;
  SetChild(limit, 0, variable);
  SetChild(limit, 1, point);
  SetChild(limit, 2, body);
  Slot(limit, 3).int32 = side;
  return limit;
}

char LimitSide(ObjHandle limit) {
  int word = ChildCount(limit);
  // A limit whose block ends with its children has no side word; the size check keeps the read
  // below inside the record.
  if (GetHandleSize(limit) < SlotsSize(static_cast<size_t>(word) + 1)) return 0;
  return static_cast<char>(Slot(limit, word).int32);
}

ObjHandle NewPower(ObjHandle base, ObjHandle exponent) { return NewBinary('^', base, exponent); }
ObjHandle NewSubscript(ObjHandle object, ObjHandle index) { return NewBinary('_', object, index); }
ObjHandle NewQuotient(ObjHandle numerator, ObjHandle denominator) {
  return NewBinary('/', numerator, denominator);
}
ObjHandle NewProduct(ObjHandle a, ObjHandle b) { return NewBinary('*', a, b); }
ObjHandle NewProduct3(ObjHandle a, ObjHandle b, ObjHandle c) { return NewNode('*', {a, b, c}); }
ObjHandle NewSum(ObjHandle a, ObjHandle b) { return NewBinary('+', a, b); }
ObjHandle NewSum3(ObjHandle a, ObjHandle b, ObjHandle c) { return NewNode('+', {a, b, c}); }
ObjHandle NewDifference(ObjHandle a, ObjHandle b) { return NewSum(a, NewNegation(b)); }
ObjHandle NewNegation(ObjHandle x) { return NewUnary('-', x); }
ObjHandle NewSqrt(ObjHandle x) { return NewUnary('%', x); }
ObjHandle NewRoot(ObjHandle radicand, ObjHandle index) { return NewBinary('$', radicand, index); }
ObjHandle NewCubeRoot(ObjHandle x) { return NewPower(x, NewQuotient(NewOne(), NewThree())); }
ObjHandle NewSquare(ObjHandle x) { return NewPower(x, NewTwo()); }
ObjHandle NewReciprocal(ObjHandle x) { return NewQuotient(NewOne(), x); }
ObjHandle NewAbs(ObjHandle x) { return NewUnary('|', x); }
ObjHandle NewRange(ObjHandle a, ObjHandle b) { return NewBinary(':', a, b); }
ObjHandle NewEquation(ObjHandle left, ObjHandle right) { return NewBinary('=', left, right); }
ObjHandle NewCall(ObjHandle function, ObjHandle argument) {
  return NewBinary(';', function, argument);
}

ObjHandle NewBuiltinCall(int id, ObjHandle argument) {
  ObjHandle name;
  // Until NewCall takes it over, argument belongs to this function, so a failure to get the name
  // must free it before the error goes on.
  try {
    name = NameForBuiltin(id);
  } catch (...) {
    DisposeIfDetached(argument);
    throw;
  }
  return NewCall(name, argument);
}

ObjHandle NewRow2(ObjHandle a, ObjHandle b) { return NewFilledMatrix(1, 2, {a, b}); }
ObjHandle NewRow3(ObjHandle a, ObjHandle b, ObjHandle c) {
  return NewFilledMatrix(1, 3, {a, b, c});
}

ObjHandle NewConditional2(ObjHandle value1, ObjHandle cond1, ObjHandle value2, ObjHandle cond2) {
  return NewUnary('{', NewFilledMatrix(2, 2, {value1, cond1, value2, cond2}));
}

ObjHandle NewConditional3(ObjHandle value1, ObjHandle cond1, ObjHandle value2, ObjHandle cond2,
                          ObjHandle value3, ObjHandle cond3) {
  return NewUnary('{', NewFilledMatrix(3, 2, {value1, cond1, value2, cond2, value3, cond3}));
}

int BindingStrength(ObjType type) {
  // Where char is signed, a type byte above 127 would turn negative without this cast.
  int c = static_cast<unsigned char>(type);
  return IsObjTypeChar(c) ? (*gStrengths)[ObjTypeIndex(c)] : 255;
}

// The choice is shared by every later BindingStrength call, so a caller that selects the old table
// must switch back when done.
void SelectBindingTable(bool old) { gStrengths = old ? &kOldStrengths : &kStrengths; }

}  // namespace zv
