// The built-in functions on a grid of real and complex arguments, against 30-digit references
// stored in tests/numeric/data/builtin_reference.tsv (written by tools/builtin_reference.py):
// reading the cases, evaluating one through Calc, and its error. Shared by the accuracy test
// and the benchmark; the engine must be started.
#pragma once

#include <string>
#include <vector>

#include "core/objects.h"
#include "numeric/complex.h"

namespace zv::test {

enum class GridKind {
  kValue,      // a finite reference
  kOverflow,   // a part beyond the largest double: that part must be an infinity of its sign
  kPole,       // an infinity or the undefined value
  kUndefined,  // the undefined value
};

struct GridCase {
  std::string group;  // the function
  std::string text;   // the expression in linear text
  GridKind kind;
  Complex expected;
  double scale;  // what the error is relative to: |reference|, or the envelope of a Bessel
};

// Every case of the data file, in its order; an unreadable file or line throws.
std::vector<GridCase> LoadBuiltinGrid();

// Declares the names the cases use (sin, arccoth, gamma, beta, J, Ai, ...) as their built-ins.
void DeclareGridFunctionNames();

// The value of a parsed expression through a whole calculation; the undefined value when it
// fails. *failure is the alert id it failed with, 0 when it succeeded.
Complex EvaluateGridExpr(ObjHandle expr, int* failure);
// The same for the case's text, parsed for the calculation and freed after it.
Complex EvaluateGridCase(const GridCase& c, int* failure);

// The error of `value` against the case: |value - reference| / scale for a value (0 when the
// difference is below the smallest normal double, where digits underflow), with the
// overflowing parts of an overflow required to be infinities of their sign (a gamma's overflow
// undefined); for a pole 0 when
// the value is infinite or undefined, for an undefined case 0 when the value is undefined.
// A value the case does not allow (a wrong infinity, a number where there is none, the
// undefined value where there is a number) gives +infinity.
double GridError(const GridCase& c, Complex value);

// The largest error a function's cases may have, relative to the reference (or to the envelope
// of an oscillating Bessel or Airy function).
double GridTolerance(const std::string& group);
// The cases where the undefined value stands for a number that exists, a known limitation of
// the function's method (listed with their ranges in the README's accuracy table).
bool IsKnownLimitation(const GridCase& c);

}  // namespace zv::test
