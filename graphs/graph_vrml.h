// A graph's surfaces as a VRML 1.0 scene: a camera, lights chosen by the first surface plot's
// "Optical" setting, and each surface plot's mesh as an indexed face set of two triangles per
// cell, coloured per cell, in a cube from -40 to 40.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

// The graph (none: 784) as a VRML file at path, its plots computed first (a failure to compute
// them is raised). The file is replaced only once it is whole; Escape cancels it with 594.
void WriteVrmlFile(ObjHandle graph, const std::string& path);

}  // namespace zv
