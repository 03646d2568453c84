// The document side of a notebook window: its document, the file path it saves to, the path it
// was opened from, the file held open while the notebook is open, and whether it is untitled.
// The window itself (pane, scrolling, drawing, the Window menu item) is the shell's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "base/ptr_list.h"
#include "base/zone.h"
#include "core/file_system.h"
#include "core/notebook_doc.h"

namespace zv {

constexpr int kViewPathSize = 1032;
constexpr int kStrUntitledName = 558;

// A window rectangle in the coordinates of the area that holds the notebook windows.
struct ViewWindowRect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

class NotebookView {
 public:
  // Attaches to doc (a fifth view raises 817) and joins the view list.
  explicit NotebookView(NotebookDoc* doc);
  // Leaves the view list and detaches; the document goes with its last view.
  virtual ~NotebookView();
  NotebookView(const NotebookView&) = delete;
  NotebookView& operator=(const NotebookView&) = delete;

  // Becomes the front view and makes its document current.
  void activate();
  void deactivate();
  // Closing never asks about unsaved changes. When every window is closing for recovery and
  // this is the document's only view, the path first moves to its recovery path, so
  // that a later save never overwrites the notebook's own file.
  bool canCloseView(bool recovery);

  NotebookDoc* doc;
  char path[kViewPathSize] = {};
  char openingPath[kViewPathSize] = {};
  std::FILE* heldFile = nullptr;
  // The file at path as it was opened or last saved here (`exists` false when not known): a
  // save over a file changed or replaced since then asks first.
  PathEntry savedFile;
  // The copy of an unfinished save's old content that stood beside the notebook's file when it
  // was opened (empty when none): the notebook was opened from it, or the notebook's file was
  // whole and the copy was kept aside. Once the notebook is saved to its own file, it is removed.
  std::string keptCopy;
  uint8_t untitled = 0;
  // Where the view's window is to stand, as the notebook's file recorded it (an empty rectangle:
  // the window's default place); the shell keeps it on screen.
  ViewWindowRect windowRect;
  // The point of the notebook the file recorded at the window's top left (its scroll position),
  // until the window first shows the whole notebook laid out; the shell then scrolls there and
  // clears it.
  std::optional<ZonePoint> scrollToShow;
};

// A path is never cut short: one that a view cannot keep (kViewPathSize bytes with its end)
// raises the failure of reading or of saving that file with the reason "File name too long".
void RefuseUnkeptPath(const char* path, bool saving);
// Copies path into a view's path field, refusing it as above when it does not fit.
void CopyViewPath(char* field, const char* path, bool saving);

// The recovery path of a notebook path: beside it, its whole file name with ".rec" appended
// ("paper.v1.zvn.rec"), so that it never names the notebook itself and two notebooks never
// share one.
std::string RecoveryPathOf(const char* path);
// A new document with its first view: an untitled one takes the next untitled name as its path;
// otherwise path (also the opening path). Not modified, no file held. A path too long to keep
// raises (nothing is made).
NotebookView* NewNotebookDocAndView(const char* path, bool untitled);
// The next "Untitled n.zvn" name; the counter goes up by one.
void NextUntitledName(char* buffer, int size);

// Every view (items are NotebookView*).
PtrList& ViewList();

// Makes the view's port the layout port with the document's math style, lays the root out and
// places it half a layout unit in from the top left.
void PrepareViewForDoc(NotebookView* view, NotebookDoc* doc);

}  // namespace zv
