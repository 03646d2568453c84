// Graph > Add Title Tag: asks for the title's text ("Tag Text") and adds to the current graph a
// tag at the middle of its top edge, stemmed toward its lower left corner, with the text as the
// comment it places.
#pragma once

namespace zv {

// The command (834 when the notebook has no graph; nothing is added on Cancel).
void AddTitleTag();

}  // namespace zv
