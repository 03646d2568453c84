// PaneWidget: a pane that owns a top-level window (a notebook window or a floating tool window)
// and shows one content widget in it; the placing of new windows; painting a pane.
#pragma once

#include <cstdint>

#include "ports/widget.h"

namespace zv {

// Kind flags of a pane.
constexpr uint8_t kDocumentPane = 2;
constexpr uint8_t kResizablePane = 4;
constexpr uint8_t kToolPane = 8;
constexpr uint8_t kPopupPane = 16;  // with kToolPane: a tool window without caption or frame

// The window classes of panes (the application shell registers them with its procedures).
inline constexpr const char* kNotebookPaneClass = "PendrakePane";
inline constexpr const char* kToolPaneClass = "FandrelPane";

// String id raised when a pane's port record cannot be made.
constexpr int kErrNoPortRecord = 595;

// What panes need of the application shell, which installs it; the default does nothing.
class PaneServices {
 public:
  virtual ~PaneServices() = default;
  virtual bool ModalDialogUp() { return false; }
  // The MDI client that holds the notebook windows, or null (they are top-level windows then).
  virtual win::HWND MdiClient() { return nullptr; }
  // A floating tool window activated most recently, or null.
  virtual win::HWND LastActiveToolWindow() { return nullptr; }
  // The document panes changed: the menus show the windows.
  virtual void MenusChanged() {}
  // The last document pane is gone: the program ends.
  virtual void RequestQuit() {}
  // A pane is being destroyed: the shell forgets it (last activated window, tool windows).
  virtual void PaneDestroyed(PaneWidget&) {}
};
void InstallPaneServices(PaneServices* services);
PaneServices& Panes();

class PaneWidget : public WindowWidget {
 public:
  PaneWidget() = default;
  // Forgets the window's widget, leaves the window list, counts a document pane down (the last
  // one asks the program to quit) and destroys the window, then the tree below.
  ~PaneWidget() override;

  // Makes the window: a floating tool window (kind 8), or a notebook window (a child of the MDI
  // client when the shell has one), at `zone` or placed by default. Raises 595 when the port record cannot be
  // made. Without a window (its class is missing) the pane stays windowless.
  virtual void createWindow(const char* title, const Zone* zone, uint8_t kindFlags);

  void place() override;
  void activate() override;
  void getScreenZone(Zone& zone) override;
  void setTitle(const char* text) override;
  void getTitle(char* buffer, int size) override;
  void invalidate(const Zone* zone) override;
  bool needsDrawing(const Zone* zone) override;
  // Asks canClose; when it agrees, destroys the window and this pane. The result is canClose's.
  bool close() override;
  bool deadKey(int key, int flag) override;
  bool key(int keyCode) override;
  bool doubleByteKey(int character) override;
  void becomeActive() override;
  void resignActive() override;
  void blinkCaret() override;
  bool idle() override;
  bool floatsOverDocuments() const override { return (kind & kToolPane) != 0; }

  // Grows the pane (and so its content) to the window's client size.
  void fitToClient();
  // The MDI client the pane's window is a child of, or null.
  win::HWND mdiClient() const;

  WindowWidget* content = nullptr;
  uint32_t spare = 0;
  uint8_t kind = 0;
  bool placed = false;
  void* oleObject = nullptr;
};

// The pane a window belongs to (its GWL_USERDATA), or null.
PaneWidget* PaneOfWindow(win::HWND window);

// Makes a pane with its own window for `content` (a palette) and attaches the content at the
// pane's bounds.
PaneWidget* CreatePalettePane(WindowWidget& content, const char* title, const Zone* zone, uint8_t kindFlags);

struct SizeLimits {
  int minWidth, minHeight, maxWidth, maxHeight;
};
// The rectangle (wanted, or the area when null) moved and cut to stay in the area clear of the
// obstacle, within the limits.
void AvoidRect(const win::RECT& area, const win::RECT& obstacle, const win::RECT* wanted, win::RECT& result,
               const SizeLimits& limits);
// Moves a new window off the floating tool pane and limits it to 1,600 x 1,200.
void PlaceNewWindow(win::HWND window, const win::RECT& zone);

// Paints the pane's window: draws the tree where the window's update region needs it, in a paint
// context. A failure while drawing is dropped, so a broken object never blocks painting.
void PaintPane(PaneWidget& pane);
// The pane being painted, or null.
PaneWidget* PanePainting();

}  // namespace zv
