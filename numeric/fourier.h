// Discrete Fourier transforms of tables: the Fourier Transform and Inverse Fourier Transform
// commands turn each selected table into a new table holding its transform, placed after it one
// outline level deeper. The source is padded with zeros to a power of two and transformed in
// place by radix-2 butterflies.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kErrSelectTable = 831;
// The largest transform; a larger table is refused with 726.
constexpr int32_t kMaxTransformSize = 1 << 20;

struct TransformSize {
  int32_t n;   // the first of 2, 4, ..., kMaxTransformSize that is at least the count
  bool exact;  // the count was that power of two
};
// The transform size of count points; {0, false} beyond kMaxTransformSize.
TransformSize PowerOfTwoSize(int64_t count);

// Replaces the n complex values of work (interleaved real and imaginary parts, n a power of two)
// by sum over j of value_j * e^(sign * 2 pi i j k / n), k = 0 .. n - 1, for sign +1 or -1.
// Polls the interrupt.
void FourierTransformData(std::vector<double>& work, int32_t n, int sign);

// The transform of a table as a new detached table of the transform size: start 0, step
// 1 / (size * the source's step), real when no imaginary part exceeds 1e-13. The forward
// transform is (1/N) sum x_j e^(+2 pi i j k / N), the inverse sum X_k e^(-2 pi i j k / N).
// More than kMaxTransformSize points raise 726.
ObjHandle FourierTransformTable(ObjHandle source, bool inverse);

// The menu commands, on the current document's selection; nothing without a current document.
// A selected object outside a table raises 831 showing it; tables transformed before stay.
void FFTCommand();
void InverseFFTCommand();

}  // namespace zv
