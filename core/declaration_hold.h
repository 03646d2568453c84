// Holding the declarations still. While a DeclarationHold lives, names bind only to declarations
// that exist: none is declared. Undo and Redo hold declarations while they put a step's changes
// back, so nothing moves under the step, and opening a notebook holds them so that it never
// waits on a question. A name left undeclared marks the declarations changed when the outermost
// hold ends, so the next computation asks.
#pragma once

namespace zv {

class DeclarationHold {
 public:
  DeclarationHold();
  ~DeclarationHold();
  DeclarationHold(const DeclarationHold&) = delete;
  DeclarationHold& operator=(const DeclarationHold&) = delete;

 private:
  bool saved_;
};

// Whether a hold is in place.
bool DeclarationsHeld();
// Notes a name met undeclared under the hold, for the outermost hold's end.
void NoteHeldNameUndeclared();

}  // namespace zv
