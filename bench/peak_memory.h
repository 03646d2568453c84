// The memory a piece of work takes, measured the same way for the program and for its peers: the
// work runs in a child process forked for it, where every page starts shared with the parent, so
// that each page the work writes becomes the child's own, whether it is fresh or memory a pool or
// the heap kept from earlier work. The figure is the growth of the child's private pages (the
// kernel's smaps_rollup): the pages the work held at one time or another, an upper bound of its
// peak that earlier runs in the same process cannot hide. Linux only; 0 where it cannot be
// measured. Header only, so that the peer benchmarks, which link none of the project's libraries,
// measure the same way.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace zv::bench {

// The process's private pages in bytes: the sum of smaps_rollup's Private_Clean and Private_Dirty.
inline size_t PrivateBytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  size_t kilobytes = 0;
  while (std::getline(rollup, line)) {
    for (const char* field : {"Private_Clean:", "Private_Dirty:"}) {
      std::string name(field);
      if (line.compare(0, name.size(), name) == 0) kilobytes += std::stoull(line.substr(name.size()));
    }
  }
  return kilobytes * 1024;
}

// Runs `work` in a forked child and returns the bytes of pages it made its own; 0 on failure.
// The child ends with _exit, so nothing of the parent's is torn down twice.
template <typename Work>
size_t TouchedBytesOf(Work&& work) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    size_t before = PrivateBytes();
    work();
    size_t after = PrivateBytes();
    size_t grown = after > before ? after - before : 0;
    ssize_t written = write(fds[1], &grown, sizeof grown);
    _exit(written == static_cast<ssize_t>(sizeof grown) ? 0 : 1);
  }
  close(fds[1]);
  size_t grown = 0;
  if (child < 0 || read(fds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown)) grown = 0;
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return grown;
}

}  // namespace zv::bench
