#include "shell/app/application.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/system_utils.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/file_types.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/objects.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "graphs/graph_motion.h"
#include "graphs/graph_services.h"
#include "ole/formula_pictures.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/sys/instance_channel.h"
#include "platform/sys/paths.h"
#include "platform/win/key_translation.h"
#include "platform/win/mdi.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/picture_cache.h"
#include "richtext/comments.h"
#include "richtext/style_readout.h"
#include "shell/app/command_line.h"
#include "shell/app/crash_notice.h"
#include "shell/app/command_table.h"
#include "shell/app/comment_services.h"
#include "shell/app/context_menus.h"
#include "shell/app/desktop_registration.h"
#include "shell/app/example_steps.h"
#include "shell/app/frame_placement.h"
#include "shell/app/help_pages.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_commands.h"
#include "shell/app/notebook_drop.h"
#include "shell/app/notebook_window.h"
#include "shell/app/open_serving.h"
#include "shell/app/palette_window.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/shell_commands.h"
#include "shell/app/shell_host.h"
#include "shell/app/shell_view_services.h"
#include "shell/app/splash.h"
#include "shell/app/document_controls.h"
#include "shell/app/text_rule_dialogs.h"
#include "shell/app/toolbars.h"
#include "shell/app/window_classes.h"
#include "shell/print/print_setup.h"
#include "shell/print/printing.h"
#include "shell/ui/arrow_button.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/hover_tips.h"
#include "shell/ui/keyboard.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/popup_menus.h"
#include "shell/ui/popup_tracking.h"
#include "shell/ui/preferences.h"
#include "shell/windows/mouse_tracking.h"
#include "shell/windows/scroll_steps.h"
#include "view/edit/command_codes.h"
#include "view/edit/router.h"
#include "view/palette/palette_drawing.h"
#include "view/select/click.h"
#include "view/select/highlight.h"
#include "view/select/right_click.h"

