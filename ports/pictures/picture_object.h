// PictureObject: one picture held by the program (a picture in a comment, a pasted picture, a
// graph or an expression rendered for the clipboard or a file). It keeps the picture as a
// metafile (a recording that draws at any size) and, for pictures that came from pixels, also as
// a bitmap. Pictures are measured in picture units, those of the metafile's size comment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/zone.h"
#include "platform/gdi/gdi.h"

namespace zv {

class BitmapPort;
class oGr;
class stream;

// The size comment every metafile the program makes starts with.
struct SizeComment {
  char tag[4] = {};
  int32_t pixelWidth = 0;   // at the screen's physical resolution
  int32_t pixelHeight = 0;
  int32_t width = 0;        // in picture units
  int32_t height = 0;
  int32_t resolution = 0;   // picture units per inch
};
constexpr char kSizeCommentTag[4] = {'Z', 'V', 'M', 'F'};
constexpr char kDescentCommentTag[] = "WordDesc";

// The largest picture read from outside, in pixels on each side and in all.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t{64} << 20;

class PictureObject {
 public:
  PictureObject();
  PictureObject(const PictureObject& other);
  PictureObject& operator=(const PictureObject&) = delete;
  virtual ~PictureObject();

  virtual void draw(oGr& port, int x, int y);
  virtual bool click() { return false; }

  void clear();
  bool empty() const { return metafile_ == nullptr && bitmap_ == nullptr; }
  // Takes the metafile picture (and the metafile in it); the box comes from its size comment.
  void setMetafilePict(std::unique_ptr<win::METAFILEPICT> picture);
  void copyFrom(const PictureObject* other);
  // The offscreen image as a metafile of its size, and a copy of its bitmap.
  void recordFromPort(BitmapPort& port, int colourMode);
  // From a native 'M' record: mapping mode, extents, then metafile bits. Damaged data leaves the
  // picture empty.
  void setFromWmfRecord(const uint8_t* data, size_t length);
  // From a packed 24-bit DIB (40-byte header, bottom-up rows padded to 4 bytes). Damaged or
  // oversized data leaves the picture empty.
  void setFromDib(const uint8_t* data, size_t length);
  // The native record: 'D' for a picture with a bitmap, 'M' for one with only a metafile.
  void writeNativeRecord(stream& out, const std::string& prefixPair) const;

  SizeComment getSizeComment();
  // Width and height in hundredths of a millimetre.
  void getSize(int& width, int& height);
  int getBaseline();
  // The descent from the descent comment, 0 when there is none.
  int hasWordDesc() const;

  const win::METAFILEPICT* metafilePict() const { return metafile_.get(); }
  win::HBITMAP bitmap() const { return bitmap_; }

  Zone box;
  int32_t baseline = 0;

 private:
  std::unique_ptr<win::METAFILEPICT> metafile_;
  win::HBITMAP bitmap_ = nullptr;
};

std::unique_ptr<PictureObject> DupPicture(const PictureObject& picture);
std::unique_ptr<PictureObject> NewPictureFromPort(BitmapPort& port, int colourMode);
void DrawPicture(PictureObject* picture, oGr& port, int x, int y);
// Width, height and baseline in pixels at the screen's physical resolution; any may be null.
void GetPictureSize(PictureObject& picture, int* width, int* height, int* pictureBaseline);
// The number of live pictures (every one is listed until destroyed).
int LivePictureCount();

// The bitmap as a packed 24-bit DIB (the 40-byte header, then bottom-up rows of blue, green, red
// padded to 4 bytes); empty when its pixels cannot be read.
std::vector<uint8_t> PackedDibOfBitmap(win::HBITMAP bitmap);

// Copies width x height pixels from the top-left of one bitmap to the other's.
void CopyBitmapPixels(win::HBITMAP target, win::HBITMAP source, int width, int height);

// A metafile picture holding the metafile (its holder deletes the metafile with it).
std::unique_ptr<win::METAFILEPICT> NewMetafilePict(int mapMode, int xExt, int yExt, win::HMETAFILE metafile);

}  // namespace zv
