// A RangeIter steps a variable through the values of a range, start to end in equal steps or the
// elements of a list, and keeps the variable's numeric binding equal to the current value so
// that whatever is evaluated meanwhile sees it. Releasing the iterator (its destructor) clears
// the binding.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrRangeSpecForm = 656;
constexpr int kErrUnusableValue = 663;
constexpr int kErrZeroIncrement = 664;

// How InitBounds turns its parameter into steps. Adding kSkipDeclaredBounds leaves the declared
// bounds of the variable out; adding kIntegerEnds rounds start up and end down to integers.
enum RangeStepMode : int {
  kStepNone = 0,
  kStepByIncrement = 1,
  kStepByCount = 2,
  kStepByDecadeIncrement = 3,  // the range and the declared bounds in log10 units
  kSkipDeclaredBounds = 10,
  kIntegerEnds = 20,
};

class RangeIter {
 public:
  RangeIter() = default;
  ~RangeIter();
  RangeIter(const RangeIter&) = delete;
  RangeIter& operator=(const RangeIter&) = delete;

  // Releases the binding and the list, then every field but the current value becomes 0 (a
  // cleared iterator has one value, at index 0).
  void Clear();
  // count + 1 values from start to end, bound to no variable.
  void InitSteps(double start, double end, int32_t count);
  // The values of the elements of `list` (taken over) bound to `variable` in turn.
  void InitList(ObjHandle variable, ObjHandle list);
  // From start to end by `parameter` as `mode` says, narrowed to the variable's declared bounds:
  // 656 when variable is no variable, 663 for an end that is not finite, 664 for a zero
  // increment.
  void InitBounds(ObjHandle variable, double start, double end, double parameter, int mode);
  // From a specification variable = a...b (656 for any other form), ends evaluated.
  void InitFromSpec(ObjHandle spec, double parameter, int mode);
  // The integers lo .. hi moved inward to the variable's declared bounds (656 when it is no
  // variable).
  void InitIntegerClamped(ObjHandle variable, int32_t lo, int32_t hi);

  void Reset();
  void Last();
  bool Next();
  bool Prev();
  bool Done() const { return index_ > lastIndex_ || index_ < 0; }
  bool IsEmpty() const { return lastIndex_ < 0; }
  int32_t NumValues() const { return lastIndex_ + 1; }
  // Binds the value at the index (nothing when done). An element of a list that cannot be
  // evaluated leaves the variable unbound.
  void Update();
  // Makes x the current value and binds it; an internal error for a list range.
  void Put(double x);

  double Current() const { return current_; }
  double Start() const { return start_; }
  double End() const { return end_; }
  // The value at the index as a new expression: a copy of the list element for a list range,
  // else the current value as a number (integral values as integers).
  ObjHandle CurrentValue() const;
  // The variable the range binds, or null.
  ObjHandle Variable() const { return name_; }
  int32_t Index() const { return index_; }
  double Step() const { return step_; }

 private:
  void SetStep(double parameter, int mode);
  // Moves start and end inward to the variable's declared bounds (each bound that can be
  // evaluated; in log10 units for decade steps).
  void NarrowToDeclaredBounds(bool decades);

  ObjHandle list_;
  ObjHandle name_;
  int32_t index_ = 0;
  int32_t lastIndex_ = 0;
  double start_ = 0;
  double end_ = 0;
  double step_ = 0;
  double current_ = 0;
};

}  // namespace zv