namespace zv {
namespace {

constexpr const char* kFrameClass = "ZVMZVMainFrame";
constexpr const char* kMenuBarClass = "ZVMenuBar";
constexpr const char* kStatusBarClass = "ZVStatusBar";
constexpr int kMenuBarHeight = 22;
constexpr int kStatusBarHeight = 20;
constexpr int kMenuTitlePad = 10;

std::string MenuTitle(const std::string& text) {
  std::string title;
  for (char c : text)
    if (c != '&') title += c;
  return title;
}

// The x extents of the menu bar's titles, from the left.
std::vector<std::pair<int, int>> TitleExtents(win::HDC dc) {
  std::vector<std::pair<int, int>> extents;
  Menu* bar = FrameMenuBar();
  if (bar == nullptr) return extents;
  int x = 4;
  for (int i = 0; i < bar->Count(); ++i) {
    const std::string title = MenuTitle(bar->ItemAt(i)->text);
    win::SIZE size{};
    win::GetTextExtentPoint32(dc, title.c_str(), static_cast<int>(title.size()), &size);
    const int width = size.cx + 2 * kMenuTitlePad;
    extents.emplace_back(x, x + width);
    x += width;
  }
  return extents;
}

win::LRESULT PaintStrip(win::HWND window, const std::vector<std::string>& texts, bool menu) {
  win::PAINTSTRUCT paint;
  win::HDC dc = win::BeginPaint(window, &paint);
  win::RECT rect;
  win::GetClientRect(window, &rect);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::SetBkColor(dc, win::GetSysColor(win::COLOR_BTNFACE));
  win::SetTextColor(dc, win::GetSysColor(win::COLOR_MENUTEXT));
  win::ExtTextOut(dc, 0, 0, win::ETO_OPAQUE, &rect, "", 0, nullptr);
  if (menu) {
    const auto extents = TitleExtents(dc);
    for (size_t i = 0; i < extents.size() && i < texts.size(); ++i)
      win::ExtTextOut(dc, extents[i].first + kMenuTitlePad, 4, 0, nullptr, texts[i].c_str(),
                      static_cast<int>(texts[i].size()), nullptr);
    PaintDocumentControls(dc, window, App().client);
  } else if (!texts.empty()) {
    win::ExtTextOut(dc, 6, 3, 0, nullptr, texts[0].c_str(), static_cast<int>(texts[0].size()), nullptr);
  }
  win::EndPaint(window, &paint);
  return 0;
}

// Opens the pop-up of the title under x and sends the chosen item to the frame.
void OpenMenuAt(win::HWND window, int x) {
  Menu* bar = FrameMenuBar();
  if (bar == nullptr) return;
  win::HDC dc = win::GetDC(window);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  const auto extents = TitleExtents(dc);
  win::ReleaseDC(window, dc);
  for (size_t i = 0; i < extents.size(); ++i) {
    if (x < extents[i].first || x >= extents[i].second) continue;
    const MenuItem* item = bar->ItemAt(static_cast<int>(i));
    if (item == nullptr || !item->submenu) return;
    win::POINT below{extents[i].first, kMenuBarHeight};
    win::ClientToScreen(window, &below);
    // The items as they stand now (Undo and Redo follow every key); while an open runs, as they
    // stood before it, since the notebook being read has no state to show yet.
    if (ViewBeingOpened() == nullptr) UpdateMenuChecks();
    const int id = TrackPopupMenu(*item->submenu, below, App().frame);
    if (id != 0) win::SendMessage(App().frame, win::WM_COMMAND, static_cast<win::WPARAM>(id), 0);
    return;
  }
}

// Alt with the access key of a menu title ("&File": F) opens that menu as a click on the title
// does; false when no title has that key.
bool OpenMenuByAccessKey(win::WPARAM key) {
  Menu* bar = FrameMenuBar();
  if (bar == nullptr || App().menuBar == nullptr || key > 0xFF || !std::isalnum(static_cast<int>(key))) return false;
  win::HDC dc = win::GetDC(App().menuBar);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  const auto extents = TitleExtents(dc);
  win::ReleaseDC(App().menuBar, dc);
  for (size_t i = 0; i < extents.size(); ++i) {
    const std::string& text = bar->ItemAt(static_cast<int>(i))->text;
    const size_t mark = text.find('&');
    if (mark == std::string::npos || mark + 1 >= text.size()) continue;
    if (std::toupper(static_cast<unsigned char>(text[mark + 1])) != std::toupper(static_cast<int>(key))) continue;
    OpenMenuAt(App().menuBar, extents[i].first);
    return true;
  }
  return false;
}

win::LRESULT MenuBarProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_PAINT: {
      std::vector<std::string> titles;
      if (Menu* bar = FrameMenuBar())
        for (int i = 0; i < bar->Count(); ++i) titles.push_back(MenuTitle(bar->ItemAt(i)->text));
      return PaintStrip(window, titles, true);
    }
    // While an open runs, the buttons of its maximised window wait with it: only the menus open.
    case win::WM_LBUTTONDOWN:
      if (ViewBeingOpened() != nullptr ||
          !PressDocumentControl(window, App().client, {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)}))
        OpenMenuAt(window, win::GET_X_LPARAM(lParam));
      return 0;
    case win::WM_MOUSEMOVE:
    case win::WM_LBUTTONUP:
      if (ViewBeingOpened() != nullptr) return 0;
      TrackDocumentControl(window, App().client, {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)},
                           message == win::WM_LBUTTONUP);
      return 0;
    case win::WM_SETFOCUS:
      // The menu bar takes no keys: a click on it leaves them with the front notebook.
      if (App().frame != nullptr) win::SetFocus(App().frame);
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

