// The message queue: posted and input messages in order, then the quit, then paints, then
// timers; sending, translating and dispatching; the clock.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <strings.h>

#include "platform/win/key_translation.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// A queue entry with the modifier keys as they were when it was queued. PostMessage leaves input
// false and number 0, so functions that look for real input pass over its messages.
struct Queued {
  MSG message;
  bool input = false;  // carries the modifier state of its moment
  uint64_t number = 0;  // an input message's place in the order input was posted
  bool shift = false, control = false, alt = false;
  // A key goes to the window that has the keyboard when it is taken from the queue (its window
  // when none has): keys typed ahead follow a focus that the keys before them moved.
  bool toFocus = false;
};

// The window a queued message goes to as it is taken.
HWND TargetOf(const Queued& queued) {
  if (queued.toFocus)
    if (HWND focus = GetFocus()) return focus;
  return queued.message.hwnd;
}

// Identified by window and id together. The due time is on the clock of Now(), in milliseconds.
struct Timer {
  HWND window;
  UINT_PTR id;
  UINT period;
  TIMERPROC procedure;
  DWORD due;
};

std::deque<Queued> gQueue;
std::vector<Timer> gTimers;
UINT_PTR gNextTimerId = 1;
// The quit is a flag and not a queue entry, so it is seen only once no queued message matches.
bool gQuitPending = false;
int gQuitCode = 0;
DWORD (*gTickClock)() = nullptr;  // a test's clock in place of the real one
uint64_t gLastInputNumber = 0;
// What PeekMessage last returned, removed or not; GetMessageTime and GetMessagePos read from it.
MSG gLastMessage;
MessageGate gGate = nullptr;

// Whether the gate, when set, lets a loop take the message now.
bool PassesGate(const MSG& message, bool gated) { return !gated || gGate == nullptr || gGate(message); }

// A null filter matches everything, -1 matches only messages without a window, and a window
// matches itself and its children.
bool WindowMatches(HWND filter, HWND window) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return window == nullptr;
  return window == filter || IsChild(filter, window);
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The pointer is good only until gTimers next grows or shrinks.
Timer* FindTimer(HWND window, UINT_PTR id) {
  for (Timer& timer : gTimers)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

// Looks for the next message without letting Qt deliver anything; `gated`, it passes over what
// the message gate holds back.
bool PeekQueue(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool gated) {
  for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
    const HWND target = TargetOf(*it);
    if (!WindowMatches(filter, target) || !InRange(it->message.message, first, last)) continue;
    // The gate judges a message by the window it was posted to.
    if (!PassesGate(it->message, gated)) continue;
    // Copied first, because the erase below destroys the entry the iterator points to.
    Queued queued = *it;
    // The resolved window goes into the copy only. An entry that is merely peeked at stays open to
    // a later change of focus.
    queued.message.hwnd = target;
    if (remove) {
      gQueue.erase(it);
      // The modifier state moves on only when input is really taken, so a peek must not report it.
      if (queued.input) NoteRemovedInput(queued.message, queued.shift, queued.control, queued.alt);
    }
    if (out != nullptr) *out = queued.message;
    return true;
  }
  if (gQuitPending) {  // the quit comes whatever the filters
    if (out != nullptr) *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(gQuitCode), 0, Now(), {}, 0};
    if (remove) gQuitPending = false;
    return true;
  }
  const bool threadOnly = filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  // A paint always belongs to a window, so the filter for messages without one skips it.
  if (!threadOnly && InRange(WM_PAINT, first, last)) {
    if (HWND window = FindWindowToPaint(filter)) {
      if (out != nullptr) *out = MSG{window, WM_PAINT, 0, 0, Now(), {}, 0};
      return true;  // stays until the window is validated
    }
  }
  if (InRange(WM_TIMER, first, last)) {
    const DWORD now = Now();
    for (Timer& timer : gTimers) {
      // The signed difference survives the clock's wrap at 32 bits: with now = 0xFFFFFFFE and due
      // = 5 it is -7, so the timer is not yet due, where a plain comparison would call it late.
      if (static_cast<int32_t>(now - timer.due) < 0 || !WindowMatches(filter, timer.window)) continue;
      const MSG due{timer.window, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.procedure), now, {}, 0};
      if (!PassesGate(due, gated)) continue;
      if (out != nullptr) *out = due;
      // Counted from now and not from the old due time, so missed periods do not pile up. A timer
      // of 100 ms due at 1000 but taken at 1350 is next due at 1450.
      if (remove) timer.due = now + timer.period;
      return true;
    }
  }
  return false;
}

// Milliseconds until the next timer is due (0 when one is), or -1 without timers.
int NextTimerWait() {
  int wait = -1;
  const DWORD now = Now();
  for (const Timer& timer : gTimers) {
    const int32_t left = static_cast<int32_t>(timer.due - now);
    // An overdue timer counts as 0, which keeps it apart from the -1 that means no timers.
    const int due = std::max(left, 0);
    wait = wait < 0 ? due : std::min(wait, due);
  }
  return wait;
}

}  // namespace

