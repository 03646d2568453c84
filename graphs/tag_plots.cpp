/*
 * Places a comment at a tag's point and draws its optional stem. ComputeTagPlot turns the tag into
 * samples, with the tag point first and the stem's points after it, and DrawTagPlot draws the part
 * belonging to one sample index. DrawTagPlotPass runs both for a whole tag. The comment is not
 * stored in the plot but found by GetTextComment1 from its place after the tag, so moving either
 * in the outline can break the link.
 */
#include "graphs/tag_plots.h"

#include <algorithm>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_defaults.h"
#include "graphs/graph_metrics.h"
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "ports/port.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"

namespace zv {
namespace {

// The finest stem: 2^10 samples.
constexpr int kMaxStemExponent = 10;

bool IsValidPoint(const FixedPoint& p) {
  // A point can be marked invalid by its flag or by any one coordinate, so both are checked.
  return (p.flags & kPointInvalid) == 0 && p.x != kFixedInvalid && p.y != kFixedInvalid &&
         p.z != kFixedInvalid;
}

// The comment's text with the tag point at the place the alignment names: its top-left corner
// for "Top Left", its centre for "Centre", and so on. The comment's own layout in the notebook is
// left as it was.
void DrawTagComment(oGr& port, ObjHandle plot, ObjHandle comment, int32_t x, int32_t y) {
  eCommentBox& box = CommentBoxOf(comment);
  // Measuring and drawing work on the comment's own box, so its zone is kept here and put back at
  // the end.
  const Zone saved = box.zone;
  int32_t width = 0, height = 0, baseline = 0;
  MeasureCommentText(comment, port, width, height, baseline);
  const int alignment = PlotOf(plot).choice[0].value;
  // Digits outside 1 to 3 are clamped, so 0 acts as "Top Left".
  const int row = std::clamp(alignment / 10, 1, 3) - 1,
            column = std::clamp(alignment % 10, 1, 3) - 1;
  // The offsets are halves of the laid-out box whatever the port's resolution: on a page the
  // title stands where it stands on the screen.
  port.setColors(&kBlackColour, &kWhiteColour);
  // Column and row run from 0 to 2, so they count half widths and half heights. A 40 by 10 comment
  // with alignment 22 moves 20 left and 5 up; with 33 it moves 40 left and 10 up.
  DrawCommentText(comment, port, ZonePoint{x - width * column / 2, y - height * row / 2});
  box.zone = saved;
}

}  // namespace

ObjHandle NewTagPlot(ObjHandle point, ObjHandle target) {
  // Both are held before the record is made, so a failure there does not lose them.
  OwnedObj p(point), t(target);
  OwnedObj plot(NewPlotRecord('Y'));
  SetChild(plot.get(), 1, p.release());
  SetChild(plot.get(), 2, t.release());
  return plot.release();
}

ObjHandle GetTextComment1(ObjHandle plot) {
  ObjHandle parent = ParentOf(plot);
  if (!parent) AssertionFailure("GetTextComment1");
  const int next = IndexInParent(plot) + 1;
  // A tag that is its parent's last child has no next proposition and fails below.
  ObjHandle comment = next < ChildCount(parent) ? ChildAt(parent, next) : kNoObj;
  if (!comment || TypeOf(comment) != 'Q' || Hdr(comment).outlineLevel != Hdr(plot).outlineLevel + 1)
    FailWithObj(kErrTagNeedsComment, plot);
  return comment;
}

std::vector<FixedPoint> ComputeTagPlot(ObjHandle plot) {
  std::vector<FixedPoint> samples;
  PointEvaluator tag(ChildAt(plot, 1));
  samples.push_back(tag.Evaluate());
  PollInterrupt();
  // Without a stem the target is not evaluated, so an unfilled one does no harm.
  if (PlotOf(plot).choice[1].value != kWithStem) return samples;
  PointEvaluator target(ChildAt(plot, 2));
  const FixedPoint end = target.Evaluate();
  const FixedPoint start = samples[0];
  // An exponent of 5 gives last = 31, that is 32 samples with the tag point. The clamp keeps last
  // at 1 or more, so the division below is never by zero.
  const int32_t last = (1 << std::clamp(GetGraphResolution(plot), 1, kMaxStemExponent)) - 1;
  // A bad target spoils only the stem: sample 0 keeps its own state, so the comment can still be
  // drawn.
  const bool invalid = !IsValidPoint(start) || !IsValidPoint(end);
  for (int32_t i = 1; i <= last; ++i) {
    FixedPoint p;
    p.flags = static_cast<uint8_t>(kPointComputed | (invalid ? kPointInvalid : 0));
    if (!invalid) {
      auto along = [&](Fixed412 from, Fixed412 to) {
        // Weighted in 32 bits, since the products outgrow 16. At i = last it gives the target
        // exactly; from 0 to 100 with last = 3 the samples are 33, 66 and 100.
        return static_cast<Fixed412>((int32_t{to} * i + int32_t{from} * (last - i)) / last);
      };
      p.x = along(start.x, end.x);
      p.y = along(start.y, end.y);
      p.z = along(start.z, end.z);
    }
    samples.push_back(p);
  }
  return samples;
}

void DrawTagPlot(oGr& port, ObjHandle plot, const std::vector<FixedPoint>& samples, int i) {
  int32_t x = 0, y = 0;
  if (i == 0) {
    // Looked up before projecting, so a tag without its comment fails even when its point cannot
    // be placed.
    ObjHandle comment = GetTextComment1(plot);
    if (ProjectToScreen(samples[0], x, y)) DrawTagComment(port, plot, comment, x, y);
    return;
  }
  int32_t fromX = 0, fromY = 0;
  if (!ProjectToScreen(samples[static_cast<size_t>(i) - 1], fromX, fromY) ||
      !ProjectToScreen(samples[static_cast<size_t>(i)], x, y))
    return;
  const int32_t width = std::max<int32_t>(1, CurrentGraphMetrics().gap / 2);
  port.startDeluxeLine(width, PlotColour(PlotOf(plot).colour.value), kSolidPattern, kCopyMode);
  port.moveTo(fromX, fromY);
  port.lineTo(x, y);
  port.endLine();
}

void DrawTagPlotPass(oGr& port, ObjHandle plot) {
  const std::vector<FixedPoint> samples = ComputeTagPlot(plot);
  // Counts down so that sample 0, the comment, is painted last.
  for (int i = static_cast<int>(samples.size()) - 1; i >= 0; --i)
    DrawTagPlot(port, plot, samples, i);
}

}  // namespace zv
