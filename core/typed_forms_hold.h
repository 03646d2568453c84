// Keeping formulas as typed. Brackets the user typed are nodes of their own, and numbers typed
// are texts, until a full encode takes the brackets out and turns the texts into numbers; a
// function name times its argument stays a product, and an application whose function is gone
// an application, until an encode rewrites them. While a TypedFormsHold lives, an encode leaves
// all of them as typed; the next encode after the hold encodes them. Undo and Redo hold them
// while they put a step's changes back: the step's places, and the notebook it knows before and
// after it, are those with the typed forms, so encoding them under the step would leave Redo
// unable to bring back exactly what Undo took.
#pragma once

namespace zv {

class TypedFormsHold {
 public:
  TypedFormsHold();
  ~TypedFormsHold();
  TypedFormsHold(const TypedFormsHold&) = delete;
  TypedFormsHold& operator=(const TypedFormsHold&) = delete;

 private:
  bool saved_;
};

// Whether a hold is in place.
bool TypedFormsHeld();

}  // namespace zv