void SetTickClock(DWORD (*clock)()) { gTickClock = clock; }

void SetMessageGate(MessageGate gate) { gGate = gate; }

DWORD Now() {
  if (gTickClock != nullptr) return gTickClock();
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  // The count starts at the first call, which reads about 1000, and wraps with the 32-bit DWORD.
  return static_cast<DWORD>(clock.elapsed()) + 1000;
}

DWORD GetTickCount() { return Now(); }
DWORD GetMessageTime() { return gLastMessage.time; }
DWORD GetMessagePos() { return MAKELONG(static_cast<unsigned>(gLastMessage.pt.x), static_cast<unsigned>(gLastMessage.pt.y)); }

// Qt's event handlers run in here and may post to gQueue, so no iterator or reference into the
// queue may be held across this call. Without an application object it does nothing.
void PumpQt() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t character) {
  if (Live(window) == nullptr) return;
  Queued queued;
  POINT cursor;
  GetCursorPos(&cursor);
  queued.message = MSG{window, message, wParam, lParam, Now(), cursor, character};
  queued.input = IsInputMessage(message);
  // Numbers only grow, which lets LastInputNumber serve as a mark that later posts are compared
  // with.
  queued.number = ++gLastInputNumber;
  AsyncModifiers(queued.shift, queued.control, queued.alt);
  gQueue.push_back(queued);
}

void PostKeyInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, uint32_t character) {
  const size_t before = gQueue.size();
  PostInput(window, message, wParam, lParam, character);
  // PostInput drops a message for a window that is gone. The size check keeps the flag from
  // landing on some older entry in that case.
  if (gQueue.size() > before) gQueue.back().toFocus = true;
}

// Merges only with the very last entry, so the order against other messages holds: move, move,
// click, move becomes move, click, move. A merged entry keeps the number it was first given.
void PostCoalesced(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!gQueue.empty() && gQueue.back().message.hwnd == window && gQueue.back().message.message == message) {
    Queued& last = gQueue.back();
    last.message.wParam = wParam;
    last.message.lParam = lParam;
    last.message.time = Now();
    GetCursorPos(&last.message.pt);
    AsyncModifiers(last.shift, last.control, last.alt);
    return;
  }
  PostInput(window, message, wParam, lParam, 0);
}

void ForgetKeyMessages(int virtualKey) {
  gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                              [&](const Queued& q) {
                                return InRange(q.message.message, WM_KEYFIRST, WM_KEYLAST) &&
                                       q.message.wParam == static_cast<WPARAM>(virtualKey);
                              }),
               gQueue.end());
}

uint64_t LastInputNumber() { return gLastInputNumber; }

// Takes a mark obtained from LastInputNumber. Mouse input stays, and so do characters made by
// TranslateMessage, whose number is 0.
void ForgetKeysPostedAfter(uint64_t number) {
  gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(),
                              [&](const Queued& q) {
                                return q.input && q.number > number &&
                                       InRange(q.message.message, WM_KEYFIRST, WM_KEYLAST);
                              }),
               gQueue.end());
}

// Looks only at what is already queued; it does not let Qt deliver more first.
bool KeyPressQueued(int virtualKey) {
  return std::any_of(gQueue.begin(), gQueue.end(), [&](const Queued& q) {
    return (q.message.message == WM_KEYDOWN || q.message.message == WM_SYSKEYDOWN) &&
           q.message.wParam == static_cast<WPARAM>(virtualKey);
  });
}

namespace {

bool IsPress(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as this message in place of a button-down, so it
    // has to count as a press.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Reports key and button presses that came after `since` without taking them, so the message loop
// still gets them. With since = 7 and the queue holding a move numbered 8 and an Escape press
// numbered 9, both flags come back true and since becomes 9.
NewPresses TakeNewPresses(uint64_t& since) {
  PumpQt();
  NewPresses found;
  for (const Queued& queued : gQueue) {
    if (!queued.input || queued.number <= since || !IsPress(queued.message.message)) continue;
    found.any = true;
    const bool key = queued.message.message == WM_KEYDOWN || queued.message.message == WM_SYSKEYDOWN;
    found.escape = found.escape || (key && queued.message.wParam == static_cast<WPARAM>(VK_ESCAPE));
  }
  // Moved on even when nothing was found, so the same input is not looked at again by the next
  // call.
  since = gLastInputNumber;
  return found;
}

void ForgetWindowMessages(HWND window) {
  gQueue.erase(std::remove_if(gQueue.begin(), gQueue.end(), [&](const Queued& q) { return q.message.hwnd == window; }),
               gQueue.end());
}

void ForgetWindowTimers(HWND window) {
  gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.window == window; }),
                gTimers.end());
}

// Calls the window procedure directly and waits for its result; the queue is not involved. The
// procedure may destroy the window, so the handle must not be used after the call.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowHandle* handle = Live(window);
  if (handle == nullptr || handle->procedure == nullptr) return 0;
  return handle->procedure(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed and makes a message for the thread; only a window that no longer
  // lives is refused.
  if (window != nullptr && Live(window) == nullptr) return 0;
  Queued queued;
  queued.message = MSG{window, message, wParam, lParam, Now(), {}, 0};
  GetCursorPos(&queued.message.pt);
  gQueue.push_back(queued);
  return 1;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, message, wParam, lParam);
}

