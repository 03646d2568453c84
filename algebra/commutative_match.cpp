// Matching a sum or product against a pattern of the same operator whatever the order of the
// terms. Each pattern term is given one expression term (a search that backs out of the bindings
// of a failed try); a wildcard standing as a term also collects the expression terms no other
// pattern term needs, bound as their sum or product. At the top level of a match the terms left
// over become the leading and trailing rests; below it they must be neutral. In a product,
// terms only move past factors they commute with. The search has a step budget and polls for an
// interrupt, so no pattern makes it run away.
#include <algorithm>
#include <array>
#include <cstdint>

#include "algebra/commute_pairs.h"
#include "algebra/equiv.h"
#include "algebra/pattern.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

constexpr int kMatchStepBudget = 100000;
constexpr int kStepsPerPoll = 64;

// A value for each term position of a sum or product, indexed by the int positions the child
// accessors take: 0 .. kMaxCommutativeTerms - 1, as CommutativeMatch refuses longer ones.
template <class T>
class PerTerm {
 public:
  T& operator[](int i) { return values_[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return values_[static_cast<size_t>(i)]; }
  void fill(const T& value) { values_.fill(value); }

 private:
  std::array<T, kMaxCommutativeTerms> values_{};
};

class CommutativeSearch {
 public:
  CommutativeSearch(ObjHandle e, ObjHandle p)
      : e_(e),
        p_(p),
        n_(ChildCount(e)),
        m_(ChildCount(p)),
        op_(static_cast<char>(TypeOf(e))),
        top_(CurrentMatchSwitches().depth == 0) {}

  bool Run() {
    if (!BuildRelation()) return false;
    // Pattern terms that bind their own wildcards go first, so that the wildcards standing as
    // terms compare with those bindings when they collect.
    int k = 0;
    for (int j = 0; j < m_; ++j)
      if (!IsCollector(j)) order_[k++] = j;
    for (int j = 0; j < m_; ++j)
      if (IsCollector(j)) order_[k++] = j;
    return Assign(0);
  }

 private:
  bool IsCollector(int j) const { return TypeOf(ChildAt(p_, j)) == '`'; }

  // Which expression terms each pattern term can match, wildcards only checked by class.
  bool BuildRelation() {
    MatchSwitches switches = CurrentMatchSwitches();
    switches.testOnly = true;
    MatchSwitchScope scope(switches);
    for (int i = 0; i < n_; ++i) {
      bool any = false;
      for (int j = 0; j < m_; ++j) {
        Step();
        if (!Equiv(ChildAt(e_, i), ChildAt(p_, j))) continue;
        mask_[j] |= static_cast<uint16_t>(1u << i);
        any = true;
      }
      if (!any && !top_) return false;
    }
    for (int j = 0; j < m_; ++j)
      if (mask_[j] == 0) return false;
    return true;
  }

  void Step() {
    if (++steps_ % kStepsPerPoll == 0) PollInterrupt();
    if (steps_ > kMatchStepBudget) exhausted_ = true;
  }

  bool Assign(int k) {
    if (exhausted_) return false;
    if (k == m_) return Complete();
    int j = order_[k];
    for (int i = 0; i < n_; ++i) {
      if (used_[i] || !(mask_[j] & (1u << i))) continue;
      Step();
      if (exhausted_) return false;
      int mark = BindingMark();
      if (IsCollector(j) || Equiv(ChildAt(e_, i), ChildAt(p_, j))) {
        used_[i] = true;
        assigned_[j] = i;
        if (Assign(k + 1)) return true;
        used_[i] = false;
      }
      UndoBindingsTo(mark);
    }
    return false;
  }

  // Every pattern term has its expression term: the collectors take the terms left over that
  // they accept, then the order and the rests are checked and bound.
  bool Complete() {
    int mark = BindingMark();
    PerTerm<int> group{};  // pattern position of each term, -1 rest
    group.fill(-1);
    for (int j = 0; j < m_; ++j) group[assigned_[j]] = j;
    for (int i = 0; i < n_; ++i) {
      if (used_[i]) continue;
      for (int j = 0; j < m_; ++j) {
        if (IsCollector(j) && (mask_[j] & (1u << i))) {
          group[i] = j;
          break;
        }
      }
    }
    for (int j = 0; j < m_; ++j) {
      if (IsCollector(j) && !BindCollection(j, group)) {
        UndoBindingsTo(mark);
        return false;
      }
    }
    if (!OrderAllowed(group) || !RestsAllowed(group)) {
      UndoBindingsTo(mark);
      return false;
    }
    return true;
  }

