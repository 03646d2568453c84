// Freeing many trees at once, as a long sum's merged-away terms are freed: one work list for all
// of them, worked in the order of their handles, so that records made one after another are
// freed one after another and the walk goes through their blocks in the order they were laid
// out instead of jumping about memory.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv {

// DisposeObj of each of objs (null ones skipped), all through one work list, lowest handle
// first. Empties objs. An interrupt raised on the way is raised again once every tree is freed.
void DisposeObjs(std::vector<ObjHandle>& objs);
// DisposeObjs with the interrupt poll held off, so it always finishes and never raises.
void DisposeObjsQuietly(std::vector<ObjHandle>& objs) noexcept;

}  // namespace zv
