/*
 * Checks an address, starts the desktop's opener on it as a separate process and follows that
 * process from a timer. ShellOpen asks OpenableAddress first, then uses the replacement if one is
 * set, else StartOpener, which adds an entry to the shared OpenerState and sets the timer if none
 * runs. PollOpeners later reaps ended processes and calls the failure functions, so both depend on
 * a message loop that delivers the timer.
 */
#include "platform/sys/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <utility>
#include <vector>

#include "platform/win/win.h"

extern char** environ;

namespace zv {
namespace {

constexpr unsigned kOpenerPollMs = 200;

// An opener started and not yet ended: reaped when it ends, its failure told while watched.
struct RunningOpener {
  pid_t pid;
  std::string address;
  // Null when the caller gave no function; PollOpeners also nulls it once the watch time is over,
  // while the entry stays until the process is reaped.
  OpenFailure failed;
  win::DWORD started;
};

struct OpenerState {
  std::function<bool(const std::string&)> replacement;
  std::vector<RunningOpener> running;
  win::UINT_PTR timer = 0;
  bool telling = false;  // a failure function runs (a dialog's loop may poll again meanwhile)
};

OpenerState& State() {
  static OpenerState state;
  return state;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reaps the openers that ended and tells the failures of those still watched; the timer goes
// when none is left.
void PollOpeners(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
  OpenerState& state = State();
  if (state.telling) return;
  // Failures are copied out and told after the loop, since a failure function may call ShellOpen,
  // which appends to running and can move its entries.
  std::vector<RunningOpener> failures;
  const win::DWORD now = win::GetTickCount();
  for (size_t i = 0; i < state.running.size();) {
    RunningOpener& opener = state.running[i];
    int status = 0;
    // WNOHANG answers 0 for a process still running, so the message loop is not held up.
    const pid_t ended = waitpid(opener.pid, &status, WNOHANG);
    if (ended == 0) {
      if (now - opener.started >= kOpenerWatchMs) opener.failed = nullptr;
      ++i;
      continue;
    }
    const bool failed = ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    // The time counts at this poll, not at the exit: an opener failing after 9900 ms but polled at
    // 10050 ms is not told.
    if (failed && opener.failed != nullptr && now - opener.started < kOpenerWatchMs)
      failures.push_back(opener);
    state.running.erase(state.running.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Done before the telling, so that a ShellOpen made by a failure function finds timer 0 and sets
  // a new one.
  if (state.running.empty() && state.timer != 0) {
    win::KillTimer(nullptr, state.timer);
    state.timer = 0;
  }
  state.telling = true;
  for (const RunningOpener& opener : failures) opener.failed(opener.address);
  state.telling = false;
}

// Starts the desktop's opener in a session of its own, reading nothing; false when it cannot be
// started.
bool StartOpener(const std::string& address, OpenFailure failed) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  // The argument array needs writable char pointers, hence the local copies, which outlive the
  // spawn call.
  std::string program = kDesktopOpener;
  std::string argument = address;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  OpenerState& state = State();
  state.running.push_back({pid, address, failed, win::GetTickCount()});
  if (state.timer == 0) state.timer = win::SetTimer(nullptr, 0, kOpenerPollMs, PollOpeners);
  return true;
}

}  // namespace

bool OpenableAddress(const std::string& address) {
  for (char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  if (StartsWith(address, "file:///")) return true;
  for (const char* scheme : {"http://", "https://"}) {
    if (!StartsWith(address, scheme)) continue;
    const std::string rest = address.substr(std::char_traits<char>::length(scheme));
    return !rest.empty() && rest[0] != '/';
  }
  return false;
}

bool ShellOpen(const std::string& address, OpenFailure failed) {
  if (!OpenableAddress(address)) return false;
  if (State().replacement) return State().replacement(address);
  return StartOpener(address, failed);
}

std::string FileAddress(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
  State().replacement = std::move(opener);
}

}  // namespace zv
