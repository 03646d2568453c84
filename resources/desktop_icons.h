// The program's icons for the desktop (scalable SVG), compiled in from resources/icons.
#pragma once

namespace zv {

// The program's own icon.
const char* ProgramIconSvg();
// The icon of a notebook file.
const char* NotebookIconSvg();

}  // namespace zv