win::LRESULT StatusBarProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  if (message == win::WM_PAINT) return PaintStrip(window, {App().status}, false);
  if (message == win::WM_SETFOCUS && App().frame != nullptr) {
    win::SetFocus(App().frame);
    return 0;
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

void LayoutFrame(int width, int height) {
  AppState& app = App();
  if (app.menuBar) win::MoveWindow(app.menuBar, 0, 0, width, kMenuBarHeight, 1);
  // The toolbar band under the menu bar, the notebooks under it.
  const int band = ToolbarBandHeight();
  if (win::HWND toolbars = ToolbarBandWindow()) win::MoveWindow(toolbars, 0, kMenuBarHeight, width, band, 1);
  const int top = kMenuBarHeight + band;
  if (app.client) win::MoveWindow(app.client, 0, top, width, std::max(0, height - top - kStatusBarHeight), 1);
  if (app.statusBar) win::MoveWindow(app.statusBar, 0, height - kStatusBarHeight, width, kStatusBarHeight, 1);
}

win::HWND ActiveNotebookWindow() {
  NotebookWidget* widget = FrontNotebookWidget();
  return widget && widget->pane() ? widget->pane()->window() : nullptr;
}

// The message the frame gets when a copy started later handed it paths.
win::UINT FileHandOffMessage() {
  static const win::UINT message = win::RegisterWindowMessage("ZorvantaFileOpen");
  return message;
}

bool OpenStartupFile(const std::string* path);

// Opens what a later copy handed over: only an existing notebook file is taken.
void OpenHandedFiles() {
  while (std::optional<std::string> path = TakeHandedPath()) {
    const char type = FileTypeOfExtension(PathExtension(path->c_str()));
    const bool notebook = type == 'n' || type == 'N' || type == 'P';
    if (notebook && FileTypeOfPath(path->c_str()) != 'd' && FileExists(*path)) OpenStartupFile(&*path);
  }
}

// The frame's timer that looks again for a hand-off held back by a question.
constexpr win::UINT_PTR kHandOffTimer = 0x5A48;
constexpr win::UINT kHandOffRetryMilliseconds = 100;

// Takes a hand-off, unless a question is up (its dialog keeps the frame disabled): the command
// that asked must finish on the notebook it started on, so the handed files wait, and open
// once the question has its answer.
void TakeHandOff(win::HWND frame) {
  if (!win::IsWindowEnabled(frame)) {
    win::SetTimer(frame, kHandOffTimer, kHandOffRetryMilliseconds, nullptr);
    return;
  }
  win::KillTimer(frame, kHandOffTimer);
  OpenHandedFiles();
}

// The status line's help for the menu item the mouse or keys selected (the item's string is its
// id + 860); a submenu, a closed menu or an item without help shows the default status.
void ShowMenuItemHelp(unsigned id, unsigned flags) {
  constexpr int kMenuHelpStringOffset = 860;
  const char* help = nullptr;
  if (!(flags & win::MF_POPUP) && flags != win::kMenuSelectClosed && id != 0)
    help = LoadAppString(static_cast<int>(id) + kMenuHelpStringOffset);
  SetStatusText(help != nullptr && *help != '\0' ? help : nullptr);
}

win::LRESULT FrameProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  AppState& app = App();
  switch (message) {
    case win::WM_SIZE:
      LayoutFrame(win::LOWORD(static_cast<uintptr_t>(lParam)), win::HIWORD(static_cast<uintptr_t>(lParam)));
      return 0;
    case win::WM_COMMAND: {
      if (DeferCommandWhileOpening(wParam)) return 0;
      // The active notebook runs menu commands; with none, only the file commands that need no
      // notebook run.
      if (win::HWND child = ActiveNotebookWindow()) {
        if (win::SendMessage(child, message, wParam, lParam) == 0) return 0;
      } else if (DoMenuCommand(win::LOWORD(wParam))) {
        // Commands that need a notebook do nothing here.
        return 0;
      }
      return win::DefFrameProc(window, app.client, message, wParam, lParam);
    }
    case win::WM_CLOSE:
      CloseAllNotebooks(false);
      return 0;
    case win::WM_MENUSELECT:
      ShowMenuItemHelp(win::LOWORD(wParam), win::HIWORD(wParam));
      return 0;
    case win::WM_HELP:
      // F1 in a menu, a dialog or a window that does not take it itself.
      OpenHelpForF1(win::GetKeyState(win::VK_SHIFT) < 0, win::GetKeyState(win::VK_CONTROL) < 0,
                    win::GetKeyState(win::VK_MENU) < 0);
      return 1;
    case win::WM_TIMER:
      if (wParam != kHandOffTimer) break;
      TakeHandOff(window);
      return 0;
    case win::WM_QUERYENDSESSION:
      return QueryCloseAllNotebooks() ? 1 : 0;
    case win::WM_ENDSESSION:
      // Every notebook was asked about its changes already: they close without asking again.
      if (wParam != 0) CloseAllNotebooks(true);
      return 0;
    default:
      if (message == FileHandOffMessage()) {
        TakeHandOff(window);
        return 0;
      }
      break;
  }
  return win::DefFrameProc(window, app.client, message, wParam, lParam);
}

