// The Graph menu's Export Graph commands that write the current graph to a file.
#pragma once

namespace zv {

// "Generate EPS File...": the current graph as an Encapsulated PostScript file.
void ExportGraphEpsCommand(int code);
// "Generate MetaFile...": the current graph's picture, saved as an SVG file under a name the user
// chooses (784 without a graph; nothing is written when the dialog is cancelled).
void ExportGraphPictureCommand(int code);

}  // namespace zv
