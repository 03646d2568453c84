// Preloaded into the program by bench_startup (LD_PRELOAD): at the first frame Qt's widgets hand
// to the screen, writes the monotonic clock's reading and the process's resident memory (kB) to
// the file descriptor named by ZV_FIRST_FRAME_FD, and ends the process. The program itself is
// the one people start, unchanged: Qt's widgets call QBackingStore::flush through the dynamic
// linker, which finds this definition first.
#include <dlfcn.h>
#include <unistd.h>

#include <QBackingStore>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long ResidentKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::strncmp(line, "VmRSS:", 6) == 0) kilobytes = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kilobytes;
}

void ReportAndEnd(int fd) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char report[64];
  int length = std::snprintf(report, sizeof report, "%lld.%09ld %ld\n",
                             static_cast<long long>(now.tv_sec), now.tv_nsec, ResidentKilobytes());
  if (length > 0 && write(fd, report, static_cast<size_t>(length)) < 0) _exit(3);
  _exit(0);
}

}  // namespace

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset) {
  using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
  static const auto qtFlush = reinterpret_cast<Flush>(
      dlvsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint", "Qt_6"));
  if (qtFlush == nullptr) _exit(4);
  qtFlush(this, region, window, offset);
  if (const char* fd = std::getenv("ZV_FIRST_FRAME_FD")) ReportAndEnd(std::atoi(fd));
}
