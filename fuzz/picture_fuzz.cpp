// libFuzzer target of the picture readers: each input is read as picture records (the text after
// a picture introducer) and, unchanged, as PNG data, as a recorded picture, as SVG and as a BMP
// file. A picture that reads is drawn and written back as records. Refusals (617, 635) are the
// expected outcomes; a crash, a read past the data, an allocation the data's counts did not bound,
// a stopped program or a leaked picture abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/streams.h"
#include "fuzz/fuzz_host.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"
#include "ports/pictures/picture_records.h"

namespace {

bool Prepare() {
  static zv::fuzz::FuzzHost host;
  zv::SetHost(&host);
  zv::InitErrors(false);
  zv::InitDisplayColors();
  return true;
}

// A picture that read draws and writes like any other.
void Use(zv::PictureObject& picture) {
  std::unique_ptr<zv::BitmapPort> port(zv::NewBitmapPort(zv::Zone{0, 0, 64, 64, 0, 0}, 16, zv::kRgbDepth));
  picture.draw(*port, 0, 0);
  zv::stream counter;
  zv::PictureRecords().nativeSwitch = true;
  zv::RunGuarded([&] { zv::WritePictureRecords(counter, nullptr, picture); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Prepare();
  (void)ready;
  const int before = zv::LivePictureCount();
  {
    zv::PictureRecords() = zv::PictureRecordContext{};
    auto in = zv::NewMemoryInStream(data, size);
    std::unique_ptr<zv::PictureObject> picture;
    zv::RunGuarded([&] { picture = zv::ReadPictureRecords(*in); });
    if (picture != nullptr) Use(*picture);
  }
  {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<zv::PictureObject> pictures[] = {
        zv::PictureFromPng(data, size), zv::PictureFromRecorded(bytes), zv::PictureFromSvg(bytes),
        zv::PictureFromBmp(bytes)};
    for (auto& picture : pictures)
      if (picture != nullptr) Use(*picture);
  }
  if (zv::LivePictureCount() != before) std::abort();
  return 0;
}
