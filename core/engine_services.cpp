/*
 * Keeps the one pointer through which the core reaches the engine, and the base behaviour used
 * until an engine is installed. The pointer is never null: it starts at the base object, and
 * installing null goes back to it.
 */
#include "core/engine_services.h"

#include "base/errors.h"
#include "core/current_objects.h"
#include "core/statement_record.h"
#include "core/input_streams.h"
#include "core/streams.h"

namespace zv {
namespace {

EngineServices gBase;
EngineServices* gEngine = &gBase;

}  // namespace

void EngineServices::ClearTheory() { SetCurrentTheory(kNoObj); }

// The type is tested first, so the flags word is read only from a statement.
bool EngineServices::StaysWorking(ObjHandle statement) {
  return IsStatement(statement) && (StatementFlags(statement) & kStatementDefinition) != 0;
}

void EngineServices::PredefinedMeanings(const char*, int meanings[kMaxPredefinedMeanings]) {
  for (int i = 0; i < kMaxPredefinedMeanings; ++i) meanings[i] = 0;
}

EngineServices& Engine() { return *gEngine; }

EngineServices* InstallEngineServices(EngineServices* services) {
  EngineServices* previous = gEngine;
  gEngine = services ? services : &gBase;
  return previous;
}

// A conclusion both dirty and failed is written as -2, 3, -1; one with neither as -2, 0, -1.
void EngineServices::WriteStepHistory(stream& out, ObjHandle conclusion) {
  uint32_t flags = (StatementFlags(conclusion) & kStatementDirty) ? 1 : 0;
  if (StatementError(conclusion) != 0) flags |= 2;
  out.putCompactInt(-2);
  out.putCompactInt(static_cast<int32_t>(flags));
  out.putCompactInt(-1);
}

void EngineServices::ReadStepHistory(oIStream& in, ObjHandle conclusion, int) {
  constexpr int kDataError = 617;
  if (in.getCompactInt() != -2) Fail(kDataError);
  int32_t flags = in.getCompactInt();
  // Both marks and the range are checked before the conclusion is touched, so a refused record
  // leaves it unchanged.
  if (in.getCompactInt() != -1 || flags < 0 || flags > 3) Fail(kDataError);
  if (flags & 1) Slot(conclusion, kStatementFlagsWord).uint32 |= kStatementDirty;
  // The failure's id is not in the file: the conclusion keeps that it failed.
  if (flags & 2) Slot(conclusion, kStatementErrorWord).int32 = kStepErrorNotKept;
}

}  // namespace zv
