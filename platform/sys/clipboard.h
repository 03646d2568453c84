// The system clipboard as plain text. Texts are in the notebook's 8-bit character set; they are
// converted to Unicode here, at the edge.
#pragma once

#include <string_view>

namespace zv {

// Puts text on the clipboard as text/plain; false when there is no clipboard to put it on.
bool PutClipboardText(std::string_view text);

}  // namespace zv
