// New graph records with the settings the graph commands give them: ranges -3...3, the
// animation over 0...2 pi by pi/5 in 10 frames, the default 3D view, and a box sized from the
// current layout metrics.
#pragma once

#include "core/objects.h"

namespace zv {

// A 2D graph over the given ranges (taken over), or a 3D graph over three.
ObjHandle NewGraph2D(ObjHandle xRange, ObjHandle yRange);
ObjHandle NewGraph3D(ObjHandle xRange, ObjHandle yRange, ObjHandle zRange);
// A new graph record over the default range -3...3 on each axis.
ObjHandle NewDefaultGraph2D();
ObjHandle NewDefaultGraph3D();

// Gives a new 2D graph the square box of a 3D graph (polar, parametric and vector field graphs).
void MakeBoxSquare(ObjHandle graph);

// New expressions: -3...3; ? = 0...2 pi; pi/5 (the last two as numbers).
ObjHandle DefaultAxisRange();
ObjHandle DefaultAnimationRange();
ObjHandle DefaultAnimationStep();
constexpr int kDefaultFrameCount = 10;

// Writes the default view matrix into a 3D graph.
void DefaultViewMatrix(ObjHandle graph);

// The resolution exponent of the nearest graph around obj; 8 outside any graph.
int GetGraphResolution(ObjHandle obj);

// The record-unit sizes of a new graph's box, in layout units.
constexpr int kGraph2DWidthUnits = 22;
constexpr int kGraph2DHeightUnits = 10;
constexpr int kGraph3DSideUnits = 13;

}  // namespace zv
