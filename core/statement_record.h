// The statement records 'A' (assumption) and 'C' (conclusion) as far as the notebook core
// reads and makes them: child 0 the expression, then the contingency list (a handle block of a
// 32-bit count and that many proposition handles), the step list, the error code of the last
// recompute and the flag byte. The algebra engine owns their behaviour.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kStatementContingencyWord = 1;
constexpr int kStatementStepsWord = 2;
constexpr int kStatementErrorWord = 3;
constexpr int kStatementFlagsWord = 4;
constexpr int kStatementWords = 5;

// The error code of a conclusion read back as failed without its engine, which keeps the id.
constexpr int32_t kStepErrorNotKept = -1;

// Bits of the flag word.
constexpr uint32_t kStatementDefinition = 0x01;  // declares values or bounds of names
constexpr uint32_t kStatementDirty = 0x02;       // must be recomputed

// A new 'A' holding expr as child 0, with no contingencies or steps, error 0 and flags 0.
ObjHandle NewAssumption(ObjHandle expr);
// Whether a conclusion or graph lists prop among the propositions it depends on.
bool DependsOn(ObjHandle holder, ObjHandle prop);
// A conclusion's sources: how many its contingency list holds (0 for any other record) and the
// i-th (0 <= i < ContingencyCount). A count the list block cannot hold is cut to what it holds.
int ContingencyCount(ObjHandle conclusion);
ObjHandle ContingencyAt(ObjHandle conclusion, int i);
// Copy and free of a conclusion, defined with the walk (core/dup_dispose.cpp): the copy gets its
// own contingency list. The derivation layer installs its own, which copy step lists too.
ObjHandle DupConclusion(ObjHandle conclusion);
void DisposeConclusion(ObjHandle conclusion);
// Adds source at the end of a conclusion's contingency list.
void AddStatementSource(ObjHandle conclusion, ObjHandle source);
// Every conclusion in tree (tree itself and the propositions of its containers, at any depth)
// that lists `from` lists `to` in its place.
void ReplaceStatementSource(ObjHandle tree, ObjHandle from, ObjHandle to);
// The flag word and the error code of the last recompute of an 'A' or 'C'.
uint32_t StatementFlags(ObjHandle statement);
int32_t StatementError(ObjHandle statement);

}  // namespace zv
