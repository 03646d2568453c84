// Arithmetic on the values at the top of the value stack. Each operation removes its operands
// and leaves one result in their place. For scalars the entry below the top is the left operand
// (second - top, second / top, second ^ top); a product with a matrix multiplies top x second.
//
// Integers stay exact while results fit in 32 bits and become reals otherwise; a quotient of
// integers is an integer only when it divides exactly. Reals follow IEEE (infinities and the
// undefined value, never traps).
#pragma once

#include <cstdint>

namespace zv {

constexpr int kErrMatrixSumShape = 720;
constexpr int kErrMatrixExponentNotWhole = 1492;

// second + top. Matrices (or a scalar and a square matrix) go through AddMatrices.
void AddValues();
// One element sum into `dest` of type `destType` (the larger of the operand types): false, with
// nothing written, when an integer sum overflows 32 bits.
bool AddValue(const uint8_t* a, char typeA, const uint8_t* b, char typeB, uint8_t* dest,
              char destType);
// Sum of two entries of which at least one is a matrix; a 1 x 1 operand adds to the diagonal of
// a square matrix. 720 when the shapes differ.
void AddMatrices();
void MulValues();
void DivValues();
// 1 / top; the inverse of a square matrix (714 when it is not square).
void ReciprocalValue();
// second ^ top. A matrix is raised only to a whole number (a real with a whole value counts as
// that number); any other exponent of a matrix raises 1492.
void PowValues();
// second ^ n for the integer n on top, by repeated squaring (matrices included).
void IntPowerValues();
// second ^ top for real scalars; a negative base takes a rational exponent k/q: real for odd q,
// complex for even q, undefined for an exponent that is no such rational.
void RealPowerValues();
// The value RealPowerValues pushes for x ^ y: an integer (type '1', the value in re), a real
// ('2') or a complex number ('3'; PushComplex may still make it a real).
struct RealPowerResult {
  char type;
  double re, im;
};
RealPowerResult RealPower(double x, double y);
void SqrtValue();
// |top|: a real for scalars, the length of a vector, the determinant of a square matrix (714
// for other matrices).
void AbsValue();
// -top in place (an integer that has no 32-bit negation becomes a real).
void NegateValue();

}  // namespace zv
