/*
 * Lets a newly started copy of the program hand file paths to the one already running, over a Unix
 * socket in a folder private to the user. The listening copy watches the socket with a notifier on
 * Qt's event loop; each sender is accepted, its lines are read into a queue, and a message is
 * posted to the target window, which fetches the paths with TakeHandedPath. Both sides derive the
 * socket's path from the user and display, so copies on different displays usually stay apart. The
 * listener and queue are globals without a lock, so use them from the event loop's thread.
 */
#include "platform/sys/instance_channel.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/sys/unique_fd.h"

namespace zv {
namespace {

// A folder of the user's own that no one else can enter or write into.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info;
  // lstat does not follow links, so a symbolic link at this name fails the folder test. Mode 0700
  // passes; 0750 fails on the group bits.
  if (lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool FillAddress(sockaddr_un& address, const std::string& path) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must be shorter than sun_path, so that a zero byte from the memset remains to end it.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  return true;
}

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    // send may take only part of the text, so the loop goes on from what was written. MSG_NOSIGNAL
    // turns a closed peer into an error return instead of a SIGPIPE that would end the process.
    ssize_t n = send(fd, text.data() + written, text.size() - written, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// An fd of -1 means not listening, which is what StopListening tests.
struct Listener {
  int fd = -1;
  std::string path;
  win::HWND target = nullptr;
  win::UINT message = 0;
  std::unique_ptr<QSocketNotifier> notifier;
};

Listener gListener;
std::deque<std::string> gHanded;

// Reads one sender's paths, one per line, until it closes (or a second passes): a line that is
// too long, and the lines past the limit, are dropped.
void ReadSender(int fd) {
  timeval timeout{1, 0};
  // The timeout applies to each recv; when it runs out, recv returns -1 and the loop ends, so a
  // silent sender cannot hold up the event loop for good.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string line;
  bool overlong = false;
  size_t taken = 0;
  char buffer[1024];
  for (;;) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\n') {
        if (line.size() < kMaxHandedPathLength) line += buffer[i];
        else overlong = true;
        continue;
      }
      // Only a newline completes a path, so an unfinished last line is not queued. Lines past the
      // limit are still read, then discarded.
      if (!overlong && !line.empty() && taken < kMaxHandedPaths) {
        gHanded.push_back(line);
        ++taken;
      }
      line.clear();
      overlong = false;
    }
  }
  // One message covers all of a sender's paths, so its handler must call TakeHandedPath until it
  // returns nothing.
  if (taken > 0 && gListener.target != nullptr)
    win::PostMessage(gListener.target, gListener.message, 0, 0);
}

void AcceptSender() {
  UniqueFd sender(accept(gListener.fd, nullptr, nullptr));
  if (sender.get() >= 0) ReadSender(sender.get());
}

std::string SocketName() {
  const std::string key = DisplayKey();
  return std::string(kInstanceSocketStem) + (key.empty() ? "" : "-" + key) + ".sock";
}

}  // namespace

// Joins the display names that are set: wayland-0 and :0 give "wayland-0+:0". Other characters,
// '/' among them, become '_' so that the key stays within one file name.
std::string DisplayKey() {
  std::string key;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* display = std::getenv(variable);
    if (display == nullptr || *display == '\0') continue;
    if (!key.empty()) key += '+';
    key += display;
  }
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ':' && c != '-' &&
        c != '+')
      c = '_';
  if (key.size() > kMaxDisplayKeyLength) key.resize(kMaxDisplayKeyLength);
  return key;
}

std::string InstanceSocketPath() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    std::string folder = runtime;
    if (IsPrivateFolder(folder)) return folder + "/" + SocketName();
  }
  std::string folder = "/tmp/zorvanta-" + std::to_string(getuid());
  // A folder left from an earlier run is accepted here, but must still pass the privacy check
  // below. The empty string returned on failure makes FillAddress refuse.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
  return IsPrivateFolder(folder) ? folder + "/" + SocketName() : "";
}

bool SendPathsToRunningInstance(const std::vector<std::string>& paths) {
  sockaddr_un address;
  if (!FillAddress(address, InstanceSocketPath())) return false;
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return false;
  if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  std::string text;
  // A newline ends a path on the wire, so a path containing one would arrive as two and is left
  // out.
  for (const std::string& path : paths)
    if (path.find('\n') == std::string::npos) text += path + "\n";
  return WriteAll(fd.get(), text);
}

bool ListenForOtherInstances(win::HWND target, win::UINT message) {
  // Stopping first matters when this is called twice: the probe below would otherwise reach this
  // copy's own socket and report another listener.
  StopListening();
  const std::string path = InstanceSocketPath();
  sockaddr_un address;
  if (!FillAddress(address, path)) return false;
  UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (fd.get() < 0) return false;
  // A socket file left by a copy that ended without removing it answers no one: replace it.
  if (bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EADDRINUSE) return false;
    // A connection that succeeds proves a live listener. It sends nothing, so the other copy
    // queues no path and posts no message.
    UniqueFd probe(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connect(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      return false;  // another copy listens
    // bind refuses a name that exists even if nobody listens on it, so the stale file has to go
    // before the second try.
    unlink(path.c_str());
    if (bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
  }
  if (listen(fd.get(), 8) != 0) {
    unlink(path.c_str());
    return false;
  }
  // From here gListener owns the descriptor, and StopListening closes it; on the earlier returns
  // UniqueFd does.
  gListener.fd = fd.release();
  gListener.path = path;
  gListener.target = target;
  gListener.message = message;
  gListener.notifier = std::make_unique<QSocketNotifier>(gListener.fd, QSocketNotifier::Read);
  QObject::connect(gListener.notifier.get(), &QSocketNotifier::activated, [] { AcceptSender(); });
  return true;
}

void StopListening() {
  if (gListener.fd < 0) return;
  // The notifier goes before its descriptor is closed, so that it never watches a closed or reused
  // number.
  gListener.notifier.reset();
  close(gListener.fd);
  unlink(gListener.path.c_str());
  gListener = Listener{};
  gHanded.clear();
}

std::optional<std::string> TakeHandedPath() {
  if (gHanded.empty()) return std::nullopt;
  std::string path = std::move(gHanded.front());
  gHanded.pop_front();
  return path;
}

}  // namespace zv
