// What the notebook core asks of the algebra engine: change propagation to dependent
// conclusions, re-encoding after declarations change, the current theory and the built-in
// names. The engine installs its implementation when its modules start; the base class is what
// runs without it: no conclusion depends on anything and nothing needs encoding.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kMaxPredefinedMeanings = 3;

class NotebookDoc;
class stream;
class oIStream;

class EngineServices {
 public:
  virtual ~EngineServices() = default;

  // An object of a proposition was edited, or a proposition removed: its dependants are marked.
  virtual void PropositionChanged(ObjHandle) {}
  virtual void PropositionRemoved(ObjHandle) {}
  // Marks what depends on `changed` within container (detaching them when `detach` is set).
  virtual void PropagateChange(ObjHandle /*container*/, ObjHandle /*changed*/, bool /*detach*/) {}

  // Re-encodes when declarations changed; re-encodes a whole tree; notes that declarations
  // changed (the encode-dirty and knowledge-dirty flags).
  virtual void ReEncodeIfDirty() {}
  virtual void ReEncodeAll(ObjHandle /*root*/) {}
  virtual void MarkDeclarationsChanged() {}
  // Forgets the current theory and its knowledge table.
  virtual void ClearTheory();

  // The built-in ids of up to three predefined meanings of a name's text (0 for none).
  virtual void PredefinedMeanings(const char* /*text*/, int meanings[kMaxPredefinedMeanings]);
  // The name text of built-in id and the class its declarations take (1 constant, 4 operator,
  // 5 function); null and 0 for an id the engine does not know (the base knows none).
  virtual const char* BuiltinName(int /*id*/) { return nullptr; }
  virtual int BuiltinClass(int /*id*/) { return 0; }

  // Looks for a statement of the current theory (or an enclosing one) that can define name with
  // one of `kinds` and switches it on, when the notebook's "Guess Working Stmts" is on; true
  // when one was found (the base finds none).
  virtual bool GuessWorkingStatement(ObjHandle /*name*/, const char* /*kinds*/) { return false; }
  // A statement in view written as a definition of the function name that defines nothing,
  // because its arguments are not wildcards (f(x) = x^2); null when there is none (the base
  // finds none).
  virtual ObjHandle FunctionDefinitionWithoutWildcards(ObjHandle /*name*/) { return kNoObj; }
  // Whether a statement is working: its flag is set and, with the engine, it still has the form
  // of a definition (one typed over into another form is neither shown nor saved as working).
  // The base looks at the flag alone.
  virtual bool StaysWorking(ObjHandle statement);
  // The user's edit of a statement ended (the selection left it): a working statement typed
  // over into something that defines nothing is switched off. The base has nothing to do.
  virtual void StatementEditEnded(ObjHandle /*statement*/) {}
  // Applies computation `id` to the current selection, as its menu command does; false when
  // the engine has no such command (the base has none).
  virtual bool ApplyComputation(int /*id*/) { return false; }
  // The document's recompute work for one idle pass; true when it did work (the base has
  // nothing to recompute).
  virtual bool ProcessReComputeQueue(NotebookDoc&) { return false; }
  // The answers of the Big Expand question go with the step being computed: while a conclusion
  // is recomputed the question takes the answer the step recorded (true, answer set) and asks
  // nobody; an answer the user gives is noted for the step. ReplayingStep: whether a
  // conclusion's steps are being replayed. The base replays nothing.
  virtual bool ReplayingStep() { return false; }
  virtual bool ReplayedBigExpandAnswer(int& /*answer*/) { return false; }
  virtual void NoteBigExpandAnswer(int /*answer*/) {}

  // Whether children start..end of a product may be taken out on their own: false when a
  // D-linear operator among them acts on a factor after them. Without the engine no factor is
  // known to be an operator.
  virtual bool CheckDLinearRange(ObjHandle /*product*/, int /*start*/, int /*end*/) { return true; }

  // The derivative of f with respect to the variable x (neither consumed), as a new expression
  // free of derivative operators, for Newton's method; null when it cannot be taken. Without the
  // engine it never can, and the caller uses a numeric slope.
  virtual ObjHandle Derivative(ObjHandle /*f*/, ObjHandle /*x*/) { return kNoObj; }

  // Writes the body of a conclusion's step-history record: each step, then the end mark with
  // the conclusion's dirty and error flags. Without the engine a conclusion has no steps, and
  // only the end mark is written.
  virtual void WriteStepHistory(stream& out, ObjHandle conclusion);
  // Reads the body of a step-history record into a conclusion (fileVersion: the writer's
  // version). Without the engine only the end mark is read: a record with steps raises 617.
  virtual void ReadStepHistory(oIStream& in, ObjHandle conclusion, int fileVersion);

  // While an Apply is in progress, a command code is recorded as a step of it (or ends it);
  // FinishApply ends an Apply in progress. Without the engine no Apply is ever in progress.
  virtual void ApplyKey(int /*code*/) {}
  virtual void FinishApply() {}
  virtual bool ApplyInProgress() { return false; }
};

EngineServices& Engine();
// Installs `services` (not owned; null for the base) and returns the one replaced.
EngineServices* InstallEngineServices(EngineServices* services);

}  // namespace zv
