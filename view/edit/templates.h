// Structures inserted whole: operator templates around the selected part (integrals, limits,
// summations, ...), matrices of a chosen size and their new rows and columns, wildcard
// variables, and random numbers.
#pragma once

#include "core/selection.h"

namespace zv {

// Codes 0x4xxx: the template around a copy of the selected part; false for a code that is no
// template (the copy is dropped).
bool WrapInTemplate(const SelEntry& entry);
// Code 0x52RC: a matrix of R rows and C columns whose first cell holds the entry's object.
void InsertMatrixTemplate(const SelEntry& entry);
// New matrix row (0x6603) and column (0x6604) of the matrix at or around the entry; false
// outside a matrix.
bool AddMatrixRowOrColumn(const SelEntry& entry);
// A key typed over a block of matrix cells: operators go into every cell, a letter or a digit
// fills every cell; false for any other key.
bool MatrixBlockKey(const SelEntry& entry);
// Code 0x55xx: a wildcard variable of the low byte.
void WildcardKey(const SelEntry& entry);

// The random numbers' pool: start-up mixes 16 readings of the clock into it, MixEntropy one
// byte; RandomNumberKey inserts the current slot's value and moves that slot on.
void SeedEntropy();
void MixEntropy(int byte);
void RandomNumberKey(const SelEntry& entry);
double EntropySlotValue(int slot);

}  // namespace zv
