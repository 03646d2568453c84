// The flag word and the error code of an assumption or conclusion as the derivation layer sets
// them, and its expression: what conclusions and their recompute both read and write.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/statement_record.h"

namespace zv {

constexpr uint32_t kStatementDerived = 0x04;  // made a conclusion by txconc

inline void SetStatementFlag(ObjHandle statement, uint32_t flag, bool on) {
  uint32_t& word = Slot(statement, kStatementFlagsWord).uint32;
  word = on ? (word | flag) : (word & ~flag);
}
inline bool HasStatementFlag(ObjHandle statement, uint32_t flag) {
  return (StatementFlags(statement) & flag) != 0;
}
inline void SetStatementError(ObjHandle statement, int32_t error) {
  Slot(statement, kStatementErrorWord).int32 = error;
}
inline ObjHandle ExpressionOf(ObjHandle statement) { return ChildAt(statement, 0); }

}  // namespace zv