// While one lives, only one item of a pop-up menu can be chosen; all are enabled again after.
class OnlyMenuItem {
 public:
  OnlyMenuItem(Menu* menu, int item) : menu_(menu) {
    for (int i = 0; menu_ != nullptr && i < menu_->Count(); ++i)
      menu_->EnableCommand(menu_->ItemAt(i)->id, menu_->ItemAt(i)->id == item);
  }
  ~OnlyMenuItem() {
    for (int i = 0; menu_ != nullptr && i < menu_->Count(); ++i) menu_->EnableCommand(menu_->ItemAt(i)->id, true);
  }
  OnlyMenuItem(const OnlyMenuItem&) = delete;
  OnlyMenuItem& operator=(const OnlyMenuItem&) = delete;

 private:
  Menu* menu_;
};

// The value of the colour menu's "Other..." in its value table.
constexpr int32_t kOtherColourValue = -1;

// A pop-up choice of a notebook sentence clicked in the window the click runs in. A colour's
// "Other..." asks for the colour: the choice holds the colour chosen, or, cancelled, stays as it
// was.
int TrackNotebookPopup(PopupChoice& choice, ZonePoint point, int dx, int dy, int onlyItem) {
  oWidget* port = ClickPort();
  if (port == nullptr) return 0;
  OnlyMenuItem only(onlyItem != 0 ? GetPopupMenu(choice.menu) : nullptr, onlyItem);
  if (choice.menu == kContextMenuEditing || choice.menu == kContextMenuComment)
    if (Menu* menu = GetPopupMenu(choice.menu)) EnableContextMenuItems(*menu);
  const PopupChoice before = choice;
  const int tracked = TrackPopupChoice(choice, point, *port, dx, dy);
  if (tracked == 0 || choice.menu != kColourMenu || choice.value != kOtherColourValue)
    return tracked;
  uint32_t colour = static_cast<uint32_t>(before.value);
  if (!AskUserColor(colour)) {
    choice = before;
    return 0;
  }
  choice.value = static_cast<int32_t>(colour);
  return 2;
}

// Clears a flag however the scope ends.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// A button press or double click in a notebook window: the pane's click (the right button: its
// right click) runs with the point in its coordinates, its hover tracking on, a failure shown as
// an alert. A press that comes while a click is still running (inside its drag) is dropped.
void NotebookMouseDown(win::HWND window, PaneWidget& pane, win::UINT message, win::LPARAM lParam) {
  static bool busy = false;
  if (busy) return;
  FlagScope running(busy);
  ReadModifierKeys();
  // The window clicked becomes the active one (the MDI client says nothing when its child is
  // active there already).
  if (ActivePane() != &pane) pane.activate();
  if (ActivePane() != &pane) pane.becomeActive();
  HoverWidget* hover = HoverWidgetOf(window);
  if (hover != nullptr) HoverTrackingOn(hover, true);
  const ZonePoint point = pane.fromClient({win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)});
  DoubleClick() = message == win::WM_LBUTTONDBLCLK;
  const bool right = message == win::WM_RBUTTONDOWN;
  // The pane may be gone afterwards.
  const int failure = RunGuarded([&] { right ? pane.rightClick(point) : pane.click(point); });
  DoubleClick() = false;
  if (failure != 0) {
    ClearFailing();
    AlertById(failure);
  }
  if (hover != nullptr) HoverTrackingOn(hover, false);
}

// An input method committed a character the notebook's 8-bit set has no byte for: nothing is
// typed, and the status line says which character it was.
void ReportUntypableCharacter(uint32_t codePoint) {
  constexpr int kStrCharacterNotInSet = 1399;
  const char* format = LoadAppString(kStrCharacterNotInSet);
  char text[160];
  std::snprintf(text, sizeof text, format != nullptr ? format : "U+%04X", static_cast<unsigned>(codePoint));
  PlayAlertBeep();
  SetStatusText(text);
}

