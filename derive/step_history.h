// The "~s" record of the notebook text: a conclusion's steps, then its dirty and error state.
// Numbers are compact integers written back to back; each step ends with "}" and a line end:
//   op count autoSimplify autoCasing answers words... flag } (per step)   -2 flags -1
// Files of version 160 and older have no autoCasing and answers; 161 and older no flag, and
// steps of four or more words from them carry the old path form without type codes.
#pragma once

#include "base/file_errors.h"
#include "core/objects.h"

namespace zv {

class stream;
class oIStream;

constexpr int kErrSavedWithError = 757;
constexpr int kCurrentStepVersion = 162;
// The most words a step of the old path form may announce.
constexpr int kMaxOldStepWords = 1 << 16;

// Writes the record body (after "~s").
void WriteStepHistory(stream& out, ObjHandle conclusion);
// Reads a record body written by a file of `version`, appending its steps to the conclusion and
// setting its dirty flag and error (757) as saved. A malformed or truncated record raises 617;
// steps read before the fault stay with the conclusion. Memory grows only with what is read.
void ReadStepHistory(ObjHandle conclusion, oIStream& in, int version);

}  // namespace zv
