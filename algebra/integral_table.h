// The built-in table of integration rules: 1,354 rules numbered from 1, built once per run by
// the builders of the integral table library, and the working copies in which the letters that
// stand for built-in names (pi, e, d, sin, ...) are replaced by the current theory's names. Entry
// 1,355 of both is the theory sentinel, the theory's name for e: while its declaration stands,
// the working copies are good.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kIntegralTableSize = 1355;
constexpr int kIntegralSentinel = 1355;

// The builder of a block of a hundred rule numbers (block 0 holds 1 to 100).
using IntegralRuleSource = ObjHandle (*)(int block, int32_t number);
// Installs where the rules come from (engine start-up installs the built-in table); returns the
// source it replaces. The filled table is freed.
IntegralRuleSource InstallIntegralRuleSource(IntegralRuleSource source);

// Builds every entry afresh: a rule whose left side is the integral of one flat product, or the
// integer 0 for a number without a rule. All or nothing: a failure leaves the table as it was.
void FillIntegralTable();
bool IntegralTableFilled();
// Entry n (1 to 1,355) of the table or of the working copies; null before they are made.
ObjHandle IntegralTableEntry(int n);
ObjHandle WorkingRuleEntry(int n);
// Makes the working copies when they are missing or their theory's declarations are gone. All
// or nothing: a Cancel in a naming dialog, or any other failure, leaves the previous copies.
void PrepareWorkingRules();

// The integral (consumed) rewritten by the first rule that matches it, or the integral itself.
// When the first rule that matches has no value for the matched constants, the integral stays
// unevaluated. With the number of the rule that answered (0 when none did); the caller owns the
// value.
struct TableIntegral {
  ObjHandle value;
  int rule;
};
TableIntegral ApplyIntegralTableNumbered(ObjHandle integral);
ObjHandle ApplyIntegralTable(ObjHandle integral);

// An observer told each number that answers (null for none); returns the one replaced.
using IntegralRuleHook = void (*)(int rule);
IntegralRuleHook SetIntegralRuleHook(IntegralRuleHook hook);

// Frees the table and the working copies (engine shutdown; a later integral builds them again).
void FreeIntegralTables();

}  // namespace zv
