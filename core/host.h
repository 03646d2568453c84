// What the engine needs of the user and the machine: alerts, message boxes, beeps, the clock, the
// keyboard for the interrupt poll, and the program-wide stops. The shell implements it with real
// windows; tests implement it with a script (tests/support/scripted_host.h). The engine never
// reaches the window system any other way.
#pragma once

#include <cstdint>
#include <ctime>

namespace zv {

// Message-box types and answers, with the values the alert routines compute with.
enum MessageBoxType : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_TASKMODAL = 0x2000,
};
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// A queued keyboard message as the poll peeks at it (without removing it).
struct KeyMessage {
  unsigned message;   // WM_KEYDOWN (0x100) .. 0x108
  unsigned virtualKey;
};
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr int VK_ESCAPE = 27;

class Host {
 public:
  virtual ~Host() = default;

  // A message box, modal over the whole application (its other windows are disabled while it is
  // up); returns the button chosen (MessageBoxAnswer).
  virtual int MessageBox(const char* text, const char* caption, unsigned type) = 0;
  // The system's default beep.
  virtual void Beep() = 0;

  // Milliseconds since some fixed start, wrapping like a 32-bit tick count.
  virtual uint32_t Ticks() = 0;
  // The local date and time now.
  virtual std::tm LocalTime() = 0;

  // Keyboard state for the interrupt poll: the key state as of the last message handled (top bit
  // set when down, low bit when toggled), the key state now, and the first queued key message.
  virtual int16_t KeyState(int virtualKey) = 0;
  virtual int16_t AsyncKeyState(int virtualKey) = 0;
  virtual bool PeekKeyMessage(KeyMessage& message) = 0;
  // Looks at the message queue without removing anything (keeps the program responsive).
  virtual void PeekAnyMessage() = 0;
  // Whether a key or a mouse-button message is waiting, and whether a pane is active.
  virtual bool KeyOrButtonQueued() = 0;
  virtual bool HasActivePane() = 0;
  // The wait cursor of a busy stretch.
  virtual void BeginBusyCursor() = 0;

  // Program-wide stops: ask the main loop to end, save a recovery copy beside each open notebook
  // (never over it), close every window without asking, run the module shutdown, end the process.
  virtual void RequestQuit(int code) = 0;
  virtual void SaveRecoveryCopies() = 0;
  virtual void CloseAllWindows(bool emergency) = 0;
  virtual void ShutdownModules() = 0;
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// Ends the process through the host; never returns, even if the host's ExitProcess does.
[[noreturn]] void ExitProgram(int code);

// The host the engine talks to. One is always installed before the engine runs.
Host& CurrentHost();
// Installs `host` (not owned) and returns the one it replaces.
Host* SetHost(Host* host);

}  // namespace zv
