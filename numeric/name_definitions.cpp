/*
 * Puts a name through tests of mode, kind and knowledge, giving kNoObj at the first that fails.
 */
#include "numeric/name_definitions.h"

#include "core/builtin_names.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"

namespace zv {

ObjHandle DefiningExpression(ObjHandle name) {
  if (CalcMode() != kCalcWithDefinitions) return kNoObj;
  // Resolved first, since the tests below need a 'v' object.
  if (TypeOf(name) == '\'') name = BindUndeclaredName(name);
  if (TypeOf(name) != 'v' || GetBuiltinId(name) != 0 || !IsVariable(name)) return kNoObj;
  NameValue value = GetNameValue(name);
  if (value.bindType != 0 || !value.source || TypeOf(value.source) == 'N') return kNoObj;
  return value.source;
}

}  // namespace zv
