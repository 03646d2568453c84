#include "shell/app/idle_work.h"

#include <algorithm>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/memory.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "derive/recompute.h"
#include "graphs/graph_services.h"
#include "platform/win/win.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/notebook_closing.h"
#include "shell/app/notebook_window.h"
#include "shell/ui/cursor_manager.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/hover_tips.h"

namespace zv {
namespace {

struct IdleState {
  win::UINT_PTR timer = 0;  // the id the timer was last given, to end it by
  int starts = 0;           // StartIdleTimer calls not yet matched by a stop
  bool running = false;     // inside a pass or step: neither runs inside the other
  bool stepDue = false;     // the last recompute step left the next one due at once
  int passes = 0;
  win::DWORD nextBlink = 0;
  bool (*hasFreeMemory)() = HasFreeMemory;
};

IdleState& Idle() {
  static IdleState state;
  return state;
}

// Every open notebook takes its autosave tick once (each writes its recovery copy when due).
void AutosaveOpenNotebooks() {
  std::vector<NotebookDoc*> docs;
  PtrList& views = ViewList();
  for (void* item = views.first(); item != nullptr; item = views.next()) {
    NotebookDoc* doc = static_cast<NotebookView*>(item)->doc;
    if (doc != nullptr && std::find(docs.begin(), docs.end(), doc) == docs.end())
      docs.push_back(doc);
  }
  for (NotebookDoc* doc : docs) AutosaveTick(*doc);
}

// The idle work of the front notebook window: its next graph.
void FrontNotebookIdle() {
  NotebookWidget* widget = FrontNotebookWidget();
  if (widget == nullptr) return;
  View().UseViewPort(widget->view());
  GraphIdleStep(*widget->view()->doc);
}

// Whether idle work may run now: not inside a pass or step, nor under a dialog, nor while a
// window paints, nor once the program is to quit.
bool IdleWorkAllowed() {
  return !Idle().running && CurrentDialog() == nullptr && PanePainting() == nullptr && !QuitRequested();
}

// Before any idle work: with memory gone the program says so and closes everything, saving
// what it can.
bool CheckMemoryThenIdle() {
  if (!Idle().hasFreeMemory()) {
    QuitOutOfMemory();
    return false;
  }
  FrontNotebookIdle();
  AutosaveOpenNotebooks();
  ShowNotebookTitles();
  return true;
}

void RunIdleTasks() {
  IdleState& idle = Idle();
  if (!IdleWorkAllowed()) return;
  idle.running = true;
  ++idle.passes;
  const int failure = RunGuarded([] { CheckMemoryThenIdle(); });
  if (failure != 0) {
    ClearFailing();
    AlertById(failure);
  }
  idle.running = false;
}

// The period counts from the end of each pass: a slow pass never queues the next one up.
void IdleTimerProc(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
  IdleState& idle = Idle();
  win::KillTimer(nullptr, idle.timer);
  idle.timer = 0;
  RunIdleTasks();
  if (idle.starts > 0 && idle.timer == 0)
    idle.timer = win::SetTimer(nullptr, 0, kIdleTimerMs, IdleTimerProc);
}

}  // namespace

void StartIdleTimer() {
  IdleState& idle = Idle();
  if (idle.starts++ == 0) idle.timer = win::SetTimer(nullptr, 0, kIdleTimerMs, IdleTimerProc);
}

void StopIdleTimer() {
  IdleState& idle = Idle();
  if (idle.starts == 0 || --idle.starts > 0) return;
  if (idle.timer != 0) win::KillTimer(nullptr, idle.timer);
  idle.timer = 0;
}

void IdleBlinkAndTrack() {
  PaneWidget* pane = ActivePane();
  if (pane == nullptr) return;
  const int failure = RunGuarded([pane] {
    // The next busy stretch starts afresh, and the wait cursor of the last one goes.
    EndBusyStretch();
    EndBusyCursor();
    IdleState& idle = Idle();
    const win::DWORD now = win::GetTickCount();
    if (static_cast<int32_t>(now - idle.nextBlink) >= 0) {
      pane->blinkCaret();
      idle.nextBlink = now + win::GetCaretBlinkTime();
    }
    TrackHover();
  });
  if (failure != 0) {
    ClearFailing();
    AlertById(failure);
  }
}

bool ReComputeIdleStep() {
  Idle().stepDue = false;
  NotebookWidget* widget = FrontNotebookWidget();
  if (widget == nullptr || widget->view()->doc->recomputeQueue.IsEmpty() || !IdleWorkAllowed())
    return false;
  NotebookDoc& doc = *widget->view()->doc;
  IdleState& idle = Idle();
  idle.running = true;
  ReComputeStep step = ReComputeStep::kEmpty;
  const int failure = RunGuarded([&] { step = StepReComputeQueue(doc); });
  idle.running = false;
  if (failure == 0) {
    idle.stepDue = step == ReComputeStep::kWorked && !doc.recomputeQueue.IsEmpty();
  } else {
    // Escape seen by a replay's poll stops the cascade quietly; any other failure stops it too,
    // shown once. What was not recomputed stays dirty.
    ClearFailing();
    StopReComputeQueue(doc);
    if (failure != kErrUserInterrupt) AlertById(failure);
  }
  // Only the recomputed rows are laid out and repainted; the panorama follows the notebook.
  ApplyChangesInFront();
  if (NotebookWidget* front = FrontNotebookWidget()) front->fitPanorama();
  return idle.stepDue;
}

bool IdleStepDue() { return Idle().stepDue; }

bool StopCascadeOnEscape(const win::MSG& message) {
  if (message.message != win::WM_KEYDOWN || message.wParam != win::VK_ESCAPE) return false;
  NotebookWidget* widget = FrontNotebookWidget();
  return widget != nullptr && StopReComputeQueue(*widget->view()->doc);
}

int IdlePasses() { return Idle().passes; }

void SetIdleMemoryCheck(bool (*hasFreeMemory)()) {
  Idle().hasFreeMemory = hasFreeMemory ? hasFreeMemory : HasFreeMemory;
}

}  // namespace zv
