#include "base/engine_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>

#include "base/errors.h"

namespace zv {
namespace {

// The lowest address of the calling thread's stack; 0 until it is known.
thread_local uintptr_t tStackLow = 0;

uintptr_t FrameAddress() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)); }

void RaiseStackLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0) return;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kEngineStackBytes) return;
  rlim_t wanted = kEngineStackBytes;
  if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
  limit.rlim_cur = wanted;
  setrlimit(RLIMIT_STACK, &limit);
}

// The bounds as the thread library reports them; for the main thread they follow the stack limit
// in force, so the limit is raised first.
uintptr_t QueryStackLow() {
  RaiseStackLimit();
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* address = nullptr;
  size_t size = 0;
  int got = pthread_attr_getstack(&attributes, &address, &size);
  pthread_attr_destroy(&attributes);
  if (got != 0) return 0;
  return reinterpret_cast<uintptr_t>(address);
}

}  // namespace

void ReserveEngineStack() {
  if (tStackLow == 0) tStackLow = QueryStackLow();
}

size_t EngineStackLeft() {
  ReserveEngineStack();
  uintptr_t here = FrameAddress();
  if (tStackLow == 0) return SIZE_MAX;
  return here > tStackLow ? here - tStackLow : 0;
}

bool EngineStackLow() { return EngineStackLeft() < kEngineStackReserve; }

void CheckEngineStack() {
  if (EngineStackLow()) Fail(kErrRunawayRecursion);
}

}  // namespace zv
