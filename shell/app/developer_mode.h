// The hidden developer mode of notebook windows. Typing "morwindel" into a notebook switches it
// on for the rest of the run (two beeps); from then on the function keys and the keypad run test
// commands instead of their own meaning: random numbers and polynomials in place of the selected
// parts, and the regression runner over the current notebook (shell/app/notebook_tests.h); F7
// turns on taking a part into an empty slot by pointing, Shift with the keypad's plus makes an
// empty file of a long name in the current folder, and Shift with the keypad's slash chooses the
// full palette.
// Nothing here saves: a changed notebook is only marked changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/objects.h"
#include "shell/app/notebook_tests.h"

namespace zv {

constexpr char kDeveloperSequence[] = "morwindel";
constexpr double kDeveloperSeedStart = 0.234567374;
constexpr int kDeveloperMemoryBlock = 100000;
constexpr char kDeveloperLongFileName[] = "this file name is much longer than 32 chars";

// The mode's state for the run of the program.
struct DeveloperModeState {
  bool on = false;
  int position = 0;  // in kDeveloperSequence
  double seed = kDeveloperSeedStart;
  NotebookTestState tests;
  std::vector<std::unique_ptr<uint8_t[]>> keptBlocks;  // the memory test's blocks
};
DeveloperModeState& DeveloperMode();

// Given every key code before the notebook turns it into its command; true when the key was a
// test command (consumed). Typing the sequence also types its letters. While the mode is on, the
// keypad's operator keys with Shift are the test keys 0x16A-0x16F.
bool FilterDeveloperKeys(int code);
// FilterDeveloperKeys as the notebook window calls it: a failure of a test command (a test that
// failed, 812) is shown, and the key counts as consumed.
bool DeveloperKey(int code);
// Runs test command n (the key's distance from F1, or from the keypad's 0x170).
void RunDeveloperCommand(int n);

// The test generator: integers from -32768 to 32767, the same series every run.
int NextRandomForTests();
ObjHandle RandomIntegerObj();
ObjHandle RandomRealObj();
ObjHandle RandomQuotientObj();
ObjHandle RandomPolynomialObj();
// Puts a new object of the generator in the place of each selected expression part (a whole
// proposition is left as it is) and selects the new ones.
void ReplaceSelectedParts(ObjHandle (*generator)());

}  // namespace zv
