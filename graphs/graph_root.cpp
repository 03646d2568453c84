/*
 * Finds numerically either a zero of a plotted curve or a common zero of two contour plots, and
 * records the result as a new case theory placed after the graph. The command picks the graph,
 * sets up its coordinates, scans its plots and then runs a curve search or a two-variable Newton
 * iteration. The coordinates must be set before the scan, which judges visibility by them.
 * Expressions are evaluated by putting a number into a range's variable and calculating, so a
 * range iterator has to stay set up as long as its function is being called.
 */
#include "graphs/graph_root.h"

#include <cmath>

#include "algebra/equiv.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "graphs/graph_coords.h"
#include "graphs/theory_scope.h"
#include "numeric/calc.h"
#include "numeric/range_iter.h"

namespace zv {
namespace {

// Smallest width of a search interval, relative to the size of its ends.
constexpr double kTooSmall = 1e-13;
constexpr double kCloseEnough = 1e-14;
constexpr int kMaxSteps = 100;
constexpr int kWindows = 32;
constexpr int kMaxNewtonSteps = 90;
// Start and stride of the window centres as fractions of the range, wrapped at its end: 0.376,
// 0.083, 0.790, 0.497 and so on, which scatters the windows instead of sweeping them.
constexpr double kWindowStart = 0.3758349302;
constexpr double kWindowStride = 0.707106781185;

// f = left - right of an equation, or the expression itself, with the range's variable bound.
class RootFunction {
 public:
  RootFunction(ObjHandle expression, RangeIter& iter) : iter_(iter) {
    if (TypeOf(expression) == '=') {
      left_ = ChildAt(expression, 0);
      right_ = ChildAt(expression, 1);
    } else {
      left_ = expression;
    }
  }
  // Each call overwrites the variable's value in the shared iterator, so two functions on one
  // iterator must not rely on an earlier Put.
  double operator()(double x) const {
    iter_.Put(x);
    const double v = CalcReal(left_);
    return right_ ? v - CalcReal(right_) : v;
  }

