// Surfaces in spherical and cylindrical coordinates. r = f(θ, φ) is drawn as the surface
// FromSpherical([r, θ, φ]) over θ = 0...π (from the z axis) and φ = 0...2π; r = f(θ, z) as
// FromCylindrical([r, θ, z]) over θ = 0...2π and z = bottom...top; either is coloured by
// |r / radius|. The axes follow the coordinates: r out from the origin, the angles round the
// sphere or cylinder of `radius`. The graph is fitted to its surface.
#pragma once

#include "core/objects.h"
#include "graphs/graph_kinds.h"
#include "graphs/graph_variables.h"

namespace zv {

// A spherical (kKindSpherical) or cylindrical (kKindCylindrical) surface graph after anchor of
// the variables r, θ and φ (or z), the dependent one drawn over the other two.
ObjHandle MakeCurvilinearSurfaceGraph(ObjHandle anchor, GraphKind kind, const GraphVariables& v);

}  // namespace zv
