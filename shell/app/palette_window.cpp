#include "shell/app/palette_window.h"

#include <memory>
#include <string>
#include <utility>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/system_utils.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/notebook_settings.h"
#include "platform/win/window_owner.h"
#include "ports/colours.h"
#include "ports/pane_widget.h"
#include "richtext/style_table.h"
#include "shell/app/frame_placement.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/toolbars.h"
#include "shell/app/window_classes.h"
#include "shell/ui/hover_tips.h"
#include "view/palette/name_palette.h"
#include "view/palette/palette_drawing.h"
#include "view/palette/sub_palette.h"

namespace zv {
namespace {

constexpr int kSubFrame = 2;   // the double frame around an open sub-palette
constexpr int kSubShadow = 3;  // its drop shadow, right and below

bool Holds(const Zone& zone, ZonePoint point) {
  return point.x >= zone.left && point.x < zone.right && point.y >= zone.top && point.y < zone.bottom;
}

// The palette's state: the layout shown and its look, its window, its place, the button held
// and the sub-palette open. One for the program.
struct PaletteState {
  PaletteKind shown = PaletteKind::kNone;
  PaletteGrid grid;
  PaletteLook look;
  PaneWidget* pane = nullptr;
  Zone place{};  // the buttons' area on the screen
  int lastApplied = 0;  // the settings' choice the palette was last matched to
  bool pending = false;
  PaletteHit held;  // the button held down (not a group)
  bool heldInside = false;
  const PaletteGrid* sub = nullptr;  // the sub-palette open, its pane and the cell under the pointer
  PaneWidget* subPane = nullptr;
  ZonePoint subOrigin{};  // the sub-palette's grid in the palette's coordinates
  PaletteHit subHot;
  ObjHandle namesRoot;  // the main theory whose names the name pages show
  win::HWND owner = nullptr;  // the main frame, which the palette stays with
  win::HWND notebookArea = nullptr;  // the frame's area of notebook windows
  void (*applySettings)() = nullptr;  // applies the current notebook's settings
};

PaletteState& State() {
  static PaletteState state;
  return state;
}

void Redraw(PaneWidget* pane) {
  if (pane == nullptr || pane->window() == nullptr) return;
  pane->invalidate(nullptr);
  win::UpdateWindow(pane->window());
}

// The open sub-palette: its grid inside a double frame with a shadow, the cell under the
// pointer inverted.
class SubPaletteWidget : public WindowWidget {
 public:
  void draw() override {
    const PaletteState& state = State();
    if (state.sub == nullptr) return;
    const Zone grid = PaletteGridRect(*state.sub, state.look.unit);
    const Zone frame{0, 0, grid.right + 2 * kSubFrame, grid.bottom + 2 * kSubFrame, 0, 0};
    paintZone({kSubShadow, frame.bottom, frame.right + kSubShadow, frame.bottom + kSubShadow, 0, 0}, {51, 51, 51, 255});
    paintZone({frame.right, kSubShadow, frame.right + kSubShadow, frame.bottom + kSubShadow, 0, 0}, {51, 51, 51, 255});
    frameZone(frame, 1, kBlackColour, kSolidPattern, kCopyMode);
    frameZone({1, 1, frame.right - 1, frame.bottom - 1, 0, 0}, 1, kWhiteColour, kSolidPattern, kCopyMode);
    DrawPaletteGrid(*this, *state.sub, {kSubFrame, kSubFrame}, state.look);
    if (state.subHot.hit) {
      const Zone& hot = state.subHot.pressed;
      invertZone({hot.left + kSubFrame, hot.top + kSubFrame, hot.right + kSubFrame, hot.bottom + kSubFrame, 0, 0});
    }
  }
};

void CloseSubPalette() {
  PaletteState& state = State();
  PaneWidget* pane = std::exchange(state.subPane, nullptr);
  state.sub = nullptr;
  state.subHot = {};
  delete pane;
}

// Opens the group's sub-palette with its chosen cell over the group's button, owned by the
// palette so it shows above it.
bool OpenPopupPalette(oWidget& palette, const PaletteHit& hit) {
  PaletteState& state = State();
  // A name page shows the notebook's names as they are now (Undo may have taken or brought back
  // a declaration since the pages were built, and the buttons' numbers with it).
  const int slot = hit.code & 0xFF;
  if (slot >= kFirstNamePageSlot && slot < kFirstNamePageSlot + kNameClassCount) RebuildNamePalette(CurrentRoot());
  const PaletteGrid* sub = SubPalette(hit.code);
  if (sub == nullptr) return false;
  const PaletteUnit unit = state.look.unit;
  const Zone button = GetPaletteCellRect(state.grid, hit.row, hit.column, unit);
  const Zone chosen = GetPaletteCellRect(*sub, sub->chosenRow, sub->chosenColumn, unit);
  state.subOrigin = {button.left - chosen.left, button.top - chosen.top};
  win::POINT corner{state.subOrigin.x - kSubFrame + palette.originX, state.subOrigin.y - kSubFrame + palette.originY};
  win::ClientToScreen(palette.window(), &corner);
  const Zone grid = PaletteGridRect(*sub, unit);
  const Zone zone{corner.x, corner.y, corner.x + grid.right + 2 * kSubFrame + kSubShadow,
                  corner.y + grid.bottom + 2 * kSubFrame + kSubShadow, 0, 0};
  state.sub = sub;
  state.subHot = {};
  auto* widget = new SubPaletteWidget;
  state.subPane = CreatePalettePane(*widget, "", &zone, kToolPane | kPopupPane);
  if (state.subPane->window() == nullptr) {
    CloseSubPalette();
    return false;
  }
  win::SetWindowOwner(state.subPane->window(), palette.window());
  state.subPane->placed = true;
  win::ShowWindow(state.subPane->window(), win::SW_SHOWNA);
  Redraw(state.subPane);
  return true;
}

// Follows the pointer over the open sub-palette; on release the cell under it sends its code
// (nothing outside). The chosen cell lies over the group's button and shows what the button
// shows: a click on the button sends that.
int TrackPopup(oWidget& palette) {
  PaletteState& state = State();
  auto hotAt = [&state](ZonePoint point) {
    if (state.sub == nullptr) return PaletteHit{};
    return HitPaletteButton(*state.sub, {point.x - state.subOrigin.x, point.y - state.subOrigin.y}, state.look.unit,
                            ChosenCell::kSendsItsCode);
  };
  const int code = palette.trackMouse(
      [&](ZonePoint point) {
        const PaletteHit hot = hotAt(point);
        if (hot.hit == state.subHot.hit && hot.pressed == state.subHot.pressed) return;
        state.subHot = hot;
        Redraw(state.subPane);
      },
      [&](ZonePoint point) {
        const PaletteHit hot = hotAt(point);
        return hot.hit ? hot.code : 0;
      },
      nullptr);
  CloseSubPalette();
  return code;
}

// Inverts the held button while the pointer stays on it; the release on it sends its code.
int TrackButton(oWidget& palette, const PaletteHit& hit) {
  PaletteState& state = State();
  state.held = hit;
  state.heldInside = true;
  Redraw(state.pane);
  const int code = palette.trackMouse(
      [&](ZonePoint point) {
        const bool inside = Holds(state.held.pressed, point);
        if (inside == state.heldInside) return;
        state.heldInside = inside;
        Redraw(state.pane);
      },
      [&](ZonePoint point) { return Holds(state.held.pressed, point) ? state.held.code : 0; }, nullptr);
  state.held = {};
  state.heldInside = false;
  Redraw(state.pane);
  return code;
}

void PaletteMouseDown(oWidget& palette, ZonePoint point) {
  PaletteState& state = State();
  if (gCurDoc == nullptr) return;
  const PaletteHit hit = HitPaletteButton(state.grid, point, state.look.unit);
  if (!hit.hit) return;
  int code = 0;
  if (CodeClass(hit.code) == kPaletteGroupClass) {
    if (OpenPopupPalette(palette, hit)) code = TrackPopup(palette);
  } else {
    code = TrackButton(palette, hit);
  }
  // The palette may go while the command runs (a notebook closed with it).
  if (code != 0) RunCommandAndLayOut(code);
}

// The user closed the palette: the notebook shows none from now on, and the place is kept.
void PaletteWindowClosed(PaneWidget& pane) {
  PaletteState& state = State();
  pane.getScreenZone(state.place);
  if (gCurSettings != nullptr && gCurSettings->palette != 0) {
    gCurSettings->palette = 0;
    MarkNotebookChanged();
  }
  state.lastApplied = 0;
  UpdateMenuChecks();
}

// The main palette: its grid of buttons, the held one inverted.
class PaletteWidget : public WindowWidget {
 public:
  ~PaletteWidget() override {
    PaletteState& state = State();
    state.pane = nullptr;
    state.shown = PaletteKind::kNone;
    state.pending = true;
  }
  void draw() override {
    const PaletteState& state = State();
    const Zone grid = PaletteGridRect(state.grid, state.look.unit);
    DrawPaletteGrid(*this, state.grid, {0, 0}, state.look);
    const RGBColour face{204, 204, 204, 255};
    if (bounds.right > grid.right) paintZone({grid.right, bounds.top, bounds.right, bounds.bottom, 0, 0}, face);
    if (bounds.bottom > grid.bottom) paintZone({bounds.left, grid.bottom, grid.right, bounds.bottom, 0, 0}, face);
    if (state.held.hit && state.heldInside) invertZone(state.held.pressed);
  }
  void click(ZonePoint point) override { PaletteMouseDown(*this, point); }
  void rightClick(ZonePoint point) override { PaletteMouseDown(*this, point); }
  bool canClose() override {
    if (parent != nullptr) PaletteWindowClosed(*static_cast<PaneWidget*>(parent));
    return true;
  }
};

std::string PaletteTitle() {
  const char* product = LoadAppString(kStrProductName);
  const char* version = LoadAppString(kStrVersion);
  return std::string(product ? product : "") + " " + (version ? version : "") + " - ";
}

void DestroyPaletteWindow() {
  PaletteState& state = State();
  CloseSubPalette();
  ClearNamePages();
  state.namesRoot = kNoObj;
  if (state.pane == nullptr) return;
  state.pane->getScreenZone(state.place);
  delete state.pane;  // its widget clears the state
}

// The palette opens for the first time (or after it was put away from the menu): beside the main
// window, never over its title or menus.
void PlaceFirstTime(const Zone& size) {
  PaletteState& state = State();
  win::RECT screen{}, frame{}, area{};
  win::GetWorkArea(&screen);
  if (state.owner == nullptr || !win::GetWindowRect(state.owner, &frame)) return;
  if (win::HWND client = state.notebookArea; client != nullptr && win::GetClientRect(client, &area)) {
    win::POINT corner{area.right, area.bottom};
    win::ClientToScreen(client, &corner);
    area = {corner.x - area.right, corner.y - area.bottom, corner.x, corner.y};
  } else {
    area = frame;
  }
  const win::POINT at = FirstPalettePlace({size.right, size.bottom}, frame, area, screen);
  state.place = Zone{at.x, at.y, at.x + size.right, at.y + size.bottom, 0, 0};
}

// (Re)creates the window for the kind: its buttons' area keeps its top-left corner.
void ShowPaletteWindow(PaletteKind kind) {
  PaletteState& state = State();
  if (kind == PaletteKind::kNone) return;
  DestroyPaletteWindow();
  state.look = InitPaletteFonts(0);
  state.grid = PaletteLayout(kind);
  const Zone size = PaletteGridRect(state.grid, state.look.unit);
  if (state.place == Zone{}) PlaceFirstTime(size);
  const Zone zone{state.place.left, state.place.top, state.place.left + size.right, state.place.top + size.bottom, 0, 0};
  auto* widget = new PaletteWidget;
  const std::string title = PaletteTitle();
  PaneWidget* pane = CreatePalettePane(*widget, title.c_str(), &zone, kToolPane);
  if (pane->window() == nullptr) {
    delete pane;
    return;
  }
  state.pane = pane;
  state.shown = kind;
  // It stays with the main window: above it, and minimised and closed with it.
  win::SetWindowOwner(pane->window(), state.owner);
  pane->placed = true;
  // Shown without taking the keyboard from the notebook.
  win::ShowWindow(pane->window(), win::SW_SHOWNA);
  pane->getScreenZone(state.place);
  RebuildNamePalette(CurrentRoot());
  UpdateMenuChecks();
}

win::LRESULT ToolPaneProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  PaneWidget* pane = PaneOfWindow(window);
  if (pane == nullptr) return win::DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case win::WM_PAINT:
      PaintPane(*pane);
      return 0;
    case win::WM_ERASEBKGND:
      return pane->placed ? 1 : win::DefWindowProc(window, message, wParam, lParam);
    case win::WM_SIZE:
      if (wParam != win::SIZE_MINIMIZED) pane->fitToClient();
      return 0;
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN: {
      const ZonePoint point = pane->fromClient({win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)});
      const bool right = message == win::WM_RBUTTONDOWN;
      const int failure = RunGuarded([&] { right ? pane->rightClick(point) : pane->click(point); });
      if (failure != 0) {
        ClearFailing();
        AlertById(failure);
      }
      return 0;
    }
    case win::WM_MOUSEMOVE:
      HandleMouseMove(window, {win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)});
      return 0;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_CHAR:
      // A key typed while the palette has the keyboard goes to the notebook.
      if (NotebookWidget* front = FrontNotebookWidget(); front != nullptr && front->pane() != nullptr) {
        win::SetFocus(front->pane()->window());
        win::PostMessage(front->pane()->window(), message, wParam, lParam);
      }
      return 0;
    case win::WM_COMMAND:
      DoMenuCommand(win::LOWORD(wParam));
      return 0;
    case win::WM_CLOSE:
      if (NotebookWidget* front = FrontNotebookWidget(); front != nullptr && front->pane() != nullptr)
        front->pane()->activate();
      pane->close();
      return 0;
    case win::WM_DESTROY:
      // The window goes (with the main window that owns it): its pane goes with it.
      if (pane == State().pane || pane == State().subPane) {
        if (pane == State().subPane) State().subPane = nullptr;
        delete pane;
      }
      return 0;
    default:
      return win::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

