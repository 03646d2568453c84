// The numeric values of the built-ins: constants and graph bounds, and the real and complex
// value of each function of one argument. A function whose real value is undefined at an argument
// (log of a negative number, arcsin of 2) is retried in complex arithmetic.
#pragma once

#include "numeric/complex.h"

namespace zv {

constexpr int kErrBuiltinMisused = 661;

// The graph an expression lies in, as the graph bounds see it: a 2D graph has an x and a y
// range, a 3D graph an x, a y and a z range. The evaluator implements it over the graph record.
class GraphRanges {
 public:
  enum Axis { kX = 0, kY = 1, kZ = 2 };
  enum End { kLower = 0, kUpper = 1 };
  virtual ~GraphRanges() = default;
  virtual bool Is3D() const = 0;
  // Evaluates one end of one range onto the value stack.
  virtual void PushRangeEnd(Axis axis, End end) = 0;
};

// Pushes one end of a range of `graph`, or the undefined value without a graph.
void GraphBoundValue(GraphRanges* graph, GraphRanges::Axis axis, GraphRanges::End end);
// Pushes the value of a constant (π, e, ∞, i, °) or of a graph bound of `enclosingGraph` (null
// when the expression lies in no graph). 661 for any other id.
void BuiltinConstantValue(int id, GraphRanges* enclosingGraph);
// The real value of a function of one argument; undefined where it has none. 661 for an id that
// is no such function.
double RealBuiltin(int id, double x);
Complex ComplexBuiltin(int id, Complex z);
// Applies a function of one argument to the value on top: a complex value in complex arithmetic,
// a real one in real arithmetic with the complex retry when that gives the undefined value.
void BuiltinOfStackTop(int id);

}  // namespace zv
