// The built-ins that take an argument list or a vector (ids 128 to 191), with their argument
// value already on the value stack: coordinate conversions, matrix sizes, mod, min and max, and
// the Beta function.
#pragma once

namespace zv {

// Converts the vector on top between rectangular and polar, cylindrical or spherical
// coordinates (718 or 719 when it is no real 2- or 3-vector; 661 for another id).
void CoordinateConversionOfStackTop(int id);
// Pushes the rows, the columns or the number of elements of a value of the given size; an
// unknown (negative) size gives the undefined value. 661 for another id.
void PushMatrixSize(int id, int rows, int cols);
// mod(a, b) of the pair on top: the remainder with the sign of b; integers stay integers and
// b = 0 gives the undefined value. 661 unless the argument is a pair.
void ModOfStackTop();
// B(a, b) of the pair on top, as (a - 1)! (b - 1)! / (a + b - 1)! for integers. 661 unless the
// argument is a pair.
void BetaOfStackTop();
// The running value of min or max starts at the largest double of the opposite sign; each
// argument replaces it when smaller (min) or larger (max). Undefined arguments are passed over.
double MinMaxStart(int id);
double MinMaxUpdate(int id, double current, double argument);

}  // namespace zv
