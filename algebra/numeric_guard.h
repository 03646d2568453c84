// Numeric evaluation inside simplification runs under its own error frame: its failures are
// cleared and the symbolic form is kept. Only what ends the computation (the user interrupt, a
// spent work budget) goes on to the caller.
#pragma once

#include "base/errors.h"
#include "base/work_budget.h"
#include "core/alert_obj.h"
#include "core/objects.h"
#include "numeric/calc.h"
#include "numeric/complex.h"

namespace zv {

// Runs body; true when it finished, false when it failed (the failure cleared).
template <class Body>
bool TryNumeric(Body&& body) {
  ObjHandle alert = AlertObj();
  int id = RunGuarded(body);
  if (id == 0) return true;
  ClearFailing();
  // What the cleared failure showed (a part of the expression evaluated) is not the caller's.
  if (AlertObj() != alert) {
    ClearAlertObj();
    SetAlertObj(alert);
  }
  if (EndsComputation(id)) Fail(id);
  return false;
}

// The complex value of expr; false when it could not be calculated.
inline bool TryCalcComplex(ObjHandle expr, Complex& value) {
  return TryNumeric([&] { value = CalcComplex(expr); });
}

}  // namespace zv
