/*
 * Computes an expression tree's value by recursion in double-precision complex numbers. EvalExpr
 * picks the operation from the node's type character, evaluates the children it needs and combines
 * them; function applications go through BuiltinValue, and names without a built-in id go to the
 * caller's callback. An EvalError thrown at any depth ends the whole evaluation.
 */
#include "tests/support/expr_eval.h"

#include <cmath>

#include "core/builtin_names.h"
#include "numeric/builtin_ids.h"
#include "core/declarations.h"
#include "core/name_binding.h"

namespace zv::test {
namespace {

// A negative zero imaginary part would put sqrt and pow on the far side of their branch cut;
// the engine's exact arithmetic never makes one, so neither does the reference value.
Complex WithoutNegativeZero(Complex z) { return {z.real(), z.imag() + 0.0}; }

// The elementary functions by built-in id, principal branches.
Complex BuiltinValue(int id, Complex u) {
  // Log is base 10 and Ln the natural logarithm. The reciprocal functions have no std counterpart,
  // so they go through 1/u: arccsc of 2 is asin(0.5), about 0.5236.
  switch (id) {
    case kBuiltinLog: return std::log10(u);
    case kBuiltinSin: return std::sin(u);
    case kBuiltinCos: return std::cos(u);
    case kBuiltinTan: return std::tan(u);
    case kBuiltinCsc: return 1.0 / std::sin(u);
    case kBuiltinSec: return 1.0 / std::cos(u);
    case kBuiltinCot: return 1.0 / std::tan(u);
    case kBuiltinArcSin: return std::asin(u);
    case kBuiltinArcCos: return std::acos(u);
    case kBuiltinArcTan: return std::atan(u);
    case kBuiltinArcCsc: return std::asin(1.0 / u);
    case kBuiltinArcSec: return std::acos(1.0 / u);
    case kBuiltinArcCot: return std::atan(1.0 / u);
    case kBuiltinSinh: return std::sinh(u);
    case kBuiltinCosh: return std::cosh(u);
    case kBuiltinTanh: return std::tanh(u);
    case kBuiltinExp: return std::exp(u);
    case kBuiltinCsch: return 1.0 / std::sinh(u);
    case kBuiltinSech: return 1.0 / std::cosh(u);
    case kBuiltinCoth: return 1.0 / std::tanh(u);
    case kBuiltinArcSinh: return std::asinh(u);
    case kBuiltinArcCosh: return std::acosh(u);
    case kBuiltinArcTanh: return std::atanh(u);
    case kBuiltinLn: return std::log(u);
    case kBuiltinArcCsch: return std::asinh(1.0 / u);
    case kBuiltinArcSech: return std::acosh(1.0 / u);
    case kBuiltinArcCoth: return std::atanh(1.0 / u);
    default: throw EvalError("function without a value");
  }
}

}  // namespace

Complex EvalExpr(ObjHandle e, const NameValues& values) {
  auto child = [&](int i) { return EvalExpr(ChildAt(e, i), values); };
  switch (TypeOf(e)) {
    case 'i': return IntPayload(e);
    case 'r': return RealPayload(e);
    case '(': return child(0);
    case '-': return -child(0);
    case '+': {
      // A sum without children is 0, and a product without children is 1.
      Complex sum = 0;
      for (int i = 0; i < ChildCount(e); ++i) sum += child(i);
      return sum;
    }
    case '*': {
      Complex product = 1;
      for (int i = 0; i < ChildCount(e); ++i) product *= child(i);
      return product;
    }
    case '/': return child(0) / child(1);
    case '^': {
      Complex b = child(0), x = child(1);
      // Whole exponents below 64 in magnitude are multiplied out, which spares them the rounding
      // of pow's logarithm: (-2)^3 gives -8 with no stray imaginary part. A negative exponent
      // inverts the product, and exponent 0 gives 1 for any base.
      if (x.imag() == 0 && x.real() == std::round(x.real()) && std::fabs(x.real()) < 64) {
        Complex r = 1;
        for (int k = 0; k < std::abs(static_cast<int>(x.real())); ++k) r *= b;
        return x.real() < 0 ? 1.0 / r : r;
      }
      // Adding 0.0 turns an imaginary -0.0 into +0.0, so (-4)^0.5 comes out near 2i rather than
      // -2i.
      return std::pow(WithoutNegativeZero(b), x);
    }
    case '%': return std::sqrt(WithoutNegativeZero(child(0)));
    // Child 0 is the radicand and child 1 the index: 8 and 3 give 8^(1/3) = 2.
    case '$': return std::pow(child(0), 1.0 / child(1));
    case '|': return std::abs(child(0));
    case '!': {
      Complex x = child(0);
      // Accepts whole numbers from 0 to 170 only; 171! no longer fits in a double.
      if (x.imag() != 0 || x.real() < 0 || x.real() != std::round(x.real()) || x.real() > 170)
        throw EvalError("factorial of a non-integer");
      // tgamma(n + 1) is n!, so 5 gives tgamma(6) = 120.
      return std::tgamma(x.real() + 1);
    }
    // Child 0 names the function and is only read for its id, never evaluated; child 1 is the
    // argument.
    case ';': return BuiltinValue(GetBuiltinId(ChildAt(e, 0)), child(1));
    case 'v': {
      switch (GetBuiltinId(e)) {
        case kBuiltinPi: return M_PI;
        case kBuiltinE: return M_E;
        case kBuiltinImaginaryUnit: return Complex(0, 1);
        // Id 0 marks a name that is not built in; its declared text is handed to the test's
        // callback.
        case 0: return values(DeclNameText(getvardef(e)));
        default: throw EvalError("built-in without a value");
      }
    }
    default: throw EvalError(std::string("cannot evaluate type ") + TypeOf(e));
  }
}

}  // namespace zv::test
