// Discrete Fourier transforms of tables: the Fourier Transform and Inverse Fourier Transform
// commands turn each selected table into a new table holding its transform, placed after it one
// outline level deeper. The source is padded with zeros to a power of two and transformed in
// place by radix-2 butterflies.
#pragma once

#include <cstdint>
#include <vector>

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

// The menu commands, on the current document's selection; nothing without a current document.
// A selected object outside a table raises 831 showing it; tables transformed before stay.
void FFTCommand();
void InverseFFTCommand();

}  // namespace zv