// Calls made before the quit is taken merge into one WM_QUIT, carrying the last code.
void PostQuitMessage(int code) {
  gQuitPending = true;
  gQuitCode = code;
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  PumpQt();
  MSG found;
  const bool removing = (remove & PM_REMOVE) != 0;
  // The gate applies only when removing, so a plain peek also sees messages the gate is holding
  // back.
  if (!PeekQueue(&found, window, first, last, removing, removing)) return 0;
  gLastMessage = found;
  if (message != nullptr) *message = found;
  return 1;
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  MSG found;
  while (!PeekMessage(&found, window, first, last, PM_REMOVE)) WaitMessage();
  if (message != nullptr) *message = found;
  // The 0 for WM_QUIT is what ends the usual message loop.
  return found.message == WM_QUIT ? 0 : 1;
}

BOOL WaitMessage() {
  EnsureGuiApplication();
  // This timer exists only to wake Qt's event loop when one of our own timers falls due, hence the
  // empty handler.
  static QTimer* wake = [] {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {});
    return timer;
  }();
  PumpQt();
  // Peeks with the gate on, as a removing peek would; otherwise a held-back message would end the
  // wait though no loop could take it.
  while (!PeekQueue(nullptr, nullptr, 0, 0, false, true)) {
    const int wait = NextTimerWait();
    // With no timers the wait is -1 and the loop sleeps until Qt has an event.
    if (wait >= 0) wake->start(wait);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Stopped so that a leftover timeout does not disturb a later wait.
    wake->stop();
  }
  return 1;
}

BOOL TranslateMessage(const MSG* message) {
  if (message == nullptr || message->character == 0 || Live(message->hwnd) == nullptr) return 0;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return 0;
  // The character comes next, before anything queued after the key.
  Queued queued;
  // A dead key makes WM_DEADCHAR (WM_SYSDEADCHAR with Alt) of its spacing character.
  const bool system = message->message == WM_SYSKEYDOWN;
  const bool dead = (message->character & kDeadCharFlag) != 0;
  const UINT typed = dead ? (system ? WM_SYSDEADCHAR : WM_DEADCHAR) : (system ? WM_SYSCHAR : WM_CHAR);
  // The dead-key flag travels inside the character and is masked off here. Time and position are
  // those of the key press.
  queued.message = MSG{message->hwnd, typed, message->character & ~kDeadCharFlag, message->lParam, message->time,
                       message->pt, 0};
  queued.input = true;
  AsyncModifiers(queued.shift, queued.control, queued.alt);
  // With the presses of a and b both typed ahead, taking a's press and translating it puts a's
  // character before b's press.
  gQueue.push_front(queued);
  return 1;
}

LRESULT DispatchMessage(const MSG* message) {
  if (message == nullptr) return 0;
  // PeekQueue puts the timer's procedure in lParam. When there is one it is called in place of the
  // window procedure, which also serves timers without a window.
  if (message->message == WM_TIMER && message->lParam != 0) {
    reinterpret_cast<TIMERPROC>(message->lParam)(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

// The same name in any letter case gives the same id for as long as the program runs.
UINT RegisterWindowMessage(const char* name) {
  struct CaseInsensitive {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
  };
  static std::map<std::string, UINT, CaseInsensitive> registered;
  if (name == nullptr || *name == 0) return 0;
  auto found = registered.find(name);
  if (found != registered.end()) return found->second;
  // Names are never removed, so the count yields an unused id: the first name gets 0xC000, the
  // second 0xC001.
  const UINT id = 0xC000 + static_cast<UINT>(registered.size());
  registered[name] = id;
  return id;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
  if (window != nullptr && Live(window) == nullptr) return 0;
  // Periods under 10 ms are raised to 10, so a period of 0 cannot make a timer that is always due.
  milliseconds = std::max<UINT>(milliseconds, 10);
  // Setting an existing timer again changes it in place and restarts its period. Without a window,
  // an id of 0 never matches and so always asks for a new timer.
  if (Timer* timer = FindTimer(window, id); timer != nullptr && (window != nullptr || id != 0)) {
    timer->period = milliseconds;
    timer->procedure = procedure;
    timer->due = Now() + milliseconds;
    return window != nullptr ? 1 : id;
  }
  // Without a window the caller's id is replaced by a generated one, and the returned value is
  // what KillTimer needs. A window's timer keeps its own id, and the result is just 1 for success.
  if (window == nullptr) id = gNextTimerId++;
  gTimers.push_back(Timer{window, id, milliseconds, procedure, Now() + milliseconds});
  return window != nullptr ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  const auto before = gTimers.size();
  gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; }),
                gTimers.end());
  // A timer message already taken is not recalled; one not yet taken is gone with the timer.
  return gTimers.size() != before ? 1 : 0;
}

}  // namespace win