void SetPaletteOwner(win::HWND frame, win::HWND notebookArea, void (*applySettings)()) {
  State().owner = frame;
  State().notebookArea = notebookArea;
  State().applySettings = applySettings;
}

void RegisterToolPaneClass() { RegisterShellWindowClass(kToolPaneClass, ToolPaneProc, win::COLOR_BTNFACE); }

void PaletteChoiceCommand(int code) {
  SetPaletteChoice(code == MenuOnlyCommand(kMenuSmallPalette) ? PaletteKind::kSmall : PaletteKind::kFull);
}

void SetPaletteChoice(PaletteKind kind) {
  if (gCurSettings == nullptr) return;
  const int choice = static_cast<int>(kind);
  gCurSettings->palette = gCurSettings->palette == choice ? 0 : choice;
  State().pending = true;
  State().applySettings();
}

void ApplyPaletteSettings() {
  PaletteState& state = State();
  const int choice = gCurSettings != nullptr ? gCurSettings->palette : 0;
  const bool showing = state.pane != nullptr;
  if ((!showing && choice > 0) || choice != state.lastApplied) state.pending = true;
  if ((showing && choice == 0) || (!showing && choice > 0) || state.pending) {
    if (choice == 0) {
      // Put away from the menu, it comes back at the corner; closed by the user, where it was.
      if (showing) {
        DestroyPaletteWindow();
        state.place = Zone{};
      }
    } else if (!showing || static_cast<int>(state.shown) != choice) {
      ShowPaletteWindow(static_cast<PaletteKind>(choice));
    }
    state.pending = false;
  }
  state.lastApplied = choice;
}

