#include "algebra/engine_startup.h"

#include "algebra/simp.h"
#include "core/errors.h"
#include "numeric/calculate.h"
#include "numeric/value_stack.h"
#include "shell/app_strings.h"
#include "shell/float_values.h"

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
  InstallCalculateSimplifier(nullptr);
  FreeValueStack();
  TermErrors();
  FreeStringCache();
}

}  // namespace zv
