// Square linear systems for undetermined coefficients: by elimination on expressions
// (simplifying every entry), or on complex doubles when every entry is a constant.
#pragma once

#include <vector>

#include "core/objects.h"
#include "numeric/complex.h"

namespace zv {

// A square matrix of owned expressions with a right-hand side; freed (quietly) with the object.
class ExprSystem {
 public:
  explicit ExprSystem(int n);
  ~ExprSystem();
  ExprSystem(const ExprSystem&) = delete;
  ExprSystem& operator=(const ExprSystem&) = delete;

  int size() const { return n_; }
  // Entry (row, column) and the right-hand side of a row, owned by the system.
  ObjHandle& At(int row, int column) {
    return cells_[static_cast<size_t>(row * (n_ + 1) + column)];
  }
  ObjHandle& Rhs(int row) { return At(row, n_); }
  // Solves in place and hands over the unknowns (new expressions) in order; false when the
  // system is singular as far as the simplifier can tell.
  bool SolveSymbolic(std::vector<ObjHandle>& unknowns);
  // Evaluates every entry and solves in complex doubles, the unknowns given their exact forms
  // where recognised; false when an entry does not evaluate or the system is singular.
  bool SolveNumeric(std::vector<ObjHandle>& unknowns);
  // For a system of rational numbers: solves in doubles, takes for each unknown the simplest
  // fraction within the rounding of the elimination, and keeps them when they satisfy the system
  // exactly; false otherwise.
  bool SolveRational(std::vector<ObjHandle>& unknowns);
  // Whether every entry is a rational number.
  bool IsRational();

 private:
  // Elimination in complex doubles: the unknowns and, for each, a bound on its rounding.
  bool EliminateNumeric(std::vector<Complex>& solution, std::vector<double>& bounds);
  // Whether the unknowns (borrowed) are rational numbers that satisfy every equation exactly (the
  // entries being rational numbers).
  bool IsSolvedExactlyBy(const std::vector<ObjHandle>& unknowns);

  int n_;
  std::vector<ObjHandle> cells_;
};

}  // namespace zv
