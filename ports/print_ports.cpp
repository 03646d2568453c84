/*
 * Sets up drawing contexts for a recording in memory and for the printer, and derives their scales
 * from the resolution. A metafile starts with a comment giving its size, followed by its mapping;
 * the ordinary drawing calls are then recorded into it. Closing the recording reads that comment
 * back to work out the picture's physical size, so the comment has to be written when the port is
 * made. Once closed, the port has no context.
 */
#include "ports/print_ports.h"

#include <cstring>

#include "base/errors.h"
#include "core/streams.h"
#include "ports/display.h"
#include "ports/pictures/picture_object.h"
#include "ports/port_dc.h"
#include "ports/postscript/ps_port.h"

namespace zv {
namespace {

// Process-wide and read only while NewMetafilePort runs, so it has to be set before the port is
// made; changing it later leaves existing ports as they are.
bool gNoViewport = false;

win::HDC PortContext(const oMeasurePort& port) { return port.internal != nullptr ? port.internal->dc : nullptr; }

// The size comment a metafile of the picture's size at the resolution starts with.
SizeComment MakeSizeComment(int width, int height, int resolution) {
  SizeComment comment;
  std::memcpy(comment.tag, kSizeCommentTag, sizeof comment.tag);
  const double r = resolution > 0 ? resolution : 1;
  // Units are converted to screen pixels: 600 units at 300 per inch on a 96-dpi screen give 192.
  comment.pixelWidth = static_cast<int32_t>(width * static_cast<double>(Display().physicalDpiX) / r);
  comment.pixelHeight = static_cast<int32_t>(height * static_cast<double>(Display().physicalDpiY) / r);
  comment.width = width;
  comment.height = height;
  comment.resolution = resolution;
  return comment;
}

}  // namespace

PrintPort::PrintPort() = default;
PrintPort::~PrintPort() {
  // The shadow port holds a reference to the stream and finishes its output when destroyed, so it
  // has to go first.
  shadow_.reset();
  shadowStream_.reset();
}

oPostScriptPort* PrintPort::makeShadowPS(const Zone& zone, int32_t scale) {
  // Any earlier shadow is dropped before its stream is replaced, which also makes the pointer
  // returned by a previous call invalid. The port keeps ownership of the new one.
  shadow_.reset();
  shadowStream_ = NewMemoryOutStream(1024);
  shadow_.reset(NewPostScriptPort(*shadowStream_, zone, nullptr, nullptr, scale, 0, false, false));
  return shadow_.get();
}

void SetNoViewportFlag(bool on) { gNoViewport = on; }

MetafilePort* NewMetafilePort(const Zone& zone, int colourMode, int, int baselineOffset, int resolution) {
  auto port = std::make_unique<MetafilePort>();
  const int r = resolution != 0 ? resolution : Display().physicalDpi;
  // Sixteenths of a unit per point: 16 * r / 72 is 2r / 9, and the 4 rounds it. A resolution of 96
  // gives 21 and 600 gives 133.
  port->textScale = (2 * r + 4) / 9;
  // The text scale in whole units, rounded and never below 1: 21 gives 1 and 133 gives 8.
  port->wholeScale = port->textScale <= 22 ? 1 : (port->textScale + 8) / 16;
  port->bounds = zone;
  port->bounds.baseline = zone.bottom - zone.top - baselineOffset;
  port->clip = port->bounds;
  port->width = zone.right - zone.left + 1;
  port->height = zone.bottom - zone.top + 1;
  // Drawing at the zone's coordinates lands at the recording's (0, 0), the window's origin.
  port->originX = -zone.left;
  port->originY = -zone.top;
  port->colourMode = colourMode;
  port->creatorFlag = false;
  win::HDC dc = win::CreateMetaFile(nullptr);
  if (dc == nullptr) return nullptr;
  port->internal = new InternalPort{kMetafileKind, nullptr, 0, dc};
  const int w = zone.right - zone.left;
  const int h = zone.bottom - zone.top;
  const SizeComment comment = MakeSizeComment(w, h, r);
  win::Escape(dc, win::MFCOMMENT, sizeof comment, &comment, nullptr);
  // GDI ignores extents under the fixed mapping modes, so the mode has to be set before them.
  win::SetMapMode(dc, win::MM_ANISOTROPIC);
  if (!gNoViewport) win::SetViewportExtEx(dc, comment.pixelWidth, comment.pixelHeight, nullptr);
  win::SetWindowExtEx(dc, w, h, nullptr);
  return port.release();
}

MetafilePort::~MetafilePort() {
  // A recording never closed is dropped with its context.
  if (internal != nullptr && internal->dc != nullptr) {
    UnsetPortDc(*this);
    win::DeleteMetaFile(win::CloseMetaFile(internal->dc));
    internal->dc = nullptr;
  }
}

std::unique_ptr<win::METAFILEPICT> MetafilePort::closeToMetafilePict() {
  win::HDC dc = PortContext(*this);
  // The context is cleared by the first close, so a second call returns null.
  if (dc == nullptr) return nullptr;
  UnsetPortDc(*this);
  win::HMETAFILE metafile = win::CloseMetaFile(dc);
  internal->dc = nullptr;
  SizeComment comment;
  win::EnumMetaFileComments(
      metafile,
      [](const uint8_t* data, uint32_t size, intptr_t out) {
        // Comments of another size or tag are passed over; the first match is copied out and ends
        // the search.
        if (size != sizeof(SizeComment) || std::memcmp(data, kSizeCommentTag, 4) != 0) return 1;
        std::memcpy(reinterpret_cast<SizeComment*>(out), data, sizeof(SizeComment));
        return 0;
      },
      reinterpret_cast<intptr_t>(&comment));
  const auto resolution = static_cast<uint32_t>(comment.resolution > 0 ? comment.resolution : 1);
  // The size is in hundredths of a millimetre, 2540 to the inch: 600 units at 300 per inch give
  // 5080. The unsigned product holds up to 1690932 units, twice what a signed one would.
  auto picture = NewMetafilePict(win::MM_ANISOTROPIC, static_cast<int>(static_cast<uint32_t>(comment.width) * 2540u / resolution),
                                 static_cast<int>(static_cast<uint32_t>(comment.height) * 2540u / resolution), metafile);
  return picture;
}

std::unique_ptr<PictureObject> MetafilePort::makePicture() {
  auto picture = std::make_unique<PictureObject>();
  picture->setMetafilePict(closeToMetafilePict());
  return picture;
}

int MetafilePort::writeComment(int count, const void* data) {
  return win::Escape(PortContext(*this), win::MFCOMMENT, count, data, nullptr);
}

PrinterPort::PrinterPort() {
  internal = new InternalPort{kPrinterKind, nullptr, 0, nullptr};
  PortDcRef ref(*this);
  win::HDC dc = ref.dc().dc();
  if (dc == nullptr) Fail(kErrNoPrinter);
  const int horzRes = win::GetDeviceCaps(dc, win::HORZRES);
  const int vertRes = win::GetDeviceCaps(dc, win::VERTRES);
  const int horzSize = win::GetDeviceCaps(dc, win::HORZSIZE);
  const int vertSize = win::GetDeviceCaps(dc, win::VERTSIZE);
  // One resolution stands for both directions: 600 by 1200 dpi is treated as 900.
  const int r = (PhysicalDpi(horzRes, horzSize) + PhysicalDpi(vertRes, vertSize)) / 2;
  subclassWord = r;
  textScale = (2 * r + 4) / 9;
  wholeScale = WholeScale(textScale);
  creatorFlag = false;
  bounds = Zone{0, 0, horzRes, vertRes, 0, 0};
  width = horzRes;
  height = vertRes;
  clip = bounds;
  // GDI reports -1 colours for devices deeper than 8 bits per pixel, so a negative count means
  // colour too.
  colourMode = win::GetDeviceCaps(dc, win::NUMCOLORS) > 2 || win::GetDeviceCaps(dc, win::NUMCOLORS) < 0 ? 1 : 0;
}

PrinterPort::~PrinterPort() = default;

}  // namespace zv
