#include "graphs/tag_plots.h"

#include <algorithm>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "graphs/curve_plots.h"
#include "graphs/graph_coords.h"
#include "graphs/graph_metrics.h"
#include "graphs/plot_colour.h"
#include "graphs/point_evaluator.h"
#include "ports/port.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"

namespace zv {
namespace {

// The pixel of a point expression; false when it fails or lies outside the graph.
bool TagPixel(ObjHandle point, int32_t& x, int32_t& y) {
  PointEvaluator evaluator(point);
  return ProjectToScreen(evaluator.Evaluate(), x, y);
}

// The comment's text with the tag point at the place the alignment names: its top-left corner
// for "Top Left", its centre for "Centre", and so on. The comment's own layout in the notebook is
// left as it was.
void DrawTagComment(oGr& port, ObjHandle plot, ObjHandle comment, int32_t x, int32_t y) {
  eCommentBox& box = CommentBoxOf(comment);
  const Zone saved = box.zone;
  int32_t width = 0, height = 0, baseline = 0;
  MeasureCommentText(comment, port, width, height, baseline);
  const int alignment = PlotOf(plot).choice[0].value;
  const int row = std::clamp(alignment / 10, 1, 3) - 1,
            column = std::clamp(alignment % 10, 1, 3) - 1;
  const int32_t gap = std::max<int32_t>(1, CurrentGraphMetrics().gap);
  port.setColors(&kBlackColour, &kWhiteColour);
  DrawCommentText(comment, port,
                  ZonePoint{x - width * column * gap / 2, y - height * row * gap / 2});
  box.zone = saved;
}

}  // namespace

ObjHandle NewTagPlot(ObjHandle point, ObjHandle target) {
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
  ObjHandle comment = next < ChildCount(parent) ? ChildAt(parent, next) : kNoObj;
  if (!comment || TypeOf(comment) != 'Q' || Hdr(comment).outlineLevel != Hdr(plot).outlineLevel + 1)
    FailWithObj(kErrTagNeedsComment, plot);
  return comment;
}

void DrawTagPlotPass(oGr& port, ObjHandle plot) {
  ObjHandle comment = GetTextComment1(plot);
  int32_t x = 0, y = 0;
  const bool placed = TagPixel(ChildAt(plot, 1), x, y);
  int32_t tx = 0, ty = 0;
  if (placed && PlotOf(plot).choice[1].value == kWithStem && TagPixel(ChildAt(plot, 2), tx, ty)) {
    const int32_t width = std::max<int32_t>(1, CurrentGraphMetrics().gap / 2);
    port.startDeluxeLine(width, PlotColour(PlotOf(plot).colour.value), kSolidPattern, kCopyMode);
    port.moveTo(tx, ty);
    port.lineTo(x, y);
    port.endLine();
  }
  if (placed) DrawTagComment(port, plot, comment, x, y);
}

}  // namespace zv
