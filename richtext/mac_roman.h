// Characters stored in the Macintosh character set: the upper half mapped to the notebook's
// character set, "#" where it has no such character.
#pragma once

#include <cstdint>

namespace zv {

uint8_t MacRomanHighChar(uint8_t c);

}  // namespace zv