  // The terms of one group, in the expression's order, as one expression (a copy).
  ObjHandle GroupExpr(const PerTerm<int>& group, int j) const {
    int count = 0;
    for (int i = 0; i < n_; ++i) count += group[i] == j;
    OwnedObj node(NewNary(op_, count));
    int k = 0;
    for (int i = 0; i < n_; ++i)
      if (group[i] == j) SetChild(node.get(), k++, DupObj(ChildAt(e_, i)));
    return UnwrapQuietly(node.release());
  }

  // A collector binds its whole collection, or failing that its own term alone (the others
  // then stay as rests).
  bool BindCollection(int j, PerTerm<int>& group) {
    ObjHandle wildcard = ChildAt(p_, j);
    OwnedObj collected(GroupExpr(group, j));
    if (BindWildcard(collected.get(), wildcard)) return true;
    bool extras = false;
    for (int i = 0; i < n_; ++i) {
      if (group[i] == j && i != assigned_[j]) {
        group[i] = -1;
        extras = true;
      }
    }
    return extras && BindWildcard(ChildAt(e_, assigned_[j]), wildcard);
  }

  // Where each term stands once the matched terms stand together in the pattern's order, the
  // block where the first pattern term stands: the terms before it lead, the others trail.
  bool OrderAllowed(const PerTerm<int>& group) const {
    if (op_ != '*') return true;
    int anchor = n_;
    for (int i = 0; i < n_; ++i)
      if (group[i] == 0) anchor = std::min(anchor, i);
    PerTerm<int> rank{};
    for (int i = 0; i < n_; ++i) {
      if (group[i] >= 0)
        rank[i] = 1000 + group[i] * kMaxCommutativeTerms + i;
      else
        rank[i] = i < anchor ? i : 2000 + i;
    }
    for (int a = 0; a < n_; ++a)
      for (int b = a + 1; b < n_; ++b)
        if (rank[a] > rank[b] && !DoTwoCommute(ChildAt(e_, a), ChildAt(e_, b))) return false;
    return true;
  }

  bool RestsAllowed(const PerTerm<int>& group) {
    int anchor = n_;
    for (int i = 0; i < n_; ++i)
      if (group[i] == 0) anchor = std::min(anchor, i);
    PerTerm<int> side{};
    bool lead = false, trail = false;
    for (int i = 0; i < n_; ++i) {
      if (group[i] >= 0) {
        side[i] = -1;
        continue;
      }
      if (!top_) {
        ObjHandle t = ChildAt(e_, i);
        if (!(op_ == '+' ? IsZero(t) : IsOne(t))) return false;
        side[i] = -1;
        continue;
      }
      side[i] = i < anchor ? 0 : 1;
      (i < anchor ? lead : trail) = true;
    }
    if (lead && !BindRest(side, 0, kLeadingRestSlot)) return false;
    if (trail && !BindRest(side, 1, kTrailingRestSlot)) return false;
    return true;
  }

  bool BindRest(const PerTerm<int>& side, int which, int slot) {
    PerTerm<int> group{};
    for (int i = 0; i < n_; ++i) group[i] = side[i] == which ? 0 : -1;
    OwnedObj rest(GroupExpr(group, 0));
    return BindRestSlot(rest.get(), slot, op_);
  }

  ObjHandle e_, p_;
  int n_, m_;
  char op_;
  bool top_;
  PerTerm<uint16_t> mask_{};
  PerTerm<int> assigned_{};
  PerTerm<bool> used_{};
  PerTerm<int> order_;  // the pattern terms in the order they are assigned
  int steps_ = 0;
  bool exhausted_ = false;
};

}  // namespace

bool CommutativeMatch(ObjHandle e, ObjHandle p) {
  if (ChildCount(e) > kMaxCommutativeTerms || ChildCount(p) > kMaxCommutativeTerms ||
      ChildCount(e) < ChildCount(p) || ChildCount(p) == 0)
    return false;
  CommutativeSearch search(e, p);
  return search.Run();
}

}  // namespace zv