win::LRESULT NotebookWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  // The menu bar shows the buttons of the active notebook window while it is maximised.
  if ((message == win::WM_SIZE || message == win::WM_MDIACTIVATE || message == win::WM_DESTROY) && App().menuBar != nullptr)
    win::InvalidateRect(App().menuBar, nullptr, 0);
  PaneWidget* pane = PaneOfWindow(window);
  if (pane == nullptr) return win::DefMDIChildProc(window, message, wParam, lParam);
  switch (message) {
    case win::WM_COMMAND:
      return DoMenuCommand(win::LOWORD(wParam)) ? 0 : 1;
    case win::WM_PAINT:
      // While "Print Wide?" is up the notebook is laid out for the printer, and while its open
      // runs the notebook is not read yet: the pane waits.
      if (CurrentPrintJob().printWide || PaintWaitsForTheOpen(*pane)) {
        win::ValidateRect(window, nullptr);
        return 0;
      }
      PaintPane(*pane);
      return 0;
    case win::WM_ERASEBKGND:
      return pane->placed ? 1 : win::DefMDIChildProc(window, message, wParam, lParam);
    case win::WM_SIZE:
      // The page-width marks stand at the window's edges: all of it is drawn again.
      if (wParam != win::SIZE_MINIMIZED) {
        pane->fitToClient();
        pane->invalidate(nullptr);
      }
      return win::DefMDIChildProc(window, message, wParam, lParam);
    case win::WM_MDIACTIVATE:
      if (reinterpret_cast<win::HWND>(lParam) == window) pane->becomeActive();
      return 0;
    case win::WM_SETFOCUS:
      // A click in a notebook window behind another makes it the MDI client's active window,
      // in front.
      win::DefMDIChildProc(window, message, wParam, lParam);
      if (PaneOfWindow(window) == pane) pane->becomeActive();
      return 0;
    case win::WM_CHAR:
      return CharMessageToFocus(static_cast<unsigned>(wParam)) ? 0 : win::DefMDIChildProc(window, message, wParam, lParam);
    case win::WM_IME_CHAR:
      ReportUntypableCharacter(static_cast<uint32_t>(wParam));
      return 0;
    case win::WM_VSCROLL:
    case win::WM_HSCROLL:
    case win::WM_MOUSEWHEEL:
      if (auto* view = dynamic_cast<PanoramaWidget*>(pane->content)) return ScrollSteps(*view, message, wParam);
      return 0;
    case win::WM_CLOSE:
      pane->close();
      return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
      NotebookMouseDown(window, *pane, message, lParam);
      return 0;
    case win::WM_LBUTTONUP:
      if (ActivePane() != nullptr) UpdateCursorAtMouse();
      return 0;
    case win::WM_MOUSEMOVE:
      HandleMouseMove(window, {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)});
      return 0;
    case win::WM_KEYDOWN:
    case win::WM_KEYUP:
    case win::WM_SYSKEYDOWN:
    case win::WM_SYSKEYUP:
      // Control over the selection changes what the pointer would do.
      if (wParam == win::VK_SHIFT || wParam == win::VK_CONTROL || wParam == win::VK_MENU) UpdateCursorAtMouse();
      return win::DefMDIChildProc(window, message, wParam, lParam);
    case win::WM_SETCURSOR:
      return SetCursorForHit(win::LOWORD(static_cast<uintptr_t>(lParam))) ? 1 : win::DefMDIChildProc(window, message, wParam, lParam);
    default:
      return win::DefMDIChildProc(window, message, wParam, lParam);
  }
}

class ShellPaneServices : public PaneServices {
 public:
  bool ModalDialogUp() override { return CurrentDialog() != nullptr; }
  win::HWND MdiClient() override { return App().client; }
  void RequestQuit() override {
    if (!App().startingUp) zv::RequestQuit(0);
  }
};

int FromKeystrokeTable(int keyCode) {
  return keyCode >= 0 && keyCode < 2048 ? static_cast<int>(KeyCommandTable()[static_cast<size_t>(keyCode)]) : 0;
}

