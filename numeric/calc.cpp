#include "numeric/calc.h"

#include <cstring>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/calc_handlers.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// The calculation in progress, kept together.
struct CalcState {
  uint8_t mode = kCalcWithDefinitions;
  WildcardSlots wildcardSlots{};
  // False while the slots are known to be clear: nothing has reached them since BeginCalc
  // cleared them. Every write goes through CalcWildcardSlots or CalcStateSaver, which set it.
  bool wildcardsTouched = false;
  int depth = 0;                       // of Calc's nesting (CalcNesting)
  std::vector<ObjHandle> definitions;  // being evaluated, innermost last
  bool outOfRange = false;             // a value past the reals was made undefined since BeginCalc
};

CalcState gCalc;

CalcTable BuildCalcTable() {
  CalcTable table("UndefCalc");
  RegisterArithmeticCalcHandlers(table);
  RegisterNameCalcHandlers(table);
  RegisterProductCalcHandlers(table);
  RegisterIntegralCalcHandlers(table);
  RegisterLimitCalcHandlers(table);
  return table;
}

// Runs one whole calculation of expr in `mode` and pops its value with `pop`; the alert object
// is put back when it succeeds.
template <class Pop>
auto CalcWhole(ObjHandle expr, uint8_t mode, Pop&& pop) {
  ObjHandle savedAlert = AlertObj();
  SetAlertObj(expr);
  BeginCalc(mode);
  Calc(expr);
  auto value = pop();
  EndCalc();
  SetAlertObj(savedAlert);
  return value;
}

// The alert object when a failed evaluation stopped at a variable, else null. A function's name
// is none: s in s(2 + h) is no variable to solve for or to take a limit in.
ObjHandle TrappedVariable() {
  ObjHandle at = AlertObj();
  return at && IsVariable(at) && DeclaredClass(at) != kClassFunction ? at : kNoObj;
}

}  // namespace

// The level is given back also when a failure unwinds through it.
CalcNesting::CalcNesting() {
  if (gCalc.depth >= kMaxCalcDepth) {
    if (!gCalc.definitions.empty()) FailWithObj(kErrCircularDefinition, gCalc.definitions.back());
    Fail(kErrRunawayRecursion);
  }
  ++gCalc.depth;
}

CalcNesting::~CalcNesting() { --gCalc.depth; }

int CalcDepth() { return gCalc.depth; }

CalcDepthOffset::CalcDepthOffset(int levels) : levels_(levels) { gCalc.depth += levels; }
CalcDepthOffset::~CalcDepthOffset() { gCalc.depth -= levels_; }

OpTable<void(ObjHandle)>& CalcOps() {
  static CalcTable table = BuildCalcTable();
  return table;
}

void Calc(ObjHandle expr) {
  CalcNesting level;
  ObjHandle savedAlert = AlertObj();
  SetAlertObj(expr);
  CalcOps()(expr);
  SetAlertObj(savedAlert);
}

uint8_t CalcMode() { return gCalc.mode; }

void NoteValueOutOfRange() { gCalc.outOfRange = true; }
bool ValueWentOutOfRange() { return gCalc.outOfRange; }

void BeginCalc(uint8_t mode) {
  ResetValueStack();
  gCalc.mode = mode;
  gCalc.outOfRange = false;
  // Mostly the slots are clear already, and untouched since they were cleared: a whole
  // calculation per plotted point then reads none of them.
  if (!gCalc.wildcardsTouched) return;
  gCalc.wildcardsTouched = false;
  uintptr_t any = 0;
  for (const uint8_t* slot : gCalc.wildcardSlots) any |= reinterpret_cast<uintptr_t>(slot);
  if (any != 0) gCalc.wildcardSlots.fill(nullptr);
}

void EndCalc() {
  if (!ValueStackIsEmpty()) AssertionFailure("EndCalc");
}

