// Linear-text expressions for evaluation tests and benchmarks: the built-in functions declared
// under their usual names, and knowledge entries for every name a parsed expression uses.
#pragma once

#include <string>
#include <utility>

#include "core/builtin_names.h"
#include "core/declarations.h"
#include "exprtext/expr_text.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"

namespace zv::test {

inline void DeclareBuiltinFunctionNames() {
  const std::pair<const char*, int> functions[] = {
      {"sin", kBuiltinSin}, {"cos", kBuiltinCos},     {"exp", kBuiltinExp},
      {"ln", kBuiltinLn},   {"atan", kBuiltinArcTan}, {"floor", kBuiltinFloor}};
  for (auto [name, id] : functions) DeclareTestName(name, kKindFunction, id);
}

// The parsed text (owned by the caller), its names given knowledge entries.
inline ObjHandle ParseForCalc(const std::string& text) {
  ObjHandle expr = Parse(text);
  WalkTree(
      expr,
      [](ObjHandle e) {
        if (TypeOf(e) == 'v' && GetBuiltinId(e) == 0)
          DeclareKnowledge(Slot(e, 0).handle, DeclKind(Slot(e, 0).handle));
      },
      [](ObjHandle) {});
  return expr;
}

}  // namespace zv::test
