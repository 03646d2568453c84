// An equation dropped onto a graph becomes the plot its form asks for: the rows of a matrix of
// numbers are scattered, a vector of expressions is drawn as arrows, a relation of arithmetic is
// drawn where it holds, a function whose values are vectors is drawn over the graph's own ranges,
// and a variable is drawn as a curve, contour or surface of what it is defined as.
#pragma once

#include "core/objects.h"

namespace zv {

// The Add action an equation dropped on the graph takes when its form asks for nothing
// particular: another scatter plot on a graph that holds one, else a surface in space or a curve
// in the plane.
int GraphKindForDrop(ObjHandle graph);

// The selected equation dropped onto the graph, as one undo step:
// - lhs = [matrix of numbers]: a scatter plot of its rows;
// - lhs = [2 entries] in the plane, [3 entries] in space: a vector field;
// - an arithmetic left side (x^2 + y^2 = 4): an implicit plot;
// - f(t) = [vector], or a matrix of wildcards = [vector]: drawn directly over the graph's ranges
//   (the arguments, or the wildcards, become the graph's variables): a curve for one argument, a
//   surface for two in space, a vector field for as many as the graph has axes;
// - a variable already defined in the same container is first renamed on the dropped row to a
//   new subscripted name (y becomes y_n, n from the notebook's name counter), then drawn as a
//   surface in space, a contour in the plane when the right side has two variables, else a curve.
// Plots that do not fit the graph's variables are refused with the Add actions' alerts.
void DropEquationIntoGraph(ObjHandle graph);

}  // namespace zv