 private:
  RangeIter& iter_;
  ObjHandle left_, right_;
};

// The plots the root is looked for in, found by ScanRootPlots.
struct RootPlots {
  ObjHandle first, second;        // the curve, or the two contours
  ObjHandle firstTheory, secondTheory;
  bool contour = false;
};

// Holds for an iterator set up with a step count of 1, where the single step spans the whole
// range.
double RangeEnd(const RangeIter& iter) { return iter.Start() + iter.Step(); }

// Scans the container's plots for a curve whose function changes sign over its range (or at least
// stays near the visible y range), or for two contour plots.
bool ScanRootPlots(ObjHandle container, RootPlots& found) {
  const GraphCoords& c = CurrentGraphCoords();
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    const ObjType type = TypeOf(prop);
    if (type == 'L') {
      // A curve met after a contour ends the scan with no second contour, which the command
      // reports as an error.
      if (found.contour) return true;
      ObjHandle point = ChildAt(prop, 1);
      // For a point of type 'm' the last coordinate is the function; otherwise the whole child is.
      ObjHandle function = TypeOf(point) == 'm' ? ChildAt(point, ChildCount(point) - 1) : point;
      CurrentTheoryScope theory(container);
      RangeIter iter;
      iter.InitFromSpec(ChildAt(prop, 2), 1, kStepByCount);
      const RootFunction f(function, iter);
      const double fa = f(iter.Start()), fb = f(RangeEnd(iter));
      iter.Clear();
      const double span = c.high[1] - c.low[1];
      // With a visible y range of 0 to 2, end values between -20 and 22 pass. A NaN fails both
      // comparisons.
      auto visible = [&](double v) { return v > c.low[1] - 10 * span && v < c.high[1] + 10 * span; };
      if (visible(fa) && visible(fb)) {
        found.first = prop;
        found.firstTheory = container;
        // Opposite signs at the ends settle the choice. Without them the curve is only a
        // candidate, which a later visible curve or a contour replaces.
        if (fa * fb < 0) return true;
      }
    } else if (type == 'O') {
      if (found.contour) {
        found.second = prop;
        found.secondTheory = container;
        return true;
      }
      found.contour = true;
      found.first = prop;
      found.firstTheory = container;
    } else if (type == 'T') {
      // The scan also stops after a nested theory once a candidate is held, whether it was found
      // inside or before it.
      if (ScanRootPlots(prop, found) || found.first) return true;
    }
  }
  return false;
}

// A case theory of `variable = value` and `function = functionValue` (or a second variable)
// after the graph, at its outline level.
void InsertRootTheory(ObjHandle graph, ObjHandle first, double firstValue, ObjHandle second, double secondValue) {
  SetCurrentTheory(kNoObj);
  OwnedObj theory(NewCaseTheory());
  Hdr(theory.get()).outlineLevel = Hdr(graph).outlineLevel;
  for (const auto& [name, value] : {std::pair{first, firstValue}, std::pair{second, secondValue}}) {
    OwnedObj left(DupObj(name)), right(NewReal(value));
    OwnedObj equation = BuiltFrom(NewEquation, left, right);
    OwnedObj assumption(NewAssumption(equation.release()));
    InsertChild(theory.get(), ChildCount(theory.get()), assumption.release());
  }
  ObjHandle container = ParentOf(graph);
  // The handle is kept because release() gives the theory up to the container, and the later steps
  // still need it.
  ObjHandle inserted = theory.get();
  InsertChild(container, IndexInParent(graph) + 1, theory.release());
  UndoSavePropIns(inserted);
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(inserted);
  MarkNotebookChanged();
  Select_Nowin(inserted, kRangeWhole);
  View().ShowSelection();
}

// Tries the whole range from three first guesses, then up to 32 smaller windows; the first search
// that succeeds wins.
void FindCurveRoot(ObjHandle graph, const RootPlots& found) {
  CurrentTheoryScope theory(found.firstTheory);
  ObjHandle point = ChildAt(found.first, 1);
  ObjHandle function = TypeOf(point) == 'm' ? ChildAt(point, ChildCount(point) - 1) : point;
  RangeIter iter;
  iter.InitFromSpec(ChildAt(found.first, 2), 1, kStepByCount);
  const double a = iter.Start(), b = RangeEnd(iter);
  const RootFunction f(function, iter);
  double root = 0, value = 0;
  // The guesses lie at 0.5, 0.4 and 0.6 of the range: 5, 4 and 6 on [0, 10].
  bool solved = SecantRootSearch(a, (a + b) / 2, b, f, root, value) ||
                SecantRootSearch(a, (3 * a + 2 * b) * 0.2, b, f, root, value) ||
                SecantRootSearch(a, (2 * a + 3 * b) * 0.2, b, f, root, value);
  const double h = b - a, m = h * kWindowStride;
  double s = h * kWindowStart;
  for (int i = 0; !solved; ++i) {
    if (i == kWindows) Fail(kErrRootNotFound);
    // Half-widths shrink from about 0.177 to 0.020 of the range and are cut so that the window
    // stays inside it. On [0, 10] the first window is about [1.99, 5.53]; the second, centred at
    // 0.83, is cut from 1.41 to 0.83 and becomes [0, 1.66].
    double w = m / (i + 4);
    if (w > s) w = s;
    if (w > h - s) w = h - s;
    const double c = a + s;
    solved = SecantRootSearch(c - w, c, c + w, f, root, value);
    s = std::fmod(s + m, h);
  }
  // The variable is copied before the iterator is cleared, and the copy names the root in the
  // theory.
  OwnedObj variable(DupObj(iter.Variable()));
  iter.Clear();
  InsertRootTheory(graph, variable.get(), root, function, value);
}

// Newton's method in two variables with slopes from forward differences, started at the middle of
// the ranges.
void FindContourRoot(ObjHandle graph, const RootPlots& found) {
  CurrentTheoryScope theory(found.firstTheory);
  RangeIter xIter, yIter;
  xIter.InitFromSpec(ChildAt(found.first, 2), 1, kStepByCount);
  yIter.InitFromSpec(ChildAt(found.first, 3), 1, kStepByCount);
  const double x0 = xIter.Start(), x1 = RangeEnd(xIter), y0 = yIter.Start(), y1 = RangeEnd(yIter);
  // Both expressions are evaluated through the first plot's iterators, which relies on the caller
  // having checked that the two plots have equal ranges.
  ObjHandle fExpr = ChildAt(found.first, 4), gExpr = ChildAt(found.second, 4);
  auto at = [&](ObjHandle e, double x, double y) {
    xIter.Put(x);
    yIter.Put(y);
    return CalcReal(e);
  };
  double x = (x0 + x1) / 2, y = (y0 + y1) / 2, dx = (x1 - x0) / 10, dy = (y1 - y0) / 10;
  for (int step = 0;; ++step) {
    PollInterrupt();
    const double f = at(fExpr, x, y), g = at(gExpr, x, y);
    const double fx = (at(fExpr, x + dx, y) - f) / dx, fy = (at(fExpr, x, y + dy) - f) / dy;
    const double gx = (at(gExpr, x + dx, y) - g) / dx, gy = (at(gExpr, x, y + dy) - g) / dy;
    const double det = fx * gy - fy * gx;
    // Solves the linearised pair by determinants. For f = x + y - 3 and g = x - y - 1 at (0, 0),
    // det is -2 and the step lands on (2, 1).
    const double nx = x + (g * fy - f * gy) / det, ny = y + (f * gx - g * fx) / det;
    if (std::fabs((x - nx) / x) < kCloseEnough || std::fabs((y - ny) / y) < kCloseEnough) break;
    // The difference step follows the last move, so the slopes become more local as the point
    // settles.
    dx = (nx - x) / 10;
    dy = (ny - y) / 10;
    x = nx;
    y = ny;
    const bool inside = std::fmin(y0, y1) <= y && y <= std::fmax(y0, y1) && std::fmin(x0, x1) <= x &&
                        x <= std::fmax(x0, x1);
    // A zero determinant makes the new point infinite or NaN, which ends here as not found. The
    // fmin and fmax above allow ranges that run downwards.
    if (!inside || step > kMaxNewtonSteps || !std::isfinite(x) || !std::isfinite(y)) Fail(kErrRootNotFound);
  }
  OwnedObj xName(DupObj(xIter.Variable())), yName(DupObj(yIter.Variable()));
  xIter.Clear();
  yIter.Clear();
  InsertRootTheory(graph, xName.get(), x, yName.get(), y);
}

ObjHandle EnclosingGraph(ObjHandle obj) {
  for (ObjHandle o = obj; o; o = ParentOf(o))
    if (IsGraph(o)) return o;
  return kNoObj;
}

// The next graph after the object's proposition in its container, going round from the first.
ObjHandle NextGraph(ObjHandle obj) {
  ObjHandle prop = OwningProp(obj);
  ObjHandle container = prop ? ParentOf(prop) : kNoObj;
  if (!container) return kNoObj;
  const int from = IndexInParent(prop), n = ChildCount(container), first = FirstProp(container);
  for (int k = 1; k < n - first; ++k) {
    // With first 1, n 5 and the object at 3, this visits 4, 1 and 2, never the object's own
    // proposition.
    ObjHandle next = ChildAt(container, first + (from - first + k) % (n - first));
    if (next && IsGraph(next)) return next;
  }
  return kNoObj;
}

// Depth first in document order, so a graph inside an earlier container comes before a later one
// at this level.
ObjHandle FindFirstGraph(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (IsGraph(prop)) return prop;
    if (IsContainer(prop))
      if (ObjHandle inner = FindFirstGraph(prop)) return inner;
  }
  return kNoObj;
}

}  // namespace

