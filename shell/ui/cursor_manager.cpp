/*
 * Keeps one record of the cursor on show and of the one to return to after long work, and the busy
 * functions swap the two. The saved cursor doubles as the busy flag, so whatever writes it also
 * starts or ends the busy state.
 */
#include "shell/ui/cursor_manager.h"

#include "base/interrupt_poll.h"
#include "platform/win/cursors.h"

namespace zv {
namespace {

struct CursorState {
  win::HCURSOR current = nullptr;
  win::HCURSOR saved = nullptr;  // non-null exactly while the wait cursor is up
};

CursorState& State() {
  static CursorState state;
  return state;
}

win::HCURSOR System(unsigned id) { return win::LoadCursor(nullptr, id); }

win::HCURSOR CursorOfKind(int kind) {
  // Kinds 2 to 8 show cursor resources 7, 8, 6, 5, 4, 2, 3.
  static constexpr unsigned kResourceOfKind[] = {0, 0, 7, 8, 6, 5, 4, 2, 3};
  if (kind == kIBeamCursor) return System(win::IDC_IBEAM);
  if (kind < 2 || kind > 8) return System(win::IDC_ARROW);
  return win::LoadCursor(nullptr, kResourceOfKind[kind]);
}

}  // namespace

void SetCursorKind(int kind) {
  CursorState& state = State();
  state.saved = nullptr;
  win::HCURSOR cursor = CursorOfKind(kind);
  if (cursor == nullptr) return;
  state.current = cursor;
  win::SetCursor(cursor);
}

void BeginBusyCursor() {
  CursorState& state = State();
  // Busy calls do not nest or count: a second one must not save the wait cursor as the one to
  // return to, and the first EndBusyCursor ends them all.
  if (state.saved != nullptr) return;
  win::HCURSOR wait = System(win::IDC_WAIT);
  // The saved cursor must not be null here, since null would mean not busy; the arrow stands in
  // when no cursor was set yet.
  state.saved = state.current != nullptr ? state.current : System(win::IDC_ARROW);
  state.current = wait;
  win::SetCursor(wait);
}

void EndBusyCursor() {
  CursorState& state = State();
  if (state.saved == nullptr) return;
  state.current = state.saved;
  state.saved = nullptr;
  win::SetCursor(state.current);
  // Reached only when a busy state really ended; a stray call leaves the polling flag alone.
  Poll().keyWhilePolling = false;
}

void ShowCurrentCursor() { win::SetCursor(State().current); }

bool IsBusyCursor() { return State().saved != nullptr; }

void InitCursorManager() {
  CursorState& state = State();
  state.saved = System(win::IDC_ARROW);
  state.current = System(win::IDC_WAIT);
  win::SetCursor(state.current);
}

void FreeCursorManager() {
  CursorState& state = State();
  state.saved = nullptr;
  state.current = System(win::IDC_ARROW);
  win::SetCursor(state.current);
}

}  // namespace zv
