/*
 * Keeps the list of open views and ties each view to its document and its paths. A view attaches
 * to its document and joins the list when constructed; its destructor reverses both and clears the
 * global pointers that still name it. Activating and deactivating set the front view and pass the
 * change on to the document. A path handed in is checked for length before it is stored, and a new
 * view is made only after that check.
 */
#include "core/notebook_view.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/current_document.h"
#include "core/view_services.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

int gUntitledCounter = 1;

}  // namespace

// The longest path kept is 1031 bytes, which leaves one for the terminating NUL; null passes.
void RefuseUnkeptPath(const char* path, bool saving) {
  if (path && std::strlen(path) >= static_cast<size_t>(kViewPathSize))
    FailFileError(saving ? FileAction::kSave : FileAction::kRead, ENAMETOOLONG, path);
}

void CopyViewPath(char* field, const char* path, bool saving) {
  const char* text = path ? path : "";
  RefuseUnkeptPath(text, saving);
  std::memcpy(field, text, std::strlen(text) + 1);
}

PtrList& ViewList() {
  static PtrList views;
  return views;
}

NotebookView::NotebookView(NotebookDoc* document) : doc(document) {
  // Attaching can raise, so it comes before the list is touched; a view that failed to attach is
  // never listed.
  doc->attachView(this);
  ViewList().append(this);
}

NotebookView::~NotebookView() {
  NoRaiseScope noRaise;
  if (heldFile) std::fclose(heldFile);
  ViewList().remove(this);
  if (gCurView == this) gCurView = nullptr;
  if (gPrevView == this) gPrevView = nullptr;
  if (gFrontView == this) gFrontView = nullptr;
  // Detaching comes last because the document goes with its last view.
  divorce(doc, this);
}

void NotebookView::activate() {
  gFrontView = this;
  doc->activateView(this);
  CountEdits(0);
}

void NotebookView::deactivate() {
  CountEdits(0);
  gFrontView = nullptr;
  doc->deactivateView(this);
}

bool NotebookView::canCloseView(bool recovery) {
  if (recovery && doc->viewCount == 1) {
    // A recovery name the view cannot keep leaves it untitled: a later save then asks where.
    const std::string recoveryPath = RecoveryPathOf(path);
    if (recoveryPath.size() < static_cast<size_t>(kViewPathSize))
      std::memcpy(path, recoveryPath.c_str(), recoveryPath.size() + 1);
    else
      untitled = 1;
    // The remembered file state belonged to the old path, so it goes back to unknown.
    savedFile = PathEntry{};
  }
  return true;
}

NotebookView* NewNotebookDocAndView(const char* path, bool untitled) {
  RefuseUnkeptPath(path, false);
  auto* view = new NotebookView(new NotebookDoc);
  if (untitled)
    NextUntitledName(view->path, kViewPathSize);
  else
    CopyViewPath(view->path, path, false);
  // An untitled copy still remembers the path it was opened from.
  if (path) CopyViewPath(view->openingPath, path, false);
  view->untitled = untitled ? 1 : 0;
  view->doc->modified = 0;
  return view;
}

// The first "%d" is replaced by hand, so other percent signs are copied unchanged. Output stops at
// size - 1 bytes: with size 5, "%d.zvn" and count 12 give "12.z".
void NextUntitledName(char* buffer, int size) {
  if (size <= 0) return;
  const char* format = FindStringResource(kStrUntitledName);
  if (format == nullptr) format = "%d";
  char number[12];
  *std::to_chars(number, number + sizeof number - 1, gUntitledCounter++).ptr = '\0';
  const char* mark = std::strstr(format, "%d");
  int used = 0;
  auto put = [&](const char* text, size_t n) {
    for (size_t i = 0; i < n && used < size - 1; ++i) buffer[used++] = text[i];
  };
  if (mark) {
    put(format, static_cast<size_t>(mark - format));
    put(number, std::strlen(number));
    put(mark + 2, std::strlen(mark + 2));
  } else {
    put(format, std::strlen(format));
  }
  buffer[used] = '\0';
}

void PrepareViewForDoc(NotebookView* view, NotebookDoc* doc) {
  ViewServices& services = View();
  // The port is set first because the root is laid out for it.
  services.UseViewPort(view);
  services.SizeObj(doc->root);
  int32_t margin = services.LayoutUnit() / 2;
  MoveObjBoxTo(doc->root, margin, margin);
}

std::string RecoveryPathOf(const char* path) {
  static constexpr char kExtension[] = ".rec";
  return std::string(path ? path : "") + kExtension;
}

}  // namespace zv
