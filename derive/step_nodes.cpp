/*
 * Keeps the linked list of steps that hangs from a statement's steps word, and turns what a
 * computation left in the word buffer and in gRecordedAnswers into a new node at the end of that
 * list. RecordStep is where these meet: it takes the words, packs the answers, appends the node
 * and resets both for the next computation. StepSummary walks the same list to build the display
 * text.
 */
#include "derive/step_nodes.h"

#include <array>
#include <memory>
#include <utility>

#include "algebra/matrix_algebra.h"
#include "core/current_document.h"
#include "core/statement_record.h"
#include "derive/step_words.h"
#include "base/app_strings.h"

namespace zv {
namespace {

constexpr size_t kSummaryLimit = 45;

// The name string of each computation id 1 to 36 (0: no name).
constexpr std::array<int, 37> kComputationNames = {
    0,   152, 153, 154, 155, 156, 157, 158, 0,   159, 160, 161, 162,
    163, 164, 195, 196, 197, 167, 165, 166, 168, 169, 170, 171, 172,
    173, 174, 176, 178, 179, 180, 181, 182, 183, 183, 177};

}  // namespace

int32_t gRecordedAnswers = kNoRecordedAnswers;

StepNode* NewStepNode(int32_t op, uint8_t autoSimplify, uint8_t autoCasing,
                      const int32_t* words, int count) {
  auto node = std::make_unique<StepNode>();
  node->op = op;
  node->autoSimplify = autoSimplify;
  node->autoCasing = autoCasing;
  if (words != nullptr && count > 0) node->words.assign(words, words + count);
  return node.release();
}

void FreeStepList(StepNode* head) noexcept {
  while (head != nullptr) delete std::exchange(head, head->next);
}

// The copied next still points into the source list, so it is cleared at once; otherwise a failure
// part way would make FreeStepList delete the source's nodes too.
StepNode* CopyStepList(const StepNode* head) {
  StepNode* first = nullptr;
  StepNode** tail = &first;
  try {
    for (; head != nullptr; head = head->next) {
      *tail = new StepNode(*head);
      (*tail)->next = nullptr;
      tail = &(*tail)->next;
    }
  } catch (...) {
    FreeStepList(first);
    throw;
  }
  return first;
}

StepNode* StepsOf(ObjHandle statement) {
  return static_cast<StepNode*>(Slot(statement, kStatementStepsWord).pointer);
}

void SetStepsOf(ObjHandle statement, StepNode* head) {
  Slot(statement, kStatementStepsWord).pointer = head;
}

void AppendStep(ObjHandle conclusion, StepNode* node) {
  StepNode* last = StepsOf(conclusion);
  if (last == nullptr) return SetStepsOf(conclusion, node);
  while (last->next != nullptr) last = last->next;
  last->next = node;
}

int StepCount(ObjHandle statement) {
  int n = 0;
  for (StepNode* node = StepsOf(statement); node != nullptr; node = node->next) ++n;
  return n;
}

void RecordStep(int32_t op, ObjHandle proposition, bool byElimination) {
  if (TypeOf(proposition) != 'C') {
    ClearRemember();
    gRecordedAnswers = kNoRecordedAnswers;
    return;
  }
  std::vector<int32_t> words = TakeRemembered();
  StepNode* node = NewStepNode(op, gAutoSimplifyOn, gAutoCasingOn, nullptr, 0);
  node->words = std::move(words);
  // Shifts out the empty pairs below the sentinel bit, then the sentinel itself. The start value
  // 0x4000 ends as 1 and gives 0; 0x3000 ends as 3 and gives 1, a first answer of 1.
  uint32_t c = static_cast<uint32_t>(gRecordedAnswers);
  while (c != 0 && (c & 1) == 0) c >>= 2;
  node->answers = static_cast<int32_t>(c >> 1);
  if (op == kComputationRowReduce) node->flag |= kStepFlagRowReduce;
  if (byElimination) node->flag |= kStepFlagElimination;
  AppendStep(proposition, node);
  gRecordedAnswers = kNoRecordedAnswers;
}

std::string StepSummary(ObjHandle conclusion) {
  std::string text;
  for (const StepNode* node = StepsOf(conclusion); node != nullptr; node = node->next) {
    // The low ten bits give a variant the name of its base computation: 1024 + 29 becomes 29.
    int32_t n = node->op & 0x3FF;
    if (n >= 1 && n <= 36 && kComputationNames[static_cast<size_t>(n)] != 0) {
      const char* name = LoadAppString(kComputationNames[static_cast<size_t>(n)]);
      std::string_view piece = name ? name : "";
      // With 40 characters so far a name of 4 still fits, while one of 5 is replaced by the dots
      // and ends the text.
      if (piece.size() + text.size() >= kSummaryLimit) {
        text += "...";
        break;
      }
      text += piece;
    }
    if (node->next != nullptr) text += ' ';
  }
  return text;
}

}  // namespace zv
