/*
 * Evaluates a table as a function of one argument. TableLookup calculates the argument onto the
 * value stack, pops it as a real and pushes the value InterpolateTable finds between the two
 * samples around it. Real and imaginary parts are interpolated separately but with the same
 * formula, chosen by which outer neighbours are usable.
 */
#include "numeric/table_lookup.h"

#include <cmath>

#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/table_record.h"
#include "numeric/calc.h"
#include "numeric/call_errors.h"
#include "numeric/contingencies.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kEndTolerance = 1e-10;

// Point k's part (0 real, 1 imaginary) is usable as an outer neighbour: inside the table and
// finite in every part.
bool TableNeighbourValid(const double* cells, int32_t n, int width, int64_t k) {
  if (k < 0 || k >= n) return false;
  for (int p = 0; p < width; ++p)
    if (!std::isfinite(cells[k * width + p])) return false;
  return true;
}

// With f = 0 each formula gives y0 and with f = 1 it gives y1, so neighbouring intervals join.
// Samples 1, 0, 1, 4 of a square at f = 0.5 give 0.25 by the cubic and by either parabola, while
// the line gives 0.5.
double Interpolate(double before, double y0, double y1, double after, bool hasBefore,
                   bool hasAfter, double f) {
  if (hasBefore && hasAfter)
    return 0.5 * (f * f * (f - 1) * after - f * (3 * f * f - 4 * f - 1) * y1 +
                  (3 * f * f - 2 * f - 2) * (f - 1) * y0 - f * (f - 1) * (f - 1) * before);
  if (hasBefore) return y0 + f * (y1 - before + (before + y1 - 2 * y0) * f) / 2;
  if (hasAfter) return y0 + f * (4 * y1 - after - 3 * y0 + (y0 + after - 2 * y1) * f) / 2;
  return (1 - f) * y0 + f * y1;
}

}  // namespace

TableValue InterpolateTable(const double* cells, int32_t n, int width, double start,
                            double increment, double x) {
  constexpr TableValue kUndefined{NotANumber, NotANumber};
  double t = (x - start) / increment;
  // Also refuses NaN and infinite positions before they become integers.
  if (!(t >= 0) || !(t < static_cast<double>(n) + kEndTolerance)) return kUndefined;
  int64_t i = static_cast<int64_t>(std::floor(t));
  double f = t - static_cast<double>(i);
  if (i >= n - 1) {
    // At the last point (or a hair past it): the end of the last interval.
    if (i > n - 1 || f > kEndTolerance) return kUndefined;
    if (n == 1) return {cells[0], width == 2 ? cells[1] : 0};
    // The last point has no interval after it, so it becomes f = 1 of the one before: with n = 5,
    // t = 4 turns into i = 3, f = 1.
    i = n - 2;
    f += 1;
  }
  bool hasBefore = TableNeighbourValid(cells, n, width, i - 1);
  bool hasAfter = TableNeighbourValid(cells, n, width, i + 2);
  TableValue value{0, 0};
  for (int p = 0; p < width; ++p) {
    // The 0.0 for a point outside the table never enters the result, since the matching neighbour
    // flag is then false.
    auto y = [&](int64_t k) { return k >= 0 && k < n ? cells[k * width + p] : 0.0; };
    double v = Interpolate(y(i - 1), y(i), y(i + 1), y(i + 2), hasBefore, hasAfter, f);
    (p == 0 ? value.re : value.im) = v;
  }
  return value;
}

void TableLookup(ObjHandle argument, ObjHandle table) {
  if (!argument) {
    ObjHandle header = ChildAt(table, 0);
    if (!header || TypeOf(header) != ';') FailWithObj(kErrTabulateNeedsArgument, table);
    argument = ChildAt(header, 1);
  }
  {
    DefinitionScope scope(table);
    Calc(argument);
  }
  // Must come before PopReal, which would turn a vector into the undefined value instead of
  // reporting it.
  if (!IsStackTopScalar()) FailWithObj(kErrWrongArgumentCount, ParentOf(argument));
  double x = PopReal();
  AddContingency(table);
  const TableData& data = TableOf(table);
  int width = CellWidth(table);
  TableValue value = InterpolateTable(TableCells(table), data.count, width, data.start, data.increment, x);
  if (width == 2) PushComplex(value.re, value.im);
  else PushReal(value.re);
}

}  // namespace zv