WildcardSlots& CalcWildcardSlots() {
  gCalc.wildcardsTouched = true;
  return gCalc.wildcardSlots;
}

int WildcardSlotIndex(ObjHandle wildcard) {
  int letter = WildcardPayload(wildcard)[0];
  return letter >= 'a' && letter <= 'z' ? letter - 'a' : -1;
}

DefinitionScope::DefinitionScope(ObjHandle definition) { gCalc.definitions.push_back(definition); }
DefinitionScope::~DefinitionScope() { gCalc.definitions.pop_back(); }

CalcStateSaver::CalcStateSaver()
    : stackPointer_(SaveStackPointer()), mode_(gCalc.mode), slots_(gCalc.wildcardSlots) {
  if (stackPointer_ < kValueStackSize) {
    const uint8_t* top = StackEntryAt(0);
    stack_.assign(top, top + (kValueStackSize - stackPointer_));
  }
}

CalcStateSaver::~CalcStateSaver() {
  RestoreStackPointer(stackPointer_);
  if (!stack_.empty()) std::memcpy(StackEntryAt(0), stack_.data(), stack_.size());
  gCalc.mode = mode_;
  gCalc.wildcardSlots = slots_;
  gCalc.wildcardsTouched = true;
}

bool CalcInProgress() { return gCalc.depth > 0; }

double CalcRealWithin(ObjHandle expr) {
  if (!CalcInProgress()) return CalcReal(expr);
  Calc(expr);
  return PopReal();
}

double CalcReal(ObjHandle expr) {
  return CalcWhole(expr, kCalcWithDefinitions, [] { return PopReal(); });
}

Complex CalcComplex(ObjHandle expr) {
  return CalcWhole(expr, kCalcWithDefinitions, [] { return PopComplex(); });
}

int32_t CalcInt(ObjHandle expr) {
  return CalcWhole(expr, kCalcWithDefinitions, [] { return PopInt(); });
}

void Calc2Vector(ObjHandle expr, double& x, double& y) {
  CalcWhole(expr, kCalcWithDefinitions, [&] {
    Pop2Vector(x, y);
    return 0;
  });
}

void Calc3Vector(ObjHandle expr, double& x, double& y, double& z) {
  CalcWhole(expr, kCalcWithDefinitions, [&] {
    Pop3Vector(x, y, z);
    return 0;
  });
}

ObjHandle CalcTrapped(ObjHandle expr) {
  {
    ErrorFrame frame;
    try {
      BeginCalc(kCalcWithDefinitions);
      Calc(expr);
    } catch (const Failure&) {
      if (ObjHandle variable = TrappedVariable()) return variable;
    }
  }
  ErrorFrame frame;
  try {
    BeginCalc(kCalcBuiltinsOnly);
    Calc(expr);
    return kNoObj;
  } catch (const Failure&) {
    return TrappedVariable();
  }
}

bool IsCalculable(ObjHandle expr, char kind) {
  if (kind != '=' && kind != 'd' && kind != 'f') return true;
  size_t saved = SaveStackPointer();
  ObjHandle savedAlert = AlertObj();
  uint8_t savedMode = gCalc.mode;
  if (!CalcInProgress()) gCalc.mode = kCalcWithDefinitions;  // definitions are what it checks
  OwnedObj trial;
  int failure;
  {
    ErrorFrame frame;
    try {
      if (kind == 'd' || kind == 'f') {
        ObjHandle copy = DupObj(expr);
        trial.reset(kind == 'd' ? NewProduct(NameForBuiltin(kBuiltinDifferential), copy)
                                : NewCall(copy, NewInt(0)));
      }
      Calc(trial ? trial.get() : expr);
      failure = 0;
    } catch (const Failure& f) {
      failure = f.id;
    }
  }
  gCalc.mode = savedMode;
  SetAlertObj(savedAlert);  // it may lie in the trial expression
  RestoreStackPointer(saved);
  return failure != kErrCircularDefinition;
}

}  // namespace zv
