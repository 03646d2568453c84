// Numeric roots that lie in a tight cluster where the polynomial has one multiple root: Laguerre's
// method splits a double root into two roots about 1e-8 apart (the square root of the rounding),
// a triple one into three about 1e-5 apart.
#pragma once

#include <vector>

#include "numeric/complex.h"

namespace zv {

struct MultipleRoot {
  Complex root;
  int multiplicity = 1;
};

// The roots of a[0] + a[1] x + ... + a[n] x^n (roots holds all n), each cluster of them merged
// into one root of that multiplicity where the polynomial and its derivatives below the
// multiplicity vanish at the cluster's centre as far as rounding allows; the other roots as they
// are, in their order.
std::vector<MultipleRoot> MergeRootClusters(const std::vector<Complex>& a,
                                            const std::vector<Complex>& roots);

// The root x (of multiplicity m) of the polynomial a with its parts rounded to 15 significant
// digits (0.1 for 0.09999999999999995) when the polynomial and its derivatives below m are no
// further from vanishing there than at x or than the rounding of their terms; else x.
Complex TidyRoot(const std::vector<Complex>& a, Complex x, int m);

}  // namespace zv
