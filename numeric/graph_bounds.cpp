#include "numeric/graph_bounds.h"

#include "core/current_objects.h"
#include "numeric/builtin_values.h"
#include "numeric/calc.h"

namespace zv {
namespace {

// The ranges of a graph record: the first two (2D) or three (3D) children are the x, y (and z)
// ranges, each with the lower end in child 0 and the upper end in child 1.
class GraphRecordRanges final : public GraphRanges {
 public:
  explicit GraphRecordRanges(ObjHandle graph) : graph_(graph) {}
  bool Is3D() const override { return TypeOf(graph_) == 'Z'; }
  void PushRangeEnd(Axis axis, End end) override {
    ObjHandle range = ChildAt(graph_, FirstChildIndex(graph_) + axis);
    Calc(ChildAt(range, end));
  }

 private:
  ObjHandle graph_;
};

ObjHandle EnclosingGraph() {
  for (ObjHandle obj = CurrentTheory(); obj; obj = ParentOf(obj))
    if (IsGraph(obj)) return obj;
  return kNoObj;
}

}  // namespace

void PushBuiltinConstant(int id) {
  ObjHandle graph = EnclosingGraph();
  if (!graph) return BuiltinConstantValue(id, nullptr);
  GraphRecordRanges ranges(graph);
  BuiltinConstantValue(id, &ranges);
}

}  // namespace zv