ObjHandle FindCurrentGraph() {
  if (gCurDoc == nullptr) return kNoObj;
  const SelEntry* entries = gCurDoc->selection.entries;
  // The whole selection is checked for enclosing graphs before a following graph is considered for
  // any entry.
  for (int i = 0; entries[i].obj; ++i)
    if (ObjHandle graph = EnclosingGraph(entries[i].obj)) return graph;
  for (int i = 0; entries[i].obj; ++i)
    if (ObjHandle graph = NextGraph(entries[i].obj)) return graph;
  return FindFirstGraph(gCurDoc->root);
}

bool SecantRootSearch(double a, double x, double b, const std::function<double(double)>& f, double& root,
                      double& value) {
  if (std::fabs(b - a) / (std::fabs(a) + std::fabs(b)) < kTooSmall) return false;
  const double fa = f(a), fb = f(b);
  // l and r are the bracket's ends, u and t the values there; each pair must be updated together.
  double l = a, u = fa, r = b, t = fb;
  for (int i = 0; i < kMaxSteps; ++i) {
    const double w = f(x);
    if (w == 0) {
      // Collapsing the bracket onto an exact zero makes the choice of end below return x with
      // value 0.
      l = r = x;
      u = t = 0;
      break;
    }
    if (std::fabs((x - l) / x) < kCloseEnough || std::fabs((r - x) / x) < kCloseEnough) break;
    // Comparing the two tests for equality accepts intervals and values running either way: with
    // fa = 3 and fb = -1, w = 2 passes and w = 4 is rejected.
    if ((x <= b) != (x > a) || (w <= fb) != (w > fa)) return false;
    if ((w < 0) == (u < 0)) {
      l = x;
      u = w;
    } else {
      r = x;
      t = w;
    }
    PollInterrupt();
    // The line through l = 0, u = -1 and r = 4, t = 3 crosses zero at 1. The fourth step instead
    // moves x off the end it has just become: x = l = 2 with r = 10 gives 2.4.
    x = i % 4 == 3 ? (18 * x + l + r) / 20 : (l * t - r * u) / (t - u);
  }
  // Running out of steps also arrives here and counts as success, with the better end as the
  // answer.
  const bool right = std::fabs(t) < std::fabs(u);
  root = right ? r : l;
  value = right ? t : u;
  return true;
}

void FindGraphRoot() {
  ObjHandle graph = FindCurrentGraph();
  if (!graph || TypeOf(graph) != 'G') Fail(kErrNoSimpleRoot);
  ReEncodeIfDirty();
  SetupGraphTransform(graph, 0, 0);
  RootPlots found;
  // The result is not needed, since `found` alone decides between curve, contours and error.
  ScanRootPlots(graph, found);
  if (!found.contour) {
    if (!found.first || TypeOf(found.first) != 'L') Fail(kErrNoSimpleRoot);
    return FindCurveRoot(graph, found);
  }
  if (!found.second) Fail(kErrNoSimpleRoot);
  if (!ExprEqual(ChildAt(found.first, 2), ChildAt(found.second, 2)) ||
      !ExprEqual(ChildAt(found.first, 3), ChildAt(found.second, 3)))
    Fail(kErrNoDoubleRoot);
  FindContourRoot(graph, found);
}

}  // namespace zv
