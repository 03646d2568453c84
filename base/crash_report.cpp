/*
 * Prepares a crash report in advance and writes it when one of the listed signals arrives.
 * InstallCrashHandlers copies the crash text, so the alert texts must be loaded before it runs;
 * the report path can be set before or after it, and changed later. The handler takes the apology
 * and the path from State(), writes to the standard error first and to the file second, and ends
 * the process with _exit.
 */
#include "base/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/alerts.h"

namespace zv {
namespace {

struct CrashSignal {
  int number;
  const char* name;
};
constexpr CrashSignal kCrashSignals[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGABRT, "SIGABRT"}};

constexpr int kMaxFrames = 64;
constexpr size_t kSignalStackSize = size_t{64} << 10;

// Prepared before any handler runs, since a handler may neither load nor allocate.
struct CrashState {
  char apology[512] = {};
  char reportPath[4096] = {};
  std::string reportPathText;
  alignas(16) char signalStack[kSignalStackSize] = {};
};
CrashState& State() {
  // Built on the first call, which InstallCrashHandlers makes before it registers a handler, so
  // the handler finds the state ready.
  static CrashState state;
  return state;
}

void WriteText(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped and gives up
    // when nothing is written.
    const ssize_t written = ::write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
}

// "Signal 11 (SIGSEGV)" without the C library's formatting, which is not safe here.
void WriteSignal(int fd, int signal) {
  char number[12];
  int at = sizeof number - 1;
  number[at] = '\0';
  unsigned value = static_cast<unsigned>(signal);
  do {
    // Digits are filled in from the end: signal 11 puts a '1' at index 10 and another at index 9,
    // and number + at then points to "11".
    number[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && at > 0);
  const char* name = "unknown";
  for (const CrashSignal& known : kCrashSignals)
    if (known.number == signal) name = known.name;
  WriteText(fd, "Signal ");
  WriteText(fd, number + at);
  WriteText(fd, " (");
  WriteText(fd, name);
  WriteText(fd, ")\nStack:\n");
}

void WriteReport(int fd, int signal, void* const* frames, int count) {
  WriteText(fd, State().apology);
  WriteSignal(fd, signal);
  backtrace_symbols_fd(frames, count, fd);
}

[[noreturn]] void CrashSignalHandler(int signal) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  WriteReport(STDERR_FILENO, signal, frames, count);
  const CrashState& state = State();
  if (state.reportPath[0] != '\0') {
    const int fd = ::open(state.reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      WriteReport(fd, signal, frames, count);
      ::close(fd);
    }
  }
  ::_exit(kCrashExitCode);
}

}  // namespace

void InstallCrashHandlers() {
  CrashState& state = State();
  std::snprintf(state.apology, sizeof state.apology, "%s\n", CrashText());
  // The first backtrace loads what it needs; in the handler it must not.
  void* frames[1];
  backtrace(frames, 1);
  stack_t stack{};
  stack.ss_sp = state.signalStack;
  stack.ss_size = sizeof state.signalStack;
  // The alternate stack is set per thread, so this call serves the thread that makes it.
  sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_handler = CrashSignalHandler;
  sigemptyset(&action.sa_mask);
  // A crash inside the handler ends the process as the system ends it.
  action.sa_flags = static_cast<int>(SA_ONSTACK | SA_RESETHAND);
  for (const CrashSignal& crash : kCrashSignals) sigaction(crash.number, &action, nullptr);
}

void SetCrashReportPath(const std::string& path) {
  CrashState& state = State();
  // Cleared first, so a path too long to fit with its terminator (4096 characters or more) leaves
  // no report file set rather than a cut name.
  state.reportPath[0] = '\0';
  state.reportPathText.clear();
  if (path.size() >= sizeof state.reportPath) return;
  std::memcpy(state.reportPath, path.c_str(), path.size() + 1);
  state.reportPathText = path;
}

const std::string& CrashReportPath() { return State().reportPathText; }

}  // namespace zv
