// Animated GIF files: frames of equal size, each shown for the same time, looping for ever.
// giflib encodes them; each frame gets its own colour table (its exact colours when there are at
// most 256 of them, else giflib's median-cut reduction).
#pragma once

#include <span>
#include <string>

namespace zv {

class BitmapPort;

// Writes the frames (all of the first one's size) to path, each shown for `hundredths` of a
// second. The file is replaced only once it is whole; failures raise file errors naming it, or
// kErrTooMuchMemory when giflib cannot encode.
void WriteAnimatedGif(const std::string& path, std::span<BitmapPort* const> frames, int hundredths);

}  // namespace zv
