/*
 * Derives graph metrics from the layout context: unit 56 gives gap 4 and rule 2.
 */
#include "graphs/graph_metrics.h"

#include <algorithm>

#include "view/layout/layout_context.h"

namespace zv {

GraphMetrics CurrentGraphMetrics() {
  const LayoutContext& c = Layout();
  GraphMetrics m;
  m.unit = c.unit;
  m.gap = LayoutGapOf(c.unit);
  m.rule = std::max<int32_t>(1, m.gap / 2);
  m.icon = c.iconSize;
  return m;
}

}  // namespace zv
