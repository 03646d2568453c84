// Animation files read back by the libraries other programs read them with: giflib for animated
// GIF, libmng for MNG (its player shows every frame), FFmpeg's libavformat and libavcodec for
// QuickTime movies. Each reader gives what a viewer of the file would see.
#pragma once

#include <QImage>
#include <string>
#include <vector>

namespace zv::test {

struct AnimationContents {
  bool read = false;  // the library took the file
  int width = 0, height = 0;
  int frameCount = 0;
  std::vector<int> frameMs;    // how long each frame shows, in milliseconds, as the file says
  double seconds = 0;          // the whole animation's time, as the file's reader reports it
  std::vector<QImage> frames;  // every frame's picture
};

// giflib: the screen size, every image and its delay (seconds = the sum of the delays).
AnimationContents ReadGifAnimation(const std::string& path);
// libmng: the header's size; the frames its player shows, with the waits it asks for between
// them, until the images the file holds have all been shown once.
AnimationContents ReadMngAnimation(const std::string& path);
// libavformat and libavcodec: the video track's size, its frames decoded, each packet's duration
// and the track's duration.
AnimationContents ReadQuickTimeMovie(const std::string& path);

}  // namespace zv::test
