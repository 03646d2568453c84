// Sort codes of sum terms: one integer per term, taken from its key (sum_term_keys.h), whose
// order as numbers is the order of the terms, so that a long sum of monomials is sorted by
// comparing integers. Leaves are numbered in their order (integers larger first, then names in
// the order of their declarations), factors in theirs, and a term's code holds its class and its
// factors' numbers from the last factor on.
#pragma once

#include <cstdint>
#include <vector>

#include "algebra/sum_term_keys.h"

namespace zv {

// Fills codes with one code per key, where SumTermKeyOrderOrZero of two keys is the order of
// their codes (equal codes: kOrderSame). False, codes left empty, where the keys cannot all have
// codes: a key that does not describe its whole term, two declarations that order as the same,
// an integer of 2^29 or more in size, a class past the codes' room, or too many different names
// or factors.
bool MakeSumTermCodes(const std::vector<SumTermKey>& keys, std::vector<uint64_t>& codes);

}  // namespace zv
