// Insertions that compute: index numbers of matrix cells, and the computations sent by key
// (rounding, real and imaginary parts, the conjugate, the Newton seed) that add a new
// proposition after the selected one.
#pragma once

#include <cstdint>
#include <string>

#include "core/selection.h"

namespace zv {

constexpr int kErrNoEnclosingMatrix = 650;

struct IndexNumberSettings {
  int32_t start = 1;
  int32_t matrixLevel = 0;
  int32_t mode = 0;  // 0 row, 1 column, 2 row + column, 3 row - column, 4 column - row
  int32_t rowCoefficient = 1;
  int32_t columnCoefficient = 0;
};
IndexNumberSettings& IndexNumbers();
// Sets the coefficients from the mode.
void SetIndexNumberMode(int mode);

// What the Insert Index dialog edits: the mode, the start value as decimal text and the matrix
// level. The dialogs install the dialog; without one the command is cancelled.
struct InsertIndexRequest {
  int32_t mode;
  char start[16];
  int32_t matrixLevel;
};
using InsertIndexDialog = bool (*)(InsertIndexRequest& request);
// Reads the start value's text: one whole number of 32 bits, blanks around it allowed. False, the
// value left alone, for any other text.
bool ReadIndexStart(const std::string& text, int32_t& value);
void SetInsertIndexDialog(InsertIndexDialog dialog);
// Runs the dialog on the settings; true on OK (the settings then hold the answers).
bool GenerateIndexNumberCommand();
// The number the settings give the cell of a matrix at the row and column.
int64_t IndexNumberOfCell(int32_t row, int32_t column);
// The index number of the entry's cell in the matrix at the chosen level (650 without one).
void InsertIndexNumber(const SelEntry& entry);

// Codes 0x8001 .. 0x8008 at an entry.
void ComputedInsertionKey(const SelEntry& entry, int code);

}  // namespace zv
