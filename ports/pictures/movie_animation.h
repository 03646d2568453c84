// QuickTime movies of an animation: frames of equal size, each shown for the same time, in a .mov
// file whose video track holds every frame as a lossless PNG image. FFmpeg's libraries encode
// (libavcodec) and lay out the file (libavformat).
#pragma once

#include <span>
#include <string>

namespace zv {

class BitmapPort;

// Writes the frames (all of the first one's size) to path, each shown for `ticks` sixtieths of a
// second. The file is replaced only once it is whole; failures raise file errors naming it, or
// kErrTooMuchMemory when the movie cannot be encoded.
void WriteQuickTimeMovie(const std::string& path, std::span<BitmapPort* const> frames, int ticks);

}  // namespace zv
