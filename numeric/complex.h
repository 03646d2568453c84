// Complex numbers as the numeric code computes with them: a pair of doubles, real part first,
// passed and returned by value.
#pragma once

namespace zv {

struct Complex {
  double re;
  double im;
};

Complex InitComplex(double x);
Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSub(Complex a, Complex b);
Complex ComplexMul(Complex a, Complex b);
Complex ComplexDiv(Complex a, Complex b);
Complex ComplexReciprocal(Complex a);
// (ln|a|, arg a); polls for the user interrupt.
Complex ComplexLog(Complex a);
// e^a; the modulus is the undefined value when e^re overflows or underflows. Polls.
Complex ComplexExp(Complex a);
// The principal square root, except on the negative real axis: there the imaginary part takes
// the sign -, so -4 gives -2i.
Complex ComplexSqrt(Complex a);
double ComplexAbs(Complex a);

}  // namespace zv
