// The keyboard layout services the key translation asks about, for the US layout the key tables
// are written for: which character a virtual key types, and which key (and shift state) types a
// character. Windows names and values.
#pragma once

#include <cstdint>

namespace win {

constexpr unsigned MAPVK_VK_TO_CHAR = 2;

// With MAPVK_VK_TO_CHAR: the unshifted character of a virtual key (letters in capitals), 0 for
// none. Other map types answer 0.
unsigned MapVirtualKeyA(unsigned code, unsigned mapType);
// The virtual key typing ch in the low byte and the shift state in the high byte (1 Shift);
// -1 when no key types it.
int16_t VkKeyScanA(char ch);

}  // namespace win
