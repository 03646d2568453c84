/*
 * Maps cursor ids to Qt cursor shapes and shows one of them over the whole application. LoadCursor
 * makes a handle on the first request for an id and returns the same one afterwards, kept in the
 * Loaded map. SetCursor records the handle in gCurrent and puts its shape into Qt's override
 * cursor, for which it needs a running QGuiApplication.
 */
#include "platform/win/cursors.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <map>
#include <memory>

namespace win {

struct CursorHandle {
  unsigned id;
  bool system;
  Qt::CursorShape shape;
};

namespace {

// The program's cursor resources: 2 and 3 cut with the knife in a graph (once, or kept on), 4
// pans or turns a graph, 5 picks up the selection.
constexpr struct {
  unsigned id;
  Qt::CursorShape shape;
} kCursorResources[] = {{2, Qt::CrossCursor}, {3, Qt::CrossCursor}, {4, Qt::SizeAllCursor}, {5, Qt::OpenHandCursor}};

HCURSOR gCurrent = nullptr;
bool gOverride = false;

std::map<std::pair<bool, unsigned>, std::unique_ptr<CursorHandle>>& Loaded() {
  static std::map<std::pair<bool, unsigned>, std::unique_ptr<CursorHandle>> loaded;
  return loaded;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, unsigned id) {
  // A null instance with an id below IDC_ARROW still looks among the program's resources.
  bool system = instance == nullptr && id >= IDC_ARROW;
  auto& loaded = Loaded();
  auto found = loaded.find({system, id});
  if (found != loaded.end()) return found->second.get();
  Qt::CursorShape shape;
  if (system) {
    switch (id) {
      case IDC_ARROW:
        shape = Qt::ArrowCursor;
        break;
      case IDC_IBEAM:
        shape = Qt::IBeamCursor;
        break;
      case IDC_WAIT:
        shape = Qt::WaitCursor;
        break;
      default:
        return nullptr;
    }
  } else {
    const auto* resource = std::find_if(std::begin(kCursorResources), std::end(kCursorResources),
                                        [&](const auto& r) { return r.id == id; });
    if (resource == std::end(kCursorResources)) return nullptr;
    shape = resource->shape;
  }
  auto cursor = std::make_unique<CursorHandle>(CursorHandle{id, system, shape});
  // The map owns the handle through a pointer, so later insertions leave handles already given out
  // valid.
  return (loaded[{system, id}] = std::move(cursor)).get();
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = gCurrent;
  gCurrent = cursor;
  // Without an application the cursor is only recorded; it shows at the next SetCursor after one
  // exists.
  if (QGuiApplication::instance() == nullptr) return previous;
  QCursor shown(cursor != nullptr ? cursor->shape : Qt::BlankCursor);
  // Qt stacks override cursors. Only the first call pushes one and later calls replace it, so the
  // stack does not grow with each change.
  if (gOverride) {
    QGuiApplication::changeOverrideCursor(shown);
  } else {
    QGuiApplication::setOverrideCursor(shown);
    gOverride = true;
  }
  return previous;
}

HCURSOR GetCursor() { return gCurrent; }

unsigned CursorId(HCURSOR cursor) { return cursor != nullptr ? cursor->id : 0; }

}  // namespace win
