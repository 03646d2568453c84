// The Compute menu's graphing macros. Each names the selected relation in a conclusion (a grab
// step) and builds a graph that shows it.
#pragma once

namespace zv {

constexpr int kErrGraphSolutionsNeedsEquation = 846;
constexpr int kErrGraphInequalityNeedsRelation = 847;
constexpr int kErrGraphSystemNeedsTwoRelations = 849;

// Graph Solutions of Equation f(x)=g(x): a selected equation F = G in one variable x becomes the
// conclusions y_n = F and y_(n+1) = G, followed by a graph of both curves (y_n in red) that marks
// where they cross, on the curve and on the axis with a drop line between, and tags naming the
// curves. Anything else shows 846.
void GraphSolutionsMacro();

// Graph 1D Inequality: a selected inequality in one variable x becomes the conclusion
// GrabExp_n = inequality, followed (one level deeper, folded) by a graph over x = -7...7 whose
// markers sit on the axis at the samples of x where the inequality holds. Anything else shows
// 847.
void Graph1DInequalityMacro();

}  // namespace zv
