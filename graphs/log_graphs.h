// Logarithmic graphs: SemiLog (log y), SemiLog-X (log x) and Log-Log. A logarithmic coordinate of
// the graph is the decimal logarithm of its variable, so the graph's range on it is a range of
// decimal exponents: the curve's point takes log of the variable, the curve runs over
// 10^left...10^right, and the axis and grid lines of that coordinate count decades.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"

namespace zv {

// The curve (x, y) over x (over y when `over` is y) in a graph whose coordinates the kind bits
// kKindLogX and kKindLogY of `logs` make logarithmic: a logarithmic coordinate is log of its
// variable in the point, and a curve over it runs over 10^low...10^high. The default look.
ObjHandle NewCurveOver(ObjHandle x, ObjHandle y, ObjHandle over, GraphKind logs);

// A logarithmic graph of the kind (kKindSemiLog, kKindSemiLogX or kKindLogLog) after anchor: the
// curve (x, y) over x (over y when `over` is y), its axes and grid lines, fitted to the curve.
ObjHandle MakeLogCurveGraph(ObjHandle anchor, GraphKind kind, ObjHandle x, ObjHandle y,
                            ObjHandle over = kNoObj);

}  // namespace zv
