/*
 * Sets up and takes down the engine's services in a fixed order, and passes in as hooks the
 * functions other modules call back: the simplifier for calculated results, the naming of
 * built-ins and the source of integral rules.
 */
#include "derive/engine_startup.h"

#include "algebra/builtin_naming.h"
#include "algebra/integral.h"
#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "base/memory.h"
#include "core/numbers.h"
#include "core/undo_journal.h"
#include "inttable/integral_rules.h"
#include "numeric/calculate.h"
#include "numeric/ode_solver.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The rule of a number from the built-in table's builder of its block.
ObjHandle BuiltinIntegralRule(int block, int32_t number) {
  // A block without a builder gives zero as its rule, so a null builder is not called.
  IntegralRuleBuilder builder = IntegralRuleBlock(block);
  return builder ? builder(number) : NewZero();
}

}  // namespace

bool StartEngine(bool installCrashHandlers) {
  KeepFreedHeapForReuse();
  InitFloatConstants();
  InitStringCache();
  InitErrors(installCrashHandlers);
  if (!AllocValueStack()) return false;
  InstallCalculateSimplifier(AutoSimplify);
  InstallTheoryBuiltinNaming();
  InitOdeRange();
  InstallIntegralRuleSource(BuiltinIntegralRule);
  UndoReset();
  return true;
}

void StopEngine() {
  FreeIntegralTables();
  ForgetRefusedIntegrand();
  RemoveTheoryBuiltinNaming();
  // Null takes the hook out, before the value stack and the error frames go.
  InstallCalculateSimplifier(nullptr);
  FreeValueStack();
  TermErrors();
  FreeStringCache();
}

}  // namespace zv
