#include "numeric/calc_names.h"

#include <cmath>

#include "base/errors.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/engine_services.h"
#include "core/notebook_hooks.h"
#include "numeric/builtin_calls.h"
#include "numeric/calc.h"
#include "numeric/calc_handlers.h"
#include "numeric/contingencies.h"
#include "numeric/element_access.h"
#include "numeric/expr_checks.h"
#include "numeric/graph_bounds.h"
#include "numeric/knowledge.h"
#include "numeric/stack_matrix.h"
#include "numeric/table_lookup.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

// Puts the wildcard slots back as they were when the scope began, also when a failure unwinds.
class WildcardSlotsScope {
 public:
  WildcardSlotsScope() : saved_(CalcWildcardSlots()) {}
  ~WildcardSlotsScope() { CalcWildcardSlots() = saved_; }
  WildcardSlotsScope(const WildcardSlotsScope&) = delete;
  WildcardSlotsScope& operator=(const WildcardSlotsScope&) = delete;

 private:
  WildcardSlots saved_;
};

// The contingency of the declaration a name refers to through its index levels.
void AddDeclarationContingency(ObjHandle name) {
  if (ObjHandle declaration = BaseDeclaration(name)) AddContingency(declaration);
}

void PushBinding(char type, const uint8_t* value) {
  switch (type) {
    case kIntElement: return PushInt(ReadElementAs<int32_t>(value));
    case kRealElement: {
      double x = ReadElementAs<double>(value);
      if (x >= -2147483648.0 && x <= 2147483647.0 && static_cast<int32_t>(x) == x)
        return PushInt(static_cast<int32_t>(x));
      return PushReal(x);
    }
    default: return PushComplex(ReadComplexElement(value));
  }
}

// Evaluates a definition met through a name, as one level of the circular-definition guard.
void CalcDefinition(ObjHandle definition) {
  BeginCalcHook(definition);
  {
    DefinitionScope scope(definition);
    Calc(definition);
  }
  EndCalcHook();
}

void CalcUserFunction(ObjHandle head, ObjHandle app) {
  NameValue value = GetNameValue(head);
  if (!value.source) {
    // f(x) = x^2 written with a plain x defines nothing: the person is shown it and told how
    // a definition is written.
    if (ObjHandle written = Engine().FunctionDefinitionWithoutWildcards(head))
      FailWithObj(kErrFunctionArgumentsNotWildcards, written);
    FailWithObj(kErrCannotEvaluateFunction, app);
  }
  if (TypeOf(value.source) == 'N') {
    TableLookup(ChildAt(app, 1), value.source);
    AddDeclarationContingency(head);
    return;
  }
  ObjHandle equation = ParentOf(value.source);
  BeginCalcHook(app);
  {
    DefinitionScope scope(equation);
    BindFunctionArguments(ChildAt(app, 1), equation);
  }
  EndCalcHook();
  AddContingency(equation);
  AddDeclarationContingency(head);
}

void CalcApplication(ObjHandle app) {
  ObjHandle head = ChildAt(app, 0);
  if (TypeOf(head) == '\'') head = BindUndeclaredName(head);
  if (int id = GetBuiltinId(head)) return CalcBuiltinCall(id, app);
  if (TypeOf(head) == '_' && CalcSubscriptedBuiltin(head, app)) return;
  if (CalcMode() == kCalcWithDefinitions && IsVariable(head)) return CalcUserFunction(head, app);
  FailWithObj(TypeOf(head) == '\'' ? kErrNameNotDeclared : kErrCannotEvaluateFunction, app);
}

void CalcWildcard(ObjHandle wildcard) {
  int slot = WildcardSlotIndex(wildcard);
  const uint8_t* entry = slot < 0 ? nullptr : CalcWildcardSlots()[static_cast<size_t>(slot)];
  if (entry == nullptr) return PushReal(NotANumber);
  size_t size = StackEntrySize(entry);
  // PushValue copies with memmove, so an entry still on the stack may be its own source.
  PushValue(EntryHeader(entry), size - sizeof(StackHeader), entry + sizeof(StackHeader));
}

void CalcDeclaredName(ObjHandle name) {
  if (!PushNameValue(name)) FailWithObj(kErrNoValueForVariable, name);
}

// A name no declaration is visible for is undefined; one that stands for a built-in is that.
void CalcUndeclaredName(ObjHandle name) {
  ObjHandle bound = BindUndeclaredName(name);
  if (TypeOf(bound) == 'v') return CalcDeclaredName(bound);
  if (GetBuiltinId(bound) != 0) {
    PushNameValue(bound);
    return;
  }
  PushReal(NotANumber);
}

