// Apply: doing the same thing to both sides of an equation (or to a sum, product or quotient)
// by typing it once. The statement is copied into a conclusion, two empty slots are opened in
// the right places and selected, and every key typed goes into both. The keys are recorded as
// the words of one step, replayed through the command router when the source changes. The next
// command that is not typing ends the Apply; a computation suspends it and resumes it on its
// result.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

constexpr int kComputationApply = 13;
constexpr int kErrBadApply = 739;
// The first word of an Apply step: started on an object, or resumed on two selected slots.
constexpr int32_t kApplyStarted = 0x8001;
constexpr int32_t kApplyResumed = 0x8002;

// The Apply in progress, if any.
struct ApplyState {
  // gApplying: keys typed go into the Apply's slots and are recorded as its step.
  bool applying = false;
  // gApplyReplaying: the Apply is a recorded step being replayed; nothing is recorded.
  bool replaying = false;
  // gApplyResume: a computation suspended the Apply; it goes on in the computation's result.
  bool resume = false;
  // gApplyConclusion: the conclusion the Apply's step is recorded in.
  ObjHandle conclusion;
};
ApplyState& CurrentApply();

// The menu command and keyword "Apply": on exactly one '=' (the whole expression of a
// statement), sum, negation, product or quotient; 739 otherwise. While an Apply is in progress
// it ends it.
void ApplyCommand();
// Ends an Apply in progress: its step is recorded and a beep confirms it.
void FinishApply();
// Whether an Apply records this command code as a key: characters, symbols, templates, matrix
// and wildcard keys, names, selection moves and the computed insertions. Nothing else is
// recorded, and nothing else is replayed.
bool IsApplyRecordable(int code);
// The router's first look at every command code while an Apply is in progress: typing is
// recorded, a computation is let through (it suspends the Apply itself), anything else ends it.
void ApplyKey(int code);
// Around a computation on the selection: the Apply so far is recorded as one step, and a new
// one starts on the first two selected entries afterwards.
void SuspendApply();
void ResumeApplying();
// Opens the two slots of an Apply on obj and selects them; 739 for a type Apply cannot work on.
void SetUpApply(ObjHandle obj);
// The replay of an Apply step: the slots opened again and the recorded keys sent through the
// command router. A word that is no recordable key, or a step too short, raises 652.
void ReplayApply(ObjHandle conclusion, const std::vector<int32_t>& words);
// Registers (and withdraws) the replay of step 13 with the recompute engine.
void RegisterApplyReplay();
void WithdrawApplyReplay();

}  // namespace zv
