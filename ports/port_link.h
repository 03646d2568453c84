// What a port's device-context wrappers know of it: the InternalPort that names its device, and
// the bitmap an offscreen port draws into. Every port is a PortLink (port.h), so the wrappers
// (port_dc.h) stand below the ports they serve.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace zv {

// Which device-context wrapper a port reaches its device through.
enum PortKind : int32_t {
  kWindowKind = 0,
  kBitmapKind = 1,
  kPrinterKind = 2,
  kItemKind = 3,
  kMetafileKind = 4,
  kCompatibleKind = 5,
  kScreenKind = 6,
};
constexpr int kPortKinds = 7;

struct InternalPort {
  int32_t kind = kWindowKind;
  win::HWND window = nullptr;
  uint32_t spare = 0;
  win::HDC dc = nullptr;  // the context of the item, metafile and compatible kinds
};

// Modes and patterns of the drawing operations.
constexpr int kCopyMode = 1;
constexpr int kXorMode = 2;
constexpr int kSolidPattern = 0;
constexpr int kDottedPattern = 1;
constexpr int kDashedPattern = 2;
constexpr int kSparsePattern = 3;

class PortLink {
 public:
  virtual ~PortLink() = default;
  PortLink(const PortLink&) = delete;
  PortLink& operator=(const PortLink&) = delete;

  int kind() const { return internal != nullptr ? internal->kind : kWindowKind; }
  // The bitmap a memory context selects to draw on the port: an offscreen port's own, else none.
  virtual win::HBITMAP offscreenBitmap() const { return nullptr; }

  InternalPort* internal = nullptr;  // owned by the port

 protected:
  PortLink() = default;
  explicit PortLink(InternalPort* link) : internal(link) {}
};

}  // namespace zv
