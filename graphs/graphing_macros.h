// The Compute menu's graphing macros. Each names what the selection says in conclusions (the grab
// steps: y_n and y_(n+1) for an equation's sides, GrabExp_n for a relation) and builds, below
// them, a graph whose plots refer to those names, so that an edit of the selection, recomputed
// into the conclusions, draws the graph anew.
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

// Graph 2D Inequality: a selected relation becomes the conclusion GrabExp_n = relation, followed
// (folded) by a graph over -7...7 both ways that hatches in red the region where it holds, over
// its two variables (one variable pairs with x or y). Anything else shows 847.
void Graph2DInequalityMacro();

// Graph System of 2D Inequalities: two selected relations over the same variables become
// GrabExp_n and GrabExp_(n+1), followed (folded) by a graph that hatches the region of the first
// in red and of the second in blue. Anything else shows 849.
void GraphInequalitySystemMacro();

}  // namespace zv