void RegisterWindowClasses() {
  RegisterShellWindowClass(kFrameClass, FrameProc, win::COLOR_APPWORKSPACE);
  RegisterShellWindowClass(kMenuBarClass, MenuBarProc, win::COLOR_BTNFACE);
  RegisterShellWindowClass(kStatusBarClass, StatusBarProc, win::COLOR_BTNFACE);
  RegisterShellWindowClass(kNotebookPaneClass, NotebookWndProc, win::COLOR_WINDOW);
  RegisterToolPaneClass();
  RegisterToolbarClasses();
  RegisterArrowButtonClass();
  StartIdleTimer();
}

void CreateMainFrame() {
  AppState& app = App();
  app.frame = win::CreateWindow(kFrameClass, "Zorvanta", win::WS_OVERLAPPEDWINDOW | win::WS_CLIPCHILDREN, 40, 40, 820,
                                600, nullptr, nullptr, nullptr, nullptr);
  PlaceMainFrame(app.frame, LoadPreferences());
  const win::DWORD child = win::WS_CHILD | win::WS_VISIBLE | win::WS_CLIPCHILDREN;
  app.menuBar = win::CreateWindow(kMenuBarClass, "", child, 0, 0, 820, kMenuBarHeight, app.frame, nullptr, nullptr, nullptr);
  win::CLIENTCREATESTRUCT clientCreate;
  app.client = win::CreateWindow(win::kMdiClientClass, "", child, 0, kMenuBarHeight, 820, 500, app.frame, nullptr,
                                 nullptr, &clientCreate);
  app.statusBar = win::CreateWindow(kStatusBarClass, "", child, 0, 580, 820, kStatusBarHeight, app.frame, nullptr,
                                    nullptr, nullptr);
  CreateToolbars(app.frame);
  SetPaletteOwner(app.frame, app.client, ApplyDocumentSettings);
  win::RECT rect;
  win::GetClientRect(app.frame, &rect);
  LayoutFrame(rect.right, rect.bottom);
  // Dialogs belong to the frame: they stay in front of it and it takes no input while one is up.
  DialogOwner() = app.frame;
}

// Installs, removes or refreshes the desktop registration as the line asks; false, after telling
// why on the error output, when a registration the line asked for could not be made or removed.
bool UpdateRegistrationFor(const CommandLine& line) {
  const AppPaths& paths = CurrentAppPaths();
  const RegistrationRequest request = RegistrationRequestOf(line);
  const RegistrationOutcome outcome = UpdateDesktopRegistration(
      request, paths.userDataHome, paths.programFolder + paths.programName);
  if (request == RegistrationRequest::kRefresh || outcome.failed == 0) return true;
  const int message = request == RegistrationRequest::kRemove ? kStrRegistrationNotRemoved
                                                              : kStrRegistrationNotWritten;
  std::fprintf(stderr, LoadAppString(message), paths.userDataHome.c_str());
  std::fputc('\n', stderr);
  return false;
}

// Whether a notebook window came of it: one that failed to read (its alert shown) or was stopped
// with Escape counts as none.
bool OpenStartupFile(const std::string* path) {
  NotebookView* view = nullptr;
  const int failure = RunGuarded([&] {
    if (path != nullptr) {
      const char type = FileTypeOfExtension(PathExtension(path->c_str()));
      if (type == 'N')
        view = OpenNotebookByPath(path->c_str(), true);
      else
        view = OpenNotebookOrItsRecovery(path->c_str());
    } else {
      view = NewNotebook();
    }
  });
  if (failure == 0) return view != nullptr;
  ClearFailing();
  AlertById(failure);
  return false;
}

}  // namespace

void RegisterShellWindowClass(const char* name, win::WNDPROC procedure, int background) {
  win::WNDCLASS windowClass;
  windowClass.style = win::CS_DBLCLKS;
  windowClass.lpfnWndProc = procedure;
  windowClass.cbWndExtra = 4;
  windowClass.hbrBackground = reinterpret_cast<win::HBRUSH>(static_cast<intptr_t>(background + 1));
  windowClass.lpszClassName = name;
  win::RegisterClass(&windowClass);
}

