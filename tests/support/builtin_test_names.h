// The elementary functions under their usual names with their built-in ids, for tests that parse
// expressions calling them: declared with `DeclareTestName` (name, function kind, id) they are
// the engine's built-ins, not functions of the test without a definition.
#pragma once

#include "numeric/builtin_ids.h"

namespace zv::test {

struct NamedBuiltin {
  const char* name;
  int id;
};

inline constexpr NamedBuiltin kElementaryFunctions[] = {
    {"log", kBuiltinLog},         {"sin", kBuiltinSin},         {"cos", kBuiltinCos},
    {"tan", kBuiltinTan},         {"csc", kBuiltinCsc},         {"sec", kBuiltinSec},
    {"cot", kBuiltinCot},         {"arcsin", kBuiltinArcSin},   {"arccos", kBuiltinArcCos},
    {"arctan", kBuiltinArcTan},   {"arccsc", kBuiltinArcCsc},   {"arcsec", kBuiltinArcSec},
    {"arccot", kBuiltinArcCot},   {"sinh", kBuiltinSinh},       {"cosh", kBuiltinCosh},
    {"tanh", kBuiltinTanh},       {"exp", kBuiltinExp},         {"csch", kBuiltinCsch},
    {"sech", kBuiltinSech},       {"coth", kBuiltinCoth},       {"arcsinh", kBuiltinArcSinh},
    {"arccosh", kBuiltinArcCosh}, {"arctanh", kBuiltinArcTanh}, {"ln", kBuiltinLn},
    {"arccsch", kBuiltinArcCsch}, {"arcsech", kBuiltinArcSech}, {"arccoth", kBuiltinArcCoth},
};

}  // namespace zv::test
