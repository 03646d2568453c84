#include "graphs/graph_record_ops.h"

namespace zv {

ObjHandle gAnimatingGraph;
ObjHandle gSpinningGraph;

void SetSpinningGraph(ObjHandle graph) {
  // The graph that stops spinning keeps no speeds: the file of its notebook says it stands still.
  if (gSpinningGraph && gSpinningGraph != graph && IsLiveHandle(gSpinningGraph) && IsGraph(gSpinningGraph)) {
    GraphFields& stopped = GraphOf(gSpinningGraph);
    stopped.spin[0] = stopped.spin[1] = 0;
  }
  gSpinningGraph = graph;
}

}  // namespace zv
