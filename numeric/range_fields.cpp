/*
 * Keeps start, end, increment and points of a dialog consistent by reading all four as text and
 * rewriting the one that follows from the rest. The update routines each take a fresh reading, so
 * the request's own fields hold all the state. That reading may already rewrite the points field,
 * before the update stores its result.
 */
#include "numeric/range_fields.h"

#include <cmath>
#include <cstdarg>

#include "core/c_locale_format.h"
#include "core/number_text.h"
#include "core/table_record.h"

namespace zv {
namespace {

void FormatField(DialogField& field, const char* format, ...) {
  va_list args;
  va_start(args, format);
  VFormatC(field, sizeof field, format, args);
  va_end(args);
}

// The whole number nearest the field's value, written back when it differs.
double ReadPoints(DialogField& field) {
  double x = ParseNumberText(field);
  double points = std::floor(x + 0.5);
  // NaN compares unequal even to itself, so the finiteness test is what keeps it out of the field;
  // 10.6 is rewritten as 11.
  if (points != x && std::isfinite(points)) FormatField(field, "%.0f", points);
  return points;
}

RangeFields ReadFields(DialogField& start, DialogField& end, DialogField& points,
                       DialogField& increment) {
  return {ParseNumberText(start), ParseNumberText(end), ParseNumberText(increment),
          ReadPoints(points)};
}

}  // namespace

bool PointsFitATable(double points) { return points >= 1 && points <= kMaxTablePoints; }

void SetFieldReal(DialogField& field, double x) { FormatField(field, "%lg", x); }

RangeFields ReadTableRangeFields(NewTableRequest& request) {
  return ReadFields(request.start, request.end, request.points, request.increment);
}

void UpdateTableIncrement(NewTableRequest& request) {
  RangeFields fields = ReadTableRangeFields(request);
  if (fields.points > 1)
    SetFieldReal(request.increment, (fields.end - fields.start) / (fields.points - 1));
}

void UpdateTableEnd(NewTableRequest& request) {
  RangeFields fields = ReadTableRangeFields(request);
  // With one point the product is 0 and the end becomes the start; 11 points by 0.5 from 2 end at
  // 7.
  SetFieldReal(request.end, (fields.points - 1) * fields.increment + fields.start);
}

RangeFields ReadOdeFields(OdeSolverRequest& request) {
  return ReadFields(request.start, request.end, request.points, request.increment);
}

void ODEPointsChanged(OdeSolverRequest& request) {
  RangeFields fields = ReadOdeFields(request);
  if (fields.points >= 2)
    SetFieldReal(request.increment, (fields.end - fields.start) / (fields.points - 1));
}

void ODERangeChanged(OdeSolverRequest& request) {
  RangeFields fields = ReadOdeFields(request);
  // From 0 to 1 by 0.1 there are 10 steps, hence 11 points. A zero increment gives an infinity or
  // NaN, which leaves the field as it was.
  double points = std::floor((fields.end - fields.start) / fields.increment + 0.5) + 1;
  if (points >= 2 && std::isfinite(points)) FormatField(request.points, "%.0f", points);
}

}  // namespace zv
