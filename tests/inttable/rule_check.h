// Test support: checks built-in integral rules by differentiation. For each rule (and each row of
// a conditional right side) the checker draws admissible values for the pattern letters (a to h
// constants, m and n small integers, x the variable), replaces the built-in letters by the
// theory's names as the Integral operation does, and compares a central difference of the right
// side with the integrand at points where the row's condition holds and every function is taken
// in its real domain. An inner integral INT[g·d·x] counts as g(x)·(x - x0) around the point x0,
// so it contributes its integrand to the derivative; INT[0] counts as 0, and the empty slot ? of a
// truncated series as 0. Independent of the block: give it any builder and range.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/objects.h"
#include "inttable/integral_rules.h"

namespace zv::test {

// How the checker draws the values of a rule (or of one row of it) whose right side holds only on
// part of the domain the checker would otherwise use. Without an entry, the constants a to h
// are drawn of either sign, the integers i to n from -3 to 6 and x from ±[0.05, 3] (±[0.05, 0.5]
// for a truncated series).
struct RuleDomain {
  int number;
  int row = 0;      // the row of a conditional the entry is for; 0 for every row
  double xLow = 0;  // x is drawn from [xLow, xHigh] when xHigh > xLow
  double xHigh = 0;
  bool positiveConstants = false;  // a to h drawn positive only
  int intLow = -3;                 // i to n are drawn from intLow .. intHigh
  int intHigh = 6;
  bool noAdmissiblePoint = false;  // the row has no real point: checked that none is found
  const char* reason = "";
  // When set, a drawn point counts only if it admits it: the letters a to q (letters[k] for the
  // letter 'a' + k) and x.
  bool (*admit)(const double* letters, double x) = nullptr;
};

// One checked row: row 0 for a plain right side, 1, 2, ... for a row of a conditional.
struct RowCheck {
  int number = 0;
  int row = 0;
  int points = 0;       // points at which the derivative matched the integrand
  std::string failure;  // empty when the row verified
};

// The letter table of the rules: the built-in id a pattern letter stands for, 0 for a letter
// that stays a wildcard.
int BuiltinIdOfRuleLetter(char letter);

// Checks the rules first .. last that `builder` makes (numbers without a rule are skipped).
// `domains` narrows the drawing for the rules it lists; the draws are reproducible from `seed`.
std::vector<RowCheck> CheckRulesByDifferentiation(IntegralRuleBuilder builder, int first, int last,
                                                  std::span<const RuleDomain> domains,
                                                  uint32_t seed);

// Checks one rule record (not consumed) as rule `number`, with the entries of `domains` that
// are for that number.
std::vector<RowCheck> CheckRuleRecord(int number, ObjHandle rule,
                                      std::span<const RuleDomain> domains, uint32_t seed);

}  // namespace zv::test
