/*
 * Builds the discrete Fourier transform of each selected table and inserts it into the document as
 * a new table. Samples are copied into one interleaved array padded with zeros, transformed in
 * place by bit reversal and butterfly passes, then scaled and written to a detached table. The
 * in-place routine does not normalise, so its caller must.
 */
#include "numeric/fourier.h"

#include <cmath>
#include <utility>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/table_record.h"
#include "core/change_report.h"

namespace zv {
namespace {

constexpr double kTwoPi = 6.28318530717959;
constexpr double kNegligibleImaginary = 1e-13;

// Places the result after its source, one level deeper, and selects its header.
void InsertTransformTable(ObjHandle result, ObjHandle source) {
  OwnedObj owned(result);
  PollInterrupt();
  // owned holds the detached table across the poll and gives it up only here; result remains
  // usable as a plain handle.
  InsertPropIndented(owned.release(), source);
  Changes().Relayout(result);
  Select_Nowin(ChildAt(result, 0), kRangeWhole);
  Changes().ShowSelection();
}

}  // namespace

ObjHandle FourierTransformTable(ObjHandle source, bool inverse) {
  int32_t count = TableCount(source);
  TransformSize size = PowerOfTwoSize(count);
  if (size.n == 0) Fail(kErrTooLargeOrStrangeCount);
  int32_t n = size.n;
  int width = CellWidth(source);
  // Every output is divided by n below, so multiplying the inverse's input by n first cancels
  // that; the forward transform keeps its 1/n.
  double scaleIn = inverse ? n : 1;
  // Entries past count stay zero as padding: 5 points give n = 8 and leave work[10] to work[15] at
  // 0.
  std::vector<double> work(2 * static_cast<size_t>(n), 0.0);
  for (int32_t k = 0; k < count; ++k) {
    const double* cell = PointCells(source, k);
    work[2 * static_cast<size_t>(k)] = cell[0] * scaleIn;
    work[2 * static_cast<size_t>(k) + 1] = width == 2 ? cell[1] * scaleIn : 0;
    PollInterrupt();
  }
  FourierTransformData(work, n, inverse ? -1 : 1);
  bool complex = false;
  for (double& value : work) value /= n;
  for (int32_t k = 0; k < n && !complex; ++k)
    complex = std::fabs(work[2 * static_cast<size_t>(k) + 1]) > kNegligibleImaginary;
  // Eight points spaced 0.5 apart give 1 / (8 * 0.5) = 0.25.
  double step = 1 / (n * TableOf(source).increment);
  if (complex) return NewComplexTable(0, step, n, work.data());
  OwnedObj result(NewRealTable(0, step, n, nullptr));
  double* cells = TableCells(result.get());
  for (int32_t k = 0; k < n; ++k) cells[k] = work[2 * static_cast<size_t>(k)];
  return result.release();
}

namespace {

void TransformSelectedTables(bool inverse) {
  if (gCurDoc == nullptr) return;
  Selection taken;
  TakeSelection(taken);
  for (int i = 0; taken.entries[i].obj; ++i) {
    if (!IsLiveEntry(taken.entries[i])) continue;
    ObjHandle source = GetSelProp(taken.entries[i]);
    if (TypeOf(source) != 'N') FailWithObj(kErrSelectTable, taken.entries[i].obj);
    InsertTransformTable(FourierTransformTable(source, inverse), source);
  }
  MarkNotebookChanged();
}

}  // namespace

TransformSize PowerOfTwoSize(int64_t count) {
  for (int32_t n = 2; n <= kMaxTransformSize; n *= 2)
    if (n >= count) return {n, n == count};
  return {0, false};
}

void FourierTransformData(std::vector<double>& work, int32_t n, int sign) {
  // The same steps as on a 1-based array: value(i) below is work[i - 1].
  auto value = [&](int64_t i) -> double& { return work[static_cast<size_t>(i - 1)]; };
  int64_t size = 2 * int64_t{n};
  // Bit reversal.
  for (int64_t i = 1, j = 1; i < size; i += 2) {
    // Testing j > i swaps each pair once. With n = 8, i = 3 meets j = 9, which exchanges complex
    // elements 1 and 4.
    if (j > i) {
      std::swap(value(j), value(i));
      std::swap(value(j + 1), value(i + 1));
    }
    int64_t m = n;
    // Adds one to j from the highest bit down: a set bit is cleared and the carry moves to the
    // next lower one.
    while (m >= 2 && j > m) {
      j -= m;
      m /= 2;
    }
    j += m;
    PollInterrupt();
  }
  // Butterflies.
  for (int64_t mmax = 2; mmax < size; mmax *= 2) {
    int64_t step = 2 * mmax;
    double theta = kTwoPi / (sign * static_cast<double>(mmax));
    double half = std::sin(0.5 * theta);
    // wpr equals cos(theta) - 1, formed without the subtraction that would lose digits at the
    // small angles of later passes.
    double wpr = -2 * half * half, wpi = std::sin(theta);
    double wr = 1, wi = 0;
    for (int64_t m = 1; m < mmax; m += 2) {
      for (int64_t i = m; i <= size; i += step) {
        int64_t j = i + mmax;
        double tr = wr * value(j) - wi * value(j + 1);
        double ti = wr * value(j + 1) + wi * value(j);
        // value(j) must be set before value(i) changes, since both results need the old value(i).
        value(j) = value(i) - tr;
        value(j + 1) = value(i + 1) - ti;
        value(i) += tr;
        value(i + 1) += ti;
        PollInterrupt();
      }
      double wtemp = wr;
      wr += wr * wpr - wi * wpi;
      wi += wi * wpr + wtemp * wpi;
      PollInterrupt();
    }
    PollInterrupt();
  }
}

void FFTCommand() { TransformSelectedTables(false); }
void InverseFFTCommand() { TransformSelectedTables(true); }

}  // namespace zv
