// Registration of the Calc handlers, one function per file that holds handlers.
#pragma once

#include "core/op_tables.h"

namespace zv {

using CalcTable = OpTable<void(ObjHandle)>;
// Numbers, arithmetic operators, matrices and the operators that only take effect in a product.
void RegisterArithmeticCalcHandlers(CalcTable& table);
// Names, wildcards, function applications and indices.
void RegisterNameCalcHandlers(CalcTable& table);
// Products, iterated products, evaluate-at, conditionals and relations.
void RegisterProductCalcHandlers(CalcTable& table);
// Definite integrals.
void RegisterIntegralCalcHandlers(CalcTable& table);
// Limits.
void RegisterLimitCalcHandlers(CalcTable& table);

}  // namespace zv
