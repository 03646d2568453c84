#include "shell/app/notebook_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/app_text.h"
#include "base/interrupt_poll.h"
#include "core/change_report.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "platform/win/window_placement.h"
#include "shell/app/app_context.h"
#include "shell/app/command_table.h"
#include "shell/app/context_menus.h"
#include "shell/app/developer_mode.h"
#include "shell/app/frame_placement.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/file_dialogs.h"
#include "shell/ui/keyboard.h"
#include "shell/ui/main_menu.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/router.h"
#include "view/layout/cached_rows.h"
#include "view/layout/change_pass.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/select/highlight.h"
#include "view/select/hover.h"
#include "view/select/notebook_mouse.h"
#include "view/select/page_marks.h"
#include "view/select/right_click.h"

namespace zv {
namespace {

constexpr int32_t kMargin = 16;
// The Escape key's internal key code (a special key).
constexpr int kEscapeKeyCode = kKeySpecial | 0x1B;

std::vector<NotebookWidget*>& Widgets() {
  static std::vector<NotebookWidget*> widgets;
  return widgets;
}

// The panorama a notebook as laid out needs: its root's extent and a margin.
ZonePoint PanoramaSizeOf(ObjHandle root) {
  const Zone& box = Hdr(root).box;
  return {std::max<int32_t>(box.right + kMargin, 1), std::max<int32_t>(box.bottom + kMargin, 1)};
}

const char* FileNameOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// The window list of the Notebooks menu: choosing a notebook's item brings its window to the front.
void ChooseNotebookWindow(intptr_t data) {
  for (NotebookWidget* widget : Widgets())
    if (reinterpret_cast<intptr_t>(widget) == data) return View().BringViewToFront(widget->view());
}

// Checks the window list's item of `front` (none when null) and no other.
void CheckInWindowList(const NotebookWidget* front) {
  for (NotebookWidget* widget : Widgets())
    CheckAdHocMenuItem(kWindowMenu, ChooseNotebookWindow, reinterpret_cast<intptr_t>(widget), widget == front);
}

}  // namespace

void InvalidateViewPane(NotebookView* view, const Zone* zone) {
  NotebookWidget* widget = view ? WidgetOfView(view) : FrontNotebookWidget();
  if (widget) widget->invalidate(zone);
}

NotebookWidget::NotebookWidget(NotebookView* view) : view_(view) {
  Widgets().push_back(this);
  // A new window fills the notebook area of the frame, its own frame included.
  win::RECT area{};
  if (win::HWND client = Panes().MdiClient()) win::GetClientRect(client, &area);
  win::RECT frame{0, 0, 0, 0};
  win::AdjustWindowRect(&frame, win::WS_CHILD | win::WS_CAPTION, 0);
  const Zone zone{0, 0, area.right - (frame.right - frame.left), area.bottom - (frame.bottom - frame.top), 0, 0};
  pane_ = openWindow(FileNameOf(view->path), area.right > 0 ? &zone : nullptr, kDocumentPane);
  AddAdHocMenuItem(kWindowMenu, FileNameOf(view->path), ChooseNotebookWindow, reinterpret_cast<intptr_t>(this));
  layOut();
  // Maximised like the notebook windows before it, so that it follows the main window's size.
  if (pane_->window() != nullptr) pane_->place();
  placeAsRecorded();
}

NotebookWidget::~NotebookWidget() {
  RemoveAdHocMenuItem(kWindowMenu, reinterpret_cast<intptr_t>(this));
  LoseKeyFocus();
  if (gFrontView == view_) view_->deactivate();
  ForgetViewHilite(view_);
  auto& widgets = Widgets();
  widgets.erase(std::remove(widgets.begin(), widgets.end(), this), widgets.end());
  // The layout must not go on measuring with a window that is gone, nor a scope that ends later
  // (a drag or a menu running when the window closed) put it back.
  ForgetLayoutPort(this);
  delete view_;
}

void NotebookWidget::placeAsRecorded() {
  const win::HWND own = pane_ != nullptr ? pane_->window() : nullptr;
  const ViewWindowRect& recorded = view_->windowRect;
  win::RECT area{};
  win::RECT placed{};
  if (own == nullptr || !win::GetClientRect(win::GetParent(own), &area)) return;
  if (!PlacedNotebookRect({recorded.left, recorded.top, recorded.right, recorded.bottom}, area,
                          placed))
    return;
  win::SetNormalWindowRect(own, placed);
}

bool NotebookWidget::placement(WindowPlacement& out) const {
  const win::HWND own = pane_ != nullptr ? pane_->window() : nullptr;
  win::RECT rect{};
  if (own == nullptr || !win::GetNormalWindowRect(own, &rect)) return false;
  out.top = rect.top;
  out.left = rect.left;
  out.height = rect.bottom - rect.top;
  out.width = rect.right - rect.left;
  // The panorama's first shown pixel on each axis (negative while a small panorama is centred).
  out.verticalScroll = std::max(bounds.top, 0);
  out.horizontalScroll = std::max(bounds.left, 0);
  out.scrollableHeight = std::max(panoramaHeight - (bounds.bottom - bounds.top), 0);
  out.scrollableWidth = std::max(panoramaWidth - (bounds.right - bounds.left), 0);
  return true;
}

void NotebookWidget::showRecordedScroll() {
  if (!view_->scrollToShow) return;
  const ZonePoint first = *view_->scrollToShow;
  view_->scrollToShow.reset();
  // Measured whole first: a panorama still short of the notebook would cut the place off.
  layOut();
  scrollToPoint(first);
}

void NotebookWidget::layOut() {
  PrepareViewForDoc(view_, view_->doc);
  UncacheNotebookRows(view_->doc->root);
  const ZonePoint size = PanoramaSizeOf(view_->doc->root);
  setPanorama(size.x, size.y, nullptr, false);
}

void NotebookWidget::fitPanorama() {
  const ZonePoint size = PanoramaSizeOf(view_->doc->root);
  if (size.x != panoramaWidth || size.y != panoramaHeight) setPanorama(size.x, size.y, nullptr, false);
}

void NotebookWidget::draw() {
  PanoramaWidget::draw();
  if (PanePainting() != nullptr) DrawPageWidthMarks(view_, *this);
}

void NotebookWidget::drawContent(const Zone& visible) {
  if (PanePainting() == nullptr) {
    invalidate(&visible);
    return;
  }
  // A paint inside a command (under a question's dialog) shows what the command changed so far;
  // one while an open runs leaves the notebook being read alone.
  if (ViewBeingOpened() == nullptr) ApplyChangesInFront();
  PaintNotebookView(view_, *this, visible);
}

void NotebookWidget::drawXorOverlay(int phase) {
  PanoramaWidget::drawXorOverlay(phase);
  invalidate(nullptr);
}

void NotebookWidget::becomeActive() {
  view_->activate();
  SetKeyFocus(this);
  CheckInWindowList(this);
}

void NotebookWidget::resignActive() {
  LoseKeyFocus();
  CheckInWindowList(nullptr);
}

void NotebookWidget::LoseKeyFocus() {
  KeyFocus* previous = SetKeyFocus(nullptr);
  if (previous != this) SetKeyFocus(previous);
}

void NotebookWidget::blinkCaret() { BlinkCaret(view_); }

void NotebookWidget::click(ZonePoint point) {
  ClickKeys keys;
  keys.doubleClick = DoubleClick();
  keys.shift = win::GetKeyState(win::VK_SHIFT) < 0;
  keys.control = win::GetKeyState(win::VK_CONTROL) < 0;
  const win::HWND own = window();
  const int status = NotebookClick(view_, *this, point, keys);
  if (status != 0) SetStatusText(AppText(status).c_str());
  // A window closed during the drag took this widget with it.
  if (own != nullptr && win::IsWindow(own)) layOut();
}

void NotebookWidget::rightClick(ZonePoint point) {
  const win::HWND own = window();
  const int item = NotebookRightClick(view_, *this, point);
  if (item != 0 && own != nullptr && win::IsWindow(own))
    DoContextCommand(view_, item, RunCommandAndLayOut);
  if (own != nullptr && win::IsWindow(own)) layOut();
}

void NotebookWidget::hoverAt(ZonePoint point, int& cursorKind, int& helpId, Zone& zone) {
  const bool control = win::GetKeyState(win::VK_CONTROL) < 0;
  const int32_t extentWidth = std::max(panoramaWidth, bounds.right - bounds.left);
  const int32_t extentHeight = std::max(panoramaHeight, bounds.bottom - bounds.top);
  const HoverAnswer answer = NotebookCursor(view_, *this, point, control, extentWidth, extentHeight);
  cursorKind = answer.kind;
  helpId = answer.help;
  zone = answer.hot;
}

bool NotebookWidget::canClose() {
  if (!view_->doc->modified || view_->doc->viewCount > 1) return view_->canCloseView(false);
  switch (ConfirmSaveChanges(FileNameOf(view_->path))) {
    case kSaveCancel:
      return false;
    case kSaveYes:
      view_->activate();
      // A notebook never saved gets its name and folder from the user first.
      if (view_->untitled && !ChooseSavePath(kStrSavePrompt)) return false;
      if (!SaveViewToItsPath(view_)) return false;
      break;
    case kSaveNo:
      break;
  }
  return view_->canCloseView(false);
}

void NotebookWidget::showTitle() {
  std::string title = FileNameOf(view_->path);
  if (view_->doc != nullptr && view_->doc->modified) title += " *";
  if (pane_ == nullptr || title == shownTitle_) return;
  shownTitle_ = title;
  pane_->setTitle(title.c_str());
}

void ShowNotebookTitles() {
  for (NotebookWidget* widget : Widgets()) widget->showTitle();
}

void NotebookWidget::retitle() {
  showTitle();
  // The window list names the file too; the renamed item goes to the end of the list.
  const intptr_t data = reinterpret_cast<intptr_t>(this);
  RemoveAdHocMenuItem(kWindowMenu, data);
  AddAdHocMenuItem(kWindowMenu, FileNameOf(view_->path), ChooseNotebookWindow, data);
  if (gFrontView == view_) CheckInWindowList(this);
}

void NotebookWidget::requestReveal(const SelEntry* entry) {
  revealAsked_ = true;
  reveal_ = entry != nullptr ? *entry : SelEntry{};
}

void NotebookWidget::revealRequested() {
  if (!revealAsked_) return;
  revealAsked_ = false;
  layOut();
  const Selection& selection = view_->doc->selection;
  const SelEntry& entry = reveal_.obj && IsLiveEntry(reveal_) ? reveal_ : selection.entries[0];
  HiliteRect target;
  if (entry.obj && HiliteSelEntry(entry, target)) return revealZone(target.zone);
  // Nothing selected shows: the caret of the comment being edited.
  std::vector<HiliteRect> editing;
  Comments().AddEditorHilites(view_->doc->root, editing);
  if (!editing.empty()) revealZone(editing.front().zone);
}

bool NotebookWidget::Key(int code) {
  view_->activate();
  if (DeveloperKey(code)) {
    layOut();
    return true;
  }
  // Escape leaves the formula the caret is in (the End key's command); from a comment's own
  // text it ends the editing, the comment selected.
  if (code == kEscapeKeyCode && Comments().SelectionInText()) {
    RunCommand(kCmdSelectProposition);
    layOut();
    return true;
  }
  // Typing and editing keys go to the router as the view's own keys; every other command runs
  // from the command table as when chosen from a menu.
  const int command = KeyCodeFromTable(code);
  const CommandEntry* entry = FindCommand(command);
  const win::HWND own = window();
  bool handled = true;
  if (entry != nullptr && entry->layer == CommandLayer::kRouter)
    handled = NotebookViewKey(view_, code);
  else
    RunCommand(command);
  // The command may have closed this window, and this widget with it.
  if (own != nullptr && win::IsWindow(own)) layOut();
  return handled;
}

bool NotebookWidget::DeadKey(int character, int count) {
  return NotebookViewDeadKey(view_, character, count > 0);
}

NotebookWidget* WidgetOfView(const NotebookView* view) {
  for (NotebookWidget* widget : Widgets())
    if (widget->view() == view) return widget;
  return nullptr;
}

NotebookWidget* FrontNotebookWidget() { return WidgetOfView(gFrontView); }

void LayOutFrontNotebook() {
  if (NotebookWidget* widget = FrontNotebookWidget()) widget->layOut();
}

void RunCommandAndLayOut(int code) {
  RunCommand(code);
  LayOutFrontNotebook();
}

int NotebookWindowCount() { return static_cast<int>(Widgets().size()); }

void PaintWaitingWindows() {
  // Bounded, in case a paint leaves its window invalid.
  constexpr int kMostPaints = 256;
  win::MSG message;
  for (int i = 0; i < kMostPaints && win::PeekMessage(&message, nullptr, win::WM_PAINT, win::WM_PAINT, win::PM_NOREMOVE);
       ++i)
    win::DispatchMessage(&message);
}

void ShowChangesNow() {
  const QuietPolls quiet;
  ApplyChangesInFront();
  RevealRequestedSelections();
  SyncSelectionHilites();
  if (NotebookWidget* front = FrontNotebookWidget()) front->fitPanorama();
  PaintWaitingWindows();
}

void RevealRequestedSelections() {
  // Copied: laying a window out can make another's pane.
  const std::vector<NotebookWidget*> widgets = Widgets();
  for (NotebookWidget* widget : widgets) widget->revealRequested();
}

NotebookWidget* NotebookWidgetAt(int screenX, int screenY) {
  const win::HWND under = win::WindowFromPoint(win::POINT{screenX, screenY});
  if (under == nullptr) return nullptr;
  for (NotebookWidget* widget : Widgets()) {
    const win::HWND window = widget->window();
    if (window != nullptr && (window == under || win::IsChild(window, under))) return widget;
  }
  return nullptr;
}

namespace {

// The front view, or else a view of the current document (one being read is not in front yet).
NotebookView* LayoutView() {
  if (gFrontView != nullptr) return gFrontView;
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next())
    if (static_cast<NotebookView*>(item)->doc == gCurDoc) return static_cast<NotebookView*>(item);
  return nullptr;
}

}  // namespace

void UseFrontViewPort() {
  NotebookView* view = LayoutView();
  if (view == nullptr || view->doc == nullptr) return;
  NotebookWidget* widget = WidgetOfView(view);
  if (widget == nullptr) widget = new NotebookWidget(view);
  UseLayoutPort(widget);
  SetMathStyle(&view->doc->settings);
}

void ApplyChangesInFront() {
  if (!Changes().HasPending()) return;
  UseFrontViewPort();
  ApplyReportedChanges();
}

}  // namespace zv
