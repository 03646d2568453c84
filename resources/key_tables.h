// The keyboard resources: the virtual-key map (which key makes which special-key code) and the
// keystroke table (which internal key code means which command), as the program ships them.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// One record of the virtual-key map: the internal key code (0x100 and up, 0x7F for Delete), the
// system's virtual-key code (0 for codes no key makes), and 0x80 in flags for an extended key.
struct VirtualKeyRecord {
  uint16_t code;
  uint16_t virtualKey;
  uint16_t flags;
};

// A run of the keystroke table: codes first..last get the values value, value + 1, ...
struct KeystrokeRun {
  uint16_t first;
  uint16_t last;
  uint16_t value;
};

constexpr int kKeystrokeTableSize = 2048;

// The 61 records of the map, without an ending record.
std::span<const VirtualKeyRecord> VirtualKeyResource();
// The non-zero entries of the keystroke table; every other code means nothing.
std::span<const KeystrokeRun> KeystrokeResource();

}  // namespace zv
