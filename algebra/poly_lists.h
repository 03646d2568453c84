// Polynomials in one main variable held as coefficient lists: a sum whose term i is the product
// of the coefficient of x^i and x^i (x^0 for i = 0), without gaps, the leading term last.
// Coefficients are expressions free of x; a list may end in zero terms until it is trimmed.
#pragma once

#include "core/objects.h"

namespace zv {

// The main variable of the polynomial routines: an owned copy, or null.
ObjHandle PolyVar();
// Hands the main variable over to the caller and clears it.
ObjHandle PolyVarTakeSaved();
// Disposes the main variable and makes `saved` (owned, or null) the main variable again.
void PolyVarRestore(ObjHandle saved);
void PolyVarClear();
// Saves the main variable for a scope and puts it back when the scope ends, also on failure.
class SavedPolyVar {
 public:
  SavedPolyVar() : saved_(PolyVarTakeSaved()) {}
  ~SavedPolyVar();
  SavedPolyVar(const SavedPolyVar&) = delete;
  SavedPolyVar& operator=(const SavedPolyVar&) = delete;

 private:
  ObjHandle saved_;
};

// Clears the main variable and sets it from e; true when one was found.
bool FindPolyVar(ObjHandle e);
// Whether e is a polynomial in the main variable (a sum of polynomial terms, or a single term in
// which the variable occurs).
bool IsPolyInVar(ObjHandle e);

// Consumes e and returns its coefficient list. Without a main variable (none set and none found)
// the list is the one term SimpObj(e) * 1^0.
ObjHandle CoeffList(ObjHandle e);
// Consumes the list and returns the polynomial, highest power first; zero terms stay in.
ObjHandle CoeffListToExpr(ObjHandle list);
// Adds c (consumed) to coefficient i, growing the list with zero terms.
void AddCoeff(ObjHandle list, ObjHandle c, int i);
// Consume both; a + b with the leading zero (or negligible real) coefficients trimmed, which may
// leave an empty list.
ObjHandle PolyAdd(ObjHandle a, ObjHandle b);
// Negates every coefficient in place.
void PolyNegate(ObjHandle a);
// Consume both; a * b.
ObjHandle PolyMul(ObjHandle a, ObjHandle b);
// The derivative, in place; returns a.
ObjHandle PolyDerivative(ObjHandle a);
// Whether every coefficient of the list expands and simplifies to 0 (an empty list is zero).
bool IsZeroPoly(ObjHandle list);

// Reading lists: the number of terms, coefficient i (borrowed), and a list of one coefficient
// c * x^i (c consumed).
inline int PolyTerms(ObjHandle list) { return ChildCount(list); }
ObjHandle PolyCoeff(ObjHandle list, int i);
ObjHandle NewMonomialList(ObjHandle c, int i);
// The list of x - root (root consumed).
ObjHandle NewLinearList(ObjHandle root);

}  // namespace zv
