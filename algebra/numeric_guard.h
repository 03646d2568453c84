// Numeric evaluation inside simplification runs under its own error frame: its failures are
// cleared and the symbolic form is kept. Only the user interrupt goes on to the caller.
#pragma once

#include "core/errors.h"

namespace zv {

// Runs body; true when it finished, false when it failed (the failure cleared).
template <class Body>
bool TryNumeric(Body&& body) {
  int id = RunGuarded(body);
  if (id == 0) return true;
  ClearFailing();
  if (id == kErrUserInterrupt) Fail(id);
  return false;
}

}  // namespace zv
