// Copying and freeing graph and plot records: each copy gets its own settings block (graphs,
// payload word 1) or data block (plots, payload word 0); a grid plot's copy starts with an empty
// curve cache. Also the motion state that a freed graph must leave.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kGraphSettingsWord = 1;
constexpr int kPlotDataWord = 0;  // for a grid plot: its curve cache

// Registers the Dup and Dispose handlers of 'G', 'Z' and the plots; called at engine start.
void RegisterGraphRecordOps();

// The graph being animated and the 3D graph being spun (null when none).
extern ObjHandle gAnimatingGraph;
extern ObjHandle gSpinningGraph;
// Stops spinning and animation.
void StopGraphMotion();
// Discards the animation frames when they belong to graph.
void DropAnimationFrames(ObjHandle graph);

// A grid plot's curve cache: a block of curve handles. Clearing empties a copied cache without
// freeing the curves (they belong to the source); freeing frees the curves and the cache.
void ClearGridCache(ObjHandle plot);
void FreeGridCache(ObjHandle plot);

}  // namespace zv
