/*
 * Starts the engine's base services, the value stack and the simplifier used by calculation, and
 * shuts them down again; a failed stack allocation makes StartEngine return false before the
 * simplifier is installed.
 */
#include "algebra/engine_startup.h"

#include "algebra/integral.h"
#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "numeric/calculate.h"
#include "numeric/value_stack.h"

namespace zv {

bool StartEngine(bool installCrashHandlers) {
  InitFloatConstants();
  InitStringCache();
  InitErrors(installCrashHandlers);
  if (!AllocValueStack()) return false;
  InstallCalculateSimplifier(AutoSimplify);
  return true;
}

void StopEngine() {
  FreeIntegralTables();
  ForgetRefusedIntegrand();
  InstallCalculateSimplifier(nullptr);
  FreeValueStack();
  TermErrors();
  FreeStringCache();
}

}  // namespace zv