// The base of an index followed through the definitions of variables (mode 1).
ObjHandle DefinedBase(ObjHandle base) {
  if (CalcMode() != kCalcWithDefinitions) return base;
  for (int steps = 0; IsVariable(base); ++steps) {
    if (steps >= kMaxCalcDepth) FailWithObj(kErrCircularDefinition, base);
    ObjHandle source = GetNameValue(base).source;
    if (!source) break;
    base = source;
  }
  return base;
}

// An element of a matrix written out: element k evaluated, or the undefined value when k is
// outside.
void CalcMatrixElement(ObjHandle matrix, int k, bool inside) {
  if (!inside) return PushReal(NotANumber);
  BeginCalcHook(matrix);
  Calc(ChildAt(matrix, k));
  EndCalcHook();
}

void CalcIndex(ObjHandle node) {
  // A subscripted name with a value of its own is that value; a subscript that names no entry
  // (a subscripted or computed index) picks an element of the base's value.
  if (IsVariable(node) && SubscriptsNameAnEntry(node) && PushNameValue(node)) return;
  ObjHandle base = DefinedBase(ChildAt(node, 0));
  ObjHandle subscript = ChildAt(node, 1);
  if (TypeOf(base) == 'm') {
    int rows, cols;
    GetDimensions(base, rows, cols);
    Calc(subscript);
    Subscript s = PopSubscript();
    if (IsInsideProposition(base)) AddContingency(base);
    AddDeclarationContingency(ChildAt(node, 0));
    if (!s.single) {
      bool inside = s.row >= 0 && s.row < rows && s.col >= 0 && s.col < cols;
      return CalcMatrixElement(base, inside ? static_cast<int>(s.row * cols + s.col) : 0, inside);
    }
    if (rows == 1 || cols == 1) {
      bool inside = s.row >= 0 && s.row < int64_t{rows} * cols;
      return CalcMatrixElement(base, inside ? static_cast<int>(s.row) : 0, inside);
    }
  }
  Calc(ChildAt(node, 0));
  Calc(subscript);
  SubscriptStack();
}

}  // namespace

bool IsInsideProposition(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj))
    if (IsStructuralObj(obj)) return true;
  return false;
}

bool PushNameValue(ObjHandle name) {
  if (int id = GetBuiltinId(name)) {
    PushBuiltinConstant(id);
    return true;
  }
  if (CalcMode() != kCalcWithDefinitions) return false;
  NameValue value = GetNameValue(name);
  if (value.bindType != 0) {
    PushBinding(value.bindType, value.value);
    return true;
  }
  if (!value.source) {
    if (!DimensionProbeActive()) return false;
    PushReal(NotANumber);  // a trial evaluation only wants the shape
    return true;
  }
  if (TypeOf(value.source) == 'N') {
    TableLookup(kNoObj, value.source);
    AddDeclarationContingency(name);
    return true;
  }
  CalcDefinition(value.source);
  AddContingency(ParentOf(value.source));
  AddDeclarationContingency(name);
  return true;
}

void BindFunctionArguments(ObjHandle actual, ObjHandle equation) {
  if (TypeOf(equation) != '=' || TypeOf(ChildAt(equation, 0)) != ';')
    FailWithObj(kErrCannotEvaluateFunction, equation);
  ObjHandle left = ChildAt(equation, 0);
  ObjHandle formals = WithoutParentheses(ChildAt(left, 1));
  WildcardSlotsScope slotsScope;
  WildcardSlots bound = CalcWildcardSlots();
  auto slotOf = [left](ObjHandle formal) {
    int slot = TypeOf(formal) == '`' ? WildcardSlotIndex(formal) : -1;
    if (slot < 0) FailWithObj(kErrFunctionArgNotWildcard, left);
    return static_cast<size_t>(slot);
  };
  int count = 1;
  if (TypeOf(formals) == 'm') {
    ObjHandle actuals = WithoutParentheses(actual);
    if (TypeOf(actuals) != 'm') FailWithObj(kErrWrongArgumentCount, actual);
    count = ChildCount(actuals);
    if (count > kMaxFunctionArguments) FailWithObj(kErrTooManyArguments, actual);
    if (count != ChildCount(formals)) FailWithObj(kErrWrongArgumentCount, actual);
    for (int i = 0; i < count; ++i) {
      Calc(ChildAt(actuals, i));
      bound[slotOf(ChildAt(formals, i))] = StackEntryAt(0);
    }
  } else {
    Calc(actual);
    bound[slotOf(formals)] = StackEntryAt(0);
  }
  CalcWildcardSlots() = bound;
  Calc(ChildAt(equation, 1));
  DropStackValues(1, count);  // the body's value takes the arguments' place
}

void RegisterNameCalcHandlers(CalcTable& table) {
  table.Register('v', CalcDeclaredName);
  table.Register('\'', CalcUndeclaredName);
  table.Register('`', CalcWildcard);
  table.Register(';', CalcApplication);
  table.Register('_', CalcIndex);
}

}  // namespace zv
