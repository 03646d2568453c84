/*
 * Searches the rule records of the current theory and its parents for a side that matches an
 * expression, and builds the result from the other side. A search runs inside a SearchScope, which
 * empties the shared gFound on entry and exit; FindRules fills it through RuleMatches, and the
 * entry point takes one result out before the scope ends. While a dialog runs, the chooser
 * functions read its panes and paging state from the same gFound. The rest replays a recorded
 * transform and makes new rules from propositions.
 */
#include "algebra/rules.h"

#include <vector>

#include "algebra/pattern.h"
#include "algebra/questions.h"
#include "algebra/simp_entry.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/rule_record.h"
#include "core/undo_journal.h"
#include "numeric/contingencies.h"

namespace zv {
namespace {

struct FoundRule {
  ObjHandle result;  // owned
  ObjHandle rule;
};

// One search at a time: the results found, where the chooser's page starts, and the mode.
struct FoundRules {
  std::vector<FoundRule> found;
  int page = 0;
  bool firstMatch = true;
  int matchedSide = 0;  // 0: left side matched, right side instantiated; 1: the reverse

  // Leaves firstMatch and matchedSide alone, since SearchScope sets both right after clearing.
  void Clear() {
    for (FoundRule& entry : found) DisposeObjQuietly(entry.result);
    found.clear();
    page = 0;
  }
  // The result of entry i, taken over by the caller.
  ObjHandle Take(size_t i) {
    // The entry is left null so that the Clear at the end of the scope does not dispose an object
    // the caller now owns.
    ObjHandle result = found[i].result;
    found[i].result = kNoObj;
    return result;
  }
};

FoundRules gFound;

// Clears the results when a search ends, whichever way it ends.
struct SearchScope {
  SearchScope(bool firstMatch, int side) {
    gFound.Clear();
    gFound.firstMatch = firstMatch;
    gFound.matchedSide = side;
  }
  ~SearchScope() { gFound.Clear(); }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;
};

// Tries one rule against expr, which stays the caller's. The result must be instantiated before
// the bindings are reset, because it is built from what the match bound.
bool RuleMatches(ObjHandle expr, ObjHandle rule) {
  PollInterrupt();
  int side = gFound.matchedSide;
  if (!MatchPattern(expr, ChildAt(rule, side))) return false;
  ObjHandle result = InstantiatePattern(DupObj(ChildAt(rule, 1 - side)));
  ResetPatternBindings();
  if (gFound.found.size() >= static_cast<size_t>(kMaxFoundRules)) {
    // The record holds twenty results; later matches are left out.
    DisposeObjQuietly(result);
    return true;
  }
  gFound.found.push_back({result, rule});
  return true;
}

// Adds matches to gFound from the innermost container outwards. In first-match mode the return
// leaves both loops, so a rule in the current theory wins over one in an enclosing theory.
void FindRules(ObjHandle expr, int id, ObjHandle container) {
  for (; container && IsContainer(container); container = ParentOf(container)) {
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!prop || TypeOf(prop) != 'H' || Rule(prop).computation.value != id) continue;
      if (RuleMatches(expr, prop) && gFound.firstMatch) return;
    }
  }
}

// The Please Choose dialog over the results, showing expr: the index chosen, or -1 for Cancel.
int ChooseRuleResult(ObjHandle expr) {
  // Answers 1 to 4 pick a pane, 5 and 6 page forward and back. With 6 results and page 4, answer 2
  // gives index 5, while answer 3 gives 6, which is out of range, so the dialog runs again.
  PendingQuestion pending(expr);
  gFound.page = 0;
  int count = static_cast<int>(gFound.found.size());
  for (;;) {
    int answer = CurrentHost().RunPleaseChooseDialog(kPleaseChooseFourDialog);
    if (answer >= 1 && answer <= 4) {
      int index = gFound.page + answer - 1;
      if (index < count) return index;
    } else if (answer == 5 && gFound.page + 4 < count) {
      gFound.page += 4;
    } else if (answer == 6 && gFound.page > 0) {
      gFound.page -= 4;
    } else if (answer == 0 || answer < 0 || answer > 6) {
      return -1;
    }
  }
}

}  // namespace

ObjHandle FindUserRuleResult(ObjHandle expr, int id) {
  ObjHandle theory = CurrentTheory();
  if (!theory) return kNoObj;
  // The sign of id only selects the side: -2 searches the rules of computation 2 by their right
  // sides.
  SearchScope scope(true, id < 0 ? 1 : 0);
  FindRules(expr, id < 0 ? -id : id, theory);
  if (gFound.found.empty()) return kNoObj;
  AddContingency(gFound.found[0].rule);
  return gFound.Take(0);
}

bool HasUserRules(int id) {
  for (ObjHandle c = CurrentTheory(); c && IsContainer(c); c = ParentOf(c)) {
    for (int i = FirstProp(c); i < ChildCount(c); ++i) {
      ObjHandle prop = ChildAt(c, i);
      if (prop && TypeOf(prop) == 'H' && Rule(prop).computation.value == id) return true;
    }
  }
  return false;
}

