#include "graphs/graph_record_ops.h"

namespace zv {

ObjHandle gAnimatingGraph;
ObjHandle gSpinningGraph;

}  // namespace zv
