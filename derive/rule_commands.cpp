/*
 * Rewrites selected parts by the user's rules and makes new rules from selected statements.
 * ApplyToSelection hands each part to TransformRecordingStep, which looks up a rule and records
 * its contingency index as it rewrites. On a recompute, ReplayTransform reads that index back to
 * find the same rule.
 */
#include "derive/rule_commands.h"

#include <vector>

#include "algebra/computation_steps.h"
#include "algebra/rules.h"
#include "algebra/simp.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/change_report.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "derive/recompute.h"
#include "derive/selection_apply.h"
#include "derive/step_nodes.h"
#include "derive/step_paths.h"

namespace zv {
namespace {

// Transform's step word after the path: the contingency index of the rule used, -1 for none.
ObjHandle TransformRecordingStep(ObjHandle e) {
  const TransformLookup lookup = LookupTransRule(e);
  // Owned until SimpOneNoRules takes it, so a failure while recording the contingency does not
  // leak it.
  OwnedObj result(lookup.result);
  RecordContingency(ComputingProp(), lookup.rule);
  return SimpOneNoRules(result.release());
}

void ReplayTransform(const StepNode& node, ObjHandle c) {
  ReplayAtRecordedPath(c, node, [&](ObjHandle part, size_t pos) {
    // With 3 words and pos 2, words[2] is the index; with pos 3 the word is absent, so -1 leaves
    // the rule null.
    const int32_t index = pos < node.words.size() ? node.words[pos] : -1;
    OwnedObj expression(part);
    const ObjHandle rule = index < 0 ? kNoObj : StepPathChild(c, index);
    return TransformStep(expression.release(), rule);
  });
}

}  // namespace

void TransformCommand() { ApplyToSelection(TransformRecordingStep, kComputationTransform); }

void MakeRuleCommand() {
  if (gCurDoc == nullptr) return;
  Selection taken;
  if (CurrentSelection() != nullptr) TakeSelection(taken);
  std::vector<ObjHandle> props;
  // Neighbouring entries in one proposition count once: entries in P, P, Q give P, Q.
  for (int i = 0; i < kMaxSelEntries && taken.entries[i].obj; ++i) {
    const ObjHandle prop = GetSelProp(taken.entries[i]);
    if (props.empty() || props.back() != prop) props.push_back(prop);
  }
  ObjHandle rule = kNoObj;
  const int failure =
      RunGuarded([&] { rule = MakeRules(props.data(), static_cast<int>(props.size()), kNoObj); });
  if (failure != 0) {
    // The selection was taken aside above, so it goes back before the failure is raised again.
    SetSelection(taken);
    Fail(failure);
  }
  MeasureAllAgain(gCurDoc);
  Select_Nowin(ChildAt(rule, 0), kRangeWhole);
  MarkNotebookChanged();
  Changes().ShowSelection();
}

void RegisterTransformReplay() { RegisterStepReplay(kComputationTransform, ReplayTransform); }
void WithdrawTransformReplay() { RegisterStepReplay(kComputationTransform, nullptr); }

}  // namespace zv