bool StartEngineModules(bool installCrashHandlers) {
  if (!StartEngine(installCrashHandlers)) return false;
  InstallGraphMotionHook();
  RegisterCommentRecords();
  StartDeriveModule();
  InstallGraphServices();
  InstallCommentServices();
  // The comment-font button of the palette shows the edited comment's selection.
  SetCommentFontPainter(DrawStyleSample);
  SetStyleButtonSource(CommentStyleButtonFace);
  StyleReadout().changed = InvalidatePaletteButtons;
  InstallFormulaPictures();
  return true;
}

void StopEngineModules() {
  RemoveFormulaPictures();
  StyleReadout().changed = nullptr;
  SetCommentFontPainter(nullptr);
  SetStyleButtonSource(nullptr);
  RemoveCommentServices();
  RemoveGraphServices();
  StopDeriveModule();
  UndoReset();
  StopEngine();
}

std::optional<int> HandToRunningInstance(const std::vector<std::string>& arguments) {
  const CommandLine line = ParseCommandLine(JoinArguments(arguments), [](const std::string& path) { return FileExists(path); });
  if (line.embedding || !SendPathsToRunningInstance(line.files)) return std::nullopt;
  // The registration switches take effect even when the files went to a copy already running.
  if (!line.setup && !line.uninstall) return 0;
  InitAppPaths();
  return UpdateRegistrationFor(line) ? 0 : 1;
}

bool StartApplication(const std::vector<std::string>& arguments) {
  AppState& app = App();
  app = AppState{};
  app.runCommand = RunCommand;
  // No busy cursor and no Escape check until start-up is done.
  Poll().suppressed = true;
  win::EnsureGuiApplication();
  SetHost(&TheShellHost());
  // A write past the user's file-size limit fails with EFBIG and is reported like a full disk;
  // the signal's default would end the program with every notebook in it.
  std::signal(SIGXFSZ, SIG_IGN);
  InitAppPaths();
  const CommandLine line = ParseCommandLine(JoinArguments(arguments), [](const std::string& path) { return FileExists(path); });
  app.registrationFailed = !UpdateRegistrationFor(line);
  if (!StartEngineModules(true)) {
    AlertById(kErrOutOfMemory);
    return false;
  }
  static ShellPaneServices paneServices;
  InstallPaneServices(&paneServices);
  const int failure = RunGuarded([&] {
    InitDisplayColors();
    InitPrintSetup();
    RegisterWindowClasses();
    CreateMainFrame();
    HoldBackWhileOpening(true);
    InitMainMenu(BuildMainMenuTemplate(), [](intptr_t) { DoMenuCommand(kMenuAbout); });
    InstallPopupChoiceTexts();
    InitKeyboard();
    SetWebPageOpener([](const char* page) { OpenKeyHelpPage(page); });
    InstallTextRuleDialogs();
    SetKeyCommandLookup(FromKeystrokeTable);
    InstallShellViewServices();
    InstallNotebookDrop();
    InstallExampleSteps();
    const Settings preferences = LoadPreferences();
    InitHoverTips(preferences);
    LoadCommentPictureForms(preferences);
    InstallMouseTracking();
    SetPopupChoiceTracker(TrackNotebookPopup);
    win::SetWindowText(app.frame, LoadAppString(kStrAppTitle));
    SetStatusText(nullptr);
    win::ShowWindow(app.frame, win::SW_SHOW);
    // Over the main window, beside the working program: start-up goes on at once.
    ShowSplash(line.showSplash && !line.embedding, app.frame);
    // Copies started later hand their files to this one (without a safe folder for the socket,
    // each copy runs on its own).
    if (!line.embedding) ListenForOtherInstances(app.frame, FileHandOffMessage());
  });
  if (failure != 0) {
    CloseSplash();
    ClearFailing();
    AlertById(failure);
    return false;
  }
  PrepareCrashReport();
  // The notebooks named on the command line open as every other open does: a long one shows the
  // wait cursor and Escape stops it.
  Poll().suppressed = false;
  int opened = 0;
  for (const std::string& path : line.files) {
    EndBusyStretch();
    opened += OpenStartupFile(&path) ? 1 : 0;
  }
  if (opened == 0) OpenStartupFile(nullptr);
  // The front notebook's palette comes up beside it.
  RunGuarded([] { ApplyPaletteSettings(); });
  UpdateMenuChecks();
  app.startingUp = false;
  Poll().suppressed = false;
  return !app.quit;
}

