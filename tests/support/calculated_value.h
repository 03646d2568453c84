// Test support (never product code): numbers written into linear text, and the value Calc gives an
// expression, for batteries that check each answer numerically on its own.
#pragma once

#include <cmath>
#include <complex>
#include <locale>
#include <sstream>
#include <string>

#include "base/errors.h"
#include "core/dup_dispose.h"
#include "numeric/calc.h"

namespace zv::test {

// The number in linear text, parenthesised, to all the digits a double holds.
inline std::string LinearNumber(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(17);
  text << "(" << value << ")";
  return text.str();
}

// The complex value Calc gives e, which is consumed; NaN where Calc fails.
inline std::complex<double> CalculatedValue(ObjHandle e) {
  std::complex<double> value{NAN, NAN};
  if (RunGuarded([&] {
        Complex z = CalcComplex(e);
        value = {z.re, z.im};
      }) != 0)
    ClearFailing();
  DisposeObj(e);
  return value;
}

inline bool IsFiniteValue(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

}  // namespace zv::test
