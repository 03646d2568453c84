// The built-in integral table's rules, built on demand: one builder per block of a hundred rule
// numbers. A builder takes an absolute rule number of its block and returns a new rule record
// 'H' (NewBuiltinRule: child 0 the pattern, an integral of a product chain ending with the
// differential d and the variable x; child 1 the antiderivative template), or a new integer 0 for
// a number outside the block or without a rule. The caller owns what is returned.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

// Rule numbers run from 1 to kIntegralRuleCount; the last number is the theory sentinel.
constexpr int kIntegralRuleCount = 1355;

// Blocks 0 to 13 hold the numbers 100k + 1 to 100k + 100; the last block reaches past the count.
constexpr int kIntegralRuleBlockCount = 14;

using IntegralRuleBuilder = ObjHandle (*)(int32_t number);

// The builder of block (0 to 13), or null for any other block.
IntegralRuleBuilder IntegralRuleBlock(int block);

ObjHandle BuildIntegralRules1To100(int32_t number);
ObjHandle BuildIntegralRules101To200(int32_t number);
ObjHandle BuildIntegralRules201To300(int32_t number);
ObjHandle BuildIntegralRules301To400(int32_t number);
ObjHandle BuildIntegralRules401To500(int32_t number);
ObjHandle BuildIntegralRules501To600(int32_t number);
ObjHandle BuildIntegralRules601To700(int32_t number);
ObjHandle BuildIntegralRules701To800(int32_t number);
ObjHandle BuildIntegralRules801To900(int32_t number);
ObjHandle BuildIntegralRules901To1000(int32_t number);
ObjHandle BuildIntegralRules1001To1100(int32_t number);
ObjHandle BuildIntegralRules1101To1200(int32_t number);
ObjHandle BuildIntegralRules1201To1300(int32_t number);
ObjHandle BuildIntegralRules1301To1400(int32_t number);

}  // namespace zv
