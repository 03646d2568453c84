// The engine's stack: the room the recursive operations of the algebra may use, and how much of
// it is left. The engine runs on the main thread, whose stack the system grows on demand up to a
// limit; ReserveEngineStack raises that limit once, so that the depths the operations allow fit,
// and EngineStackLow tells a recursive operation to stop with 604 before the stack runs out.
#pragma once

#include <cstddef>

namespace zv {

// The stack the engine asks for: room for the deepest nesting the operations allow, with the
// large frames of a sanitized build.
constexpr size_t kEngineStackBytes = size_t{64} << 20;
// What must stay free below a recursive call: the deepest stretch of calls between two checks.
constexpr size_t kEngineStackReserve = size_t{1} << 20;

// Raises the stack limit of the calling thread's process to kEngineStackBytes where the system
// allows it, and notes the bounds of the calling thread's stack. Idempotent per thread.
void ReserveEngineStack();
// Bytes of stack left below the caller's frame on the calling thread.
size_t EngineStackLeft();
// Whether less than kEngineStackReserve is left.
bool EngineStackLow();
// Raises 604 "Runaway recursion - out of stack space" when the stack is low.
void CheckEngineStack();

}  // namespace zv