void RebuildNamePalette(ObjHandle root) {
  PaletteState& state = State();
  if (state.pane == nullptr) return;
  oMeasurePort measure;
  RebuildNamePages(root, measure, state.look.nameFont, state.look.unit);
  state.namesRoot = root;
  // Called from a relayout in the middle of an edit: painted when the program is idle again.
  state.pane->invalidate(nullptr);
}

void FollowNotebookNames(ObjHandle root) {
  if (root != State().namesRoot) RebuildNamePalette(root);
}

void InvalidatePaletteButtons() {
  PaletteState& state = State();
  if (state.pane != nullptr) state.pane->invalidate(nullptr);
  if (state.subPane != nullptr) state.subPane->invalidate(nullptr);
}

void RedrawPalette() {
  PaletteToggles now;
  if (gCurDoc != nullptr && gCurSettings != nullptr) {
    now.rulers = gCurSettings->showRulers != 0;
    now.autoSimplify = gAutoSimplifyOn != 0;
    now.autoCasing = gAutoCasingOn != 0;
  }
  if (now == ToggleTable()) return;
  ToggleTable() = now;
  InvalidatePaletteButtons();
  InvalidateToolbarButtons();
}

StyleButtonFace CommentStyleButtonFace(int style) {
  const TextStyle& record = StyleRecord(style);
  const TextStyle& natural = StyleRecord(kNaturalStyle);
  StyleButtonFace face;
  face.letter = static_cast<char>(record.sampleChar);
  face.face =
      record.fontName[0] == '*' || record.fontName[0] == 0 ? natural.fontName : record.fontName;
  if (record.size > kSizeMixed && record.size < kSizeUnchanged / 2)
    face.sizeSteps = record.size - kSizeUnchanged;
  face.bold = record.bold == kStyleOn;
  face.italic = record.italicCode() == kStyleOn;
  return face;
}

void ClosePaletteWindow() {
  DestroyPaletteWindow();
  State().lastApplied = 0;
  State().pending = false;
}

PaletteKind PaletteKindShown() { return State().shown; }
win::HWND PaletteWindowHandle() { return State().pane != nullptr ? State().pane->window() : nullptr; }
win::HWND SubPaletteWindowHandle() { return State().subPane != nullptr ? State().subPane->window() : nullptr; }
Zone SavedPalettePlace() { return State().place; }
PaletteUnit PaletteUnitShown() { return State().look.unit; }

}  // namespace zv
