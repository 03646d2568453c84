// MNG animations: frames of equal size as full-colour images, each shown for the same time,
// looping for ever. libmng writes the chunks; each frame's pixels are deflated by zlib.
#pragma once

#include <span>
#include <string>

namespace zv {

class BitmapPort;

// Writes the frames (all of the first one's size) to path, each shown for `ticks` sixtieths of a
// second (the file's tick rate is 60 a second, so the time is exact). The file is replaced only
// once it is whole; failures raise file errors naming it, or kErrTooMuchMemory when the frames
// cannot be encoded.
void WriteMngAnimation(const std::string& path, std::span<BitmapPort* const> frames, int ticks);

}  // namespace zv
