/*
 * Turns the top entry of the value stack into an expression. A scalar is converted in one step, a
 * matrix element by element into a new matrix object, and both use the same conversion. Popping
 * comes after the conversion because the element data is read in place on the stack.
 */
#include "numeric/pop_obj.h"

#include <cmath>

#include "base/errors.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "numeric/element_access.h"
#include "numeric/value_stack.h"

namespace zv {
namespace {

constexpr double kNegligible = 1e-17;

// im · i, written as i, -i, im · i or -(|im| · i).
ObjHandle ImaginaryTerm(double im) {
  if (im == 1) return NameForBuiltin(kBuiltinImaginaryUnit);
  if (im == -1) return NewNegation(NameForBuiltin(kBuiltinImaginaryUnit));
  ObjHandle term = NewProduct(NewReal(std::fabs(im)), NameForBuiltin(kBuiltinImaginaryUnit));
  return im > 0 ? term : NewNegation(term);
}

}  // namespace

ObjHandle ScalarToObj(char type, const uint8_t* data) {
  switch (type) {
    case kIntElement: return NewInt(ReadElementAs<int32_t>(data));
    case kRealElement: return NewReal(ReadElementAs<double>(data));
    case kComplexElement: {
      Complex z = ReadComplexElement(data);
      if (std::isnan(z.re) || std::isnan(z.im)) return NewQuestion();
      // Parts are dropped by their ratio to each other, not by their own size: 3 + 1e-20·i has
      // ratio 3.3e-21 and becomes 3. With z.re = 0 and z.im = 2 the quotient is infinite, so the
      // value passes on and the next test returns the bare term.
      if (std::fabs(z.im / z.re) < kNegligible) return NewReal(z.re);
      ObjHandle term = ImaginaryTerm(z.im);
      if (std::fabs(z.re / z.im) < kNegligible) return term;
      return NewSum(NewReal(z.re), term);
    }
    default: Fail(kErrComplexNotReal);
  }
}

ObjHandle PopObj() {
  const uint8_t* entry = StackEntryAt(0);
  StackHeader header = EntryHeader(entry);
  if (header.rows == 0) {
    ObjHandle scalar = ScalarToObj(header.type, entry + 4);
    PopBytes();
    return scalar;
  }
  int rows = header.cols == 0 ? 1 : header.rows;
  int cols = header.cols == 0 ? header.rows : header.cols;
  size_t size = ElementSize(header.type);
  OwnedObj matrix(NewMatrixObj(rows, cols));
  // The entry stays on the stack until the matrix is complete (making records never pushes).
  for (int k = 0; k < rows * cols; ++k)
    SetChild(matrix.get(), k,
             ScalarToObj(header.type, StackEntryAt(0) + 4 + size * static_cast<size_t>(k)));
  PopBytes();
  return matrix.release();
}

}  // namespace zv
