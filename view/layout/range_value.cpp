/*
 * Puts start plus i steps into a range, so no earlier step matters.
 */
#include "numeric/range_iter.h"
#include "view/layout/layout.h"

namespace zv {

void RangeValueAt(RangeIter& range, int i) { range.Put(range.Start() + i * range.Step()); }

}  // namespace zv
