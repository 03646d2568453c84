// Test support (never product code): the complex value of an expression, with the values of its
// names given by the test, to check that a rewrite keeps the value at sample points.
#pragma once

#include <complex>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/objects.h"

namespace zv::test {

using Complex = std::complex<double>;
using NameValues = std::function<Complex(const std::string&)>;

struct EvalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Numbers, names (by their text; pi, e and i by value), sums, products, quotients, powers,
// square roots, roots, absolute values, parentheses and factorials of integers. Principal
// branches throughout. Throws EvalError for anything else.
Complex EvalExpr(ObjHandle expr, const NameValues& values);

}  // namespace zv::test