bool PumpMessages() {
  AppState& app = App();
  RunWhatWaitedForTheOpen();
  win::MSG message;
  while (!app.quit && win::PeekMessage(&message, nullptr, 0, 0, win::PM_REMOVE)) {
    if (message.message == win::WM_QUIT) {
      app.quit = true;
      app.exitCode = static_cast<int>(message.wParam);
      break;
    }
    CloseSplashOnInput(message);
    if (StopCascadeOnEscape(message)) continue;
    // Control+F4 closes the active notebook window, Control+F6 goes to the next one.
    if (win::TranslateMDISysAccel(MdiClient(), &message)) {
      ApplyChangesInFront();
      SyncSelectionHilites();
      continue;
    }
    // Alt (without Control: Control and Alt together make characters on some keyboards) and a
    // menu title's access key open that menu before the keystroke table sees the key.
    if (message.message == win::WM_SYSKEYDOWN && win::GetKeyState(win::VK_MENU) < 0 &&
        win::GetKeyState(win::VK_CONTROL) >= 0 && OpenMenuByAccessKey(message.wParam)) {
      SyncSelectionHilites();
      continue;
    }
    if (PreTranslateKey(message)) {
      ApplyChangesInFront();
      RevealRequestedSelections();
      SyncSelectionHilites();
      continue;
    }
    win::TranslateMessage(&message);
    try {
      win::DispatchMessage(&message);
    } catch (const std::bad_alloc&) {
      QuitOutOfMemory();
    }
    // What the message changed in selections and layouts shows at the next paint, scrolled to
    // where a command asked.
    ApplyChangesInFront();
    RevealRequestedSelections();
    SyncSelectionHilites();
  }
  if (app.quit) return false;
  RedrawPalette();
  IdleBlinkAndTrack();
  ReComputeIdleStep();
  return true;
}

int RunMainLoop() {
  while (PumpMessages())
    if (!IdleStepDue()) win::WaitMessage();
  const AppState& app = App();
  return app.exitCode != 0 ? app.exitCode : app.registrationFailed ? 1 : 0;
}

void ShutdownApplication() {
  AppState& app = App();
  CloseSplash();
  CloseAllNotebooks(true);
  ClosePaletteWindow();
  SetPaletteOwner(nullptr, nullptr, nullptr);
  DestroyToolbars();
  // The closed notebooks' graph images go with them.
  EvictAllCachedPicts();
  StopIdleTimer();
  HoldBackWhileOpening(false);
  Poll().suppressed = true;
  SetKeyCommandLookup(nullptr);
  SetWebPageOpener(nullptr);
  ShutdownPrintSetup();
  if (app.frame) {
    SaveMainFramePlace(app.frame);
    win::DestroyWindow(app.frame);
  }
  app.frame = app.client = app.menuBar = app.statusBar = nullptr;
  SetPopupChoiceTracker(nullptr);
  FreeHoverTips();
  FreeMainMenu();
  FreePopupMenus();
  InstallViewServices(nullptr);
  InstallPaneServices(nullptr);
  StopListening();
  StopEngineModules();
}

void LayoutMainFrame() {
  if (App().frame == nullptr) return;
  win::RECT rect;
  win::GetClientRect(App().frame, &rect);
  LayoutFrame(rect.right, rect.bottom);
}

win::POINT MenuTitlePoint(int position) {
  win::HDC dc = win::GetDC(App().menuBar);
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  const auto extents = TitleExtents(dc);
  win::ReleaseDC(App().menuBar, dc);
  if (position < 1 || position > static_cast<int>(extents.size())) return {};
  const auto& extent = extents[static_cast<size_t>(position) - 1];
  return {(extent.first + extent.second) / 2, kMenuBarHeight / 2};
}


}  // namespace zv
