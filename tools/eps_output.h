// Writing a drawing as an Encapsulated PostScript file through the PostScript port, for the team
// tools and the tests that render it with Ghostscript.
#pragma once

#include <functional>

#include "ports/port.h"

namespace zv {

// Draws twice: once to learn the fonts the header must declare, then into the file. False, with
// a message on the standard error, when the file cannot be written.
bool WriteEpsFile(const char* path, const Zone& zone, int32_t scale, const std::function<void(oGr&)>& draw);

}  // namespace zv
