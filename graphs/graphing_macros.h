// The Compute menu's graphing macros. Each names the selected relation in a conclusion (a grab
// step) and builds a graph that shows it.
#pragma once

namespace zv {

constexpr int kErrGraphInequalityNeedsRelation = 847;

// Graph 1D Inequality: a selected inequality in one variable x becomes the conclusion
// GrabExp_n = inequality, followed (one level deeper, folded) by a graph over x = -7...7 whose
// markers sit on the axis at the samples of x where the inequality holds. Anything else shows
// 847.
void Graph1DInequalityMacro();

}  // namespace zv
