// What the built-in macros' scripts are made of: computations applied to the selection, and the
// router's selection moves between them. A move or a computation that cannot run ends the script
// with a failure.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/objects.h"

namespace zv {

// The router's selection moves the scripts use.
constexpr int kMoveSelectIn = 0x6300;
constexpr int kMoveSelectProposition = 0x6302;
constexpr int kMoveSelectHome = 0x6303;
constexpr int kMoveSelectNext = 0x6304;
constexpr int kMoveSelectExpression = 0x6306;
// Not a move: declares NewtonSeed (and NewtonVar) and puts the assumption NewtonSeed = 1 under
// the selected statement.
constexpr int kInsertNewtonSeed = 0x8007;

void MoveSelection(std::initializer_list<int> codes);
// Applies computation id to the selection (its command, or its step function).
void Compute(int id);
// The first selected object; null when nothing is selected.
ObjHandle FirstSelected();
// What a macro works on: the first selected object, or, when that is a whole statement row, the
// row's statement, which is then selected in its place (as the Compute commands take a row's
// statement). Null when nothing is selected.
ObjHandle TakeSelectedStatement();
// Makes obj, whole, the only selected object.
void SelectOnly(ObjHandle obj);

// Switches Auto Simplify and Auto Casing for a macro's length and puts them back when it ends,
// also on failure.
class MacroSettings {
 public:
  MacroSettings(bool autoSimplify, bool autoCasing);
  ~MacroSettings();
  MacroSettings(const MacroSettings&) = delete;
  MacroSettings& operator=(const MacroSettings&) = delete;

 private:
  uint8_t savedSimplify_;
  uint8_t savedCasing_;
};

}  // namespace zv
