// Writes what an offscreen port holds to a PNG file, for the team tools that draw pictures.
#pragma once

#include "ports/bitmap_port.h"

namespace zv {

// False when the port has no pixels or the file cannot be written.
bool WriteBitmapPng(BitmapPort& port, const char* path);

}  // namespace zv
