// The steps a conclusion was made by: one StepNode per computation, in order, owned by the
// conclusion (its steps word). A node records the computation, the Auto Simplify and Auto Casing
// settings in force, the answers given to the Big Expand question, and the step's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/objects.h"

namespace zv {

// Steps recorded by other means than a computation id.
constexpr int32_t kStepSourceDifference = 1021;  // right side = source's left side - right side
constexpr int32_t kStepCopyNonRelation = 1022;   // starts as e = e of a non-relation source
constexpr int32_t kStepCopyRelation = 1023;      // starts as a copy of a relation source
constexpr int32_t kStepVariantBase = 1024;       // 1024 + id: a variant of computation id
constexpr int32_t kComputationRowReduce = 39;
// The flag bits of a step: a row reduction; determinants taken by elimination.
constexpr int32_t kStepFlagRowReduce = 1;
constexpr int32_t kStepFlagElimination = 2;

struct StepNode {
  StepNode* next = nullptr;
  int32_t op = 0;
  uint8_t autoSimplify = 0;
  uint8_t autoCasing = 0;
  int32_t answers = 0;  // 2 bits per answer, the first in bits 0-1
  int32_t flag = 0;     // kStepFlag... bits
  std::vector<int32_t> words;
};

StepNode* NewStepNode(int32_t op, uint8_t autoSimplify, uint8_t autoCasing,
                      const int32_t* words, int count);
// Frees a whole list.
void FreeStepList(StepNode* head) noexcept;
// A copy of a whole list, node by node.
StepNode* CopyStepList(const StepNode* head);

// A statement's steps: the head of its list (null for an assumption).
StepNode* StepsOf(ObjHandle statement);
void SetStepsOf(ObjHandle statement, StepNode* head);
void AppendStep(ObjHandle conclusion, StepNode* node);
int StepCount(ObjHandle statement);

// The answers given to the Big Expand question during the current step, above a sentinel bit;
// kNoRecordedAnswers before a step starts and after each RecordStep.
constexpr int32_t kNoRecordedAnswers = 0x4000;
extern int32_t gRecordedAnswers;

// Records the words collected in the step word buffer as a step `op` of the proposition when it
// is a 'C' (appended to its list with the current settings and answers, and `byElimination`:
// whether the step's computation took a determinant by elimination, so that its replays do);
// empties the buffer in any case and resets the recorded answers.
void RecordStep(int32_t op, ObjHandle proposition, bool byElimination = false);

// The text shown beside a conclusion: the names of its steps separated by blanks, cut with
// "..." before it reaches 45 characters.
std::string StepSummary(ObjHandle conclusion);

}  // namespace zv
