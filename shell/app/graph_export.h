// The Graph menu's Export Graph commands that write the current graph to a file.
#pragma once

namespace zv {

// "Generate EPS File..." and "Generate AI-EPS File...": the current graph as an Encapsulated
// PostScript file, in the Illustrator style for AI-EPS or with Ctrl and Alt held.
void ExportGraphEpsCommand(int code);
// "Generate VRML File...": the current graph's surfaces as a VRML 1.0 scene.
void ExportGraphVrmlCommand(int code);
// "Generate MetaFile...": the current graph's picture, saved as an SVG file under a name the user
// chooses (784 without a graph; nothing is written when the dialog is cancelled).
void ExportGraphPictureCommand(int code);
// Graph > Save Animation > "as Animated GIF ": every frame of the graph's animation (787 without
// an animated graph, 789 without a frame) written as an animated GIF under a name the user
// chooses; the animation then plays.
void SaveAnimationCommand(int code);

}  // namespace zv