// Getting the same handle back is how a caller such as the simplification pass can tell that no
// rule applied.
ObjHandle ApplyUserRules(ObjHandle expr, int id) {
  ObjHandle result = FindUserRuleResult(expr, id);
  if (!result) return expr;
  DisposeObjQuietly(expr);
  return result;
}

TransformLookup LookupTransRule(ObjHandle expr) {
  PollInterrupt();
  ObjHandle theory = CurrentTheory();
  if (!theory) AssertionFailure("LookupTrans");
  SearchScope scope(false, 0);
  FindRules(expr, kRuleTransform, theory);
  int chosen = -1;
  if (gFound.found.size() == 1)
    chosen = 0;
  else if (gFound.found.size() > 1)
    chosen = ChooseRuleResult(expr);
  if (chosen < 0) return {expr, kNoObj};
  // Copied out now because the entry is gone once the scope ends. expr is disposed only after the
  // choice, since the dialog shows it and Cancel returns it.
  const ObjHandle rule = gFound.found[static_cast<size_t>(chosen)].rule;
  AddContingency(rule);
  DisposeObjQuietly(expr);
  return {gFound.Take(static_cast<size_t>(chosen)), rule};
}

ObjHandle LookupTrans(ObjHandle expr) { return LookupTransRule(expr).result; }

ObjHandle TransformWithChosenRule(ObjHandle expr) { return SimpOneNoRules(LookupTrans(expr)); }

// Applies the recorded rule directly, left side to right, with no search or dialog. If the rule no
// longer matches, expr goes on to simplification as it is.
ObjHandle TransformStep(ObjHandle expr, ObjHandle rule) {
  if (rule) {
    if (TypeOf(rule) != 'H') FailWithObj(kErrRuleGone, expr);
    if (MatchPattern(expr, ChildAt(rule, 0))) {
      ObjHandle result = InstantiatePattern(DupObj(ChildAt(rule, 1)));
      ResetPatternBindings();
      DisposeObjQuietly(expr);
      expr = result;
    }
  }
  return SimpOneNoRules(expr);
}

ObjHandle RuleChooserItem(int pane) {
  // Panes count from 0 but dialog answers from 1: on page 4, pane 1 is index 5, the one answer 2
  // picks. The returned object still belongs to gFound.
  int index = gFound.page + pane;
  if (pane < 0 || index >= static_cast<int>(gFound.found.size())) return kNoObj;
  return gFound.found[static_cast<size_t>(index)].result;
}

bool RuleChooserHasItem(int index) { return RuleChooserItem(index) != kNoObj; }

RuleChooserPaging EnableRuleChooserPaging() {
  // With 5 results, page 0 allows only forward (4 < 5) and page 4 only back.
  return {gFound.page + 4 < static_cast<int>(gFound.found.size()), gFound.page != 0};
}

int ChooseBetweenTwo(ObjHandle a, ObjHandle b, const char* name) {
  SearchScope scope(false, 0);
  for (ObjHandle pane : {a, b}) {
    // The copy keeps its owner until push_back has succeeded, so a failure there still disposes
    // it; after release, gFound owns it.
    OwnedObj copy(DupObj(pane));
    gFound.found.push_back({copy.get(), kNoObj});
    copy.release();
  }
  OwnedObj preview(NewName(name));
  PendingQuestion pending(preview.get());
  return CurrentHost().RunPleaseChooseDialog(kPleaseChooseTwoDialog);
}

namespace {

ObjHandle RuleFromProp(ObjHandle prop) {
  if (prop && (TypeOf(prop) == 'A' || TypeOf(prop) == 'C') &&
      ChildCount(prop) > FirstChildIndex(prop)) {
    ObjHandle e = ChildAt(prop, FirstChildIndex(prop));
    if (e && TypeOf(e) == '=' && ChildCount(e) == 2) {
      ObjHandle left = DupObj(ChildAt(e, 0));
      // Disposes the left copy if duplicating the right side fails; it is disarmed before both go
      // to NewUserRule.
      struct Owner {
        ObjHandle obj;
        ~Owner() { DisposeObjQuietly(obj); }
      } owner{left};
      ObjHandle right = DupObj(ChildAt(e, 1));
      owner.obj = kNoObj;
      return NewUserRule(left, right);
    }
  }
  return NewUserRule(NewQuestion(), NewQuestion());
}

}  // namespace

ObjHandle MakeRules(const ObjHandle* props, int count, ObjHandle anchor) {
  UndoReset();
  ObjHandle last = kNoObj;
  // With no propositions the loop still runs once, making an empty rule after anchor. Otherwise
  // each rule goes right after its own proposition, so p, q becomes p, rule, q, rule.
  for (int k = 0; k < (count > 0 ? count : 1); ++k) {
    ObjHandle after = count > 0 ? props[k] : anchor;
    ObjHandle rule = RuleFromProp(count > 0 ? props[k] : kNoObj);
    InsertPropAfter(rule, after);
    UndoSavePropIns(rule);
    last = rule;
  }
  return last;
}

}  // namespace zv
