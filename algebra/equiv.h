// Structural comparison of expressions. One dispatcher serves three purposes, chosen by the
// match switches: exact equality (reals equal within a relative 1e-13), numeric equality (an
// integer also equals a real of the same value and the empty slot equals itself), and pattern
// matching (algebra/pattern.h), where wildcards of the second argument bind.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

OpTable<bool(ObjHandle, ObjHandle)>& EquivOps();

// The matcher's side of matching, which Equiv calls while the matching switch is on: binding a
// wildcard (or comparing with its binding), matching a factor or exponent the expression leaves
// out (with constantsOf), and the mark and undo of the bindings a failed try backs out.
struct WildcardMatcher {
  bool (*bindWildcard)(ObjHandle expr, ObjHandle wildcard);
  bool (*matchImplicitOne)(ObjHandle expr, ObjHandle pattern);
  int (*bindingMark)();
  void (*undoBindingsTo)(int mark);
};

// The switches Equiv reads; saved and restored around each entry point.
struct MatchSwitches {
  bool matching = false;  // wildcards of the pattern side bind, through `matcher`
  const WildcardMatcher* matcher = nullptr;  // set with `matching`
  bool testOnly = false;  // wildcards are only tested against their letter's class
  bool numeric = false;
  int depth = -1;  // the handler of the top node runs at depth 0
  // When set, the letters o-r, which otherwise bind anything, bind only expressions free of
  // this variable (a table rule's letters stand for constants of its integration variable).
  ObjHandle constantsOf = kNoObj;
  // With constantsOf: the constant and integer letters (bit k for 'a' + k) that may bind a
  // negated value (the rule's answer holds for either sign of them, algebra/negatable_letters.h).
  uint32_t negatable = 0;
};
MatchSwitches& CurrentMatchSwitches();

// Sets the switches for its lifetime and restores the previous ones.
class MatchSwitchScope {
 public:
  explicit MatchSwitchScope(const MatchSwitches& switches);
  ~MatchSwitchScope();
  MatchSwitchScope(const MatchSwitchScope&) = delete;
  MatchSwitchScope& operator=(const MatchSwitchScope&) = delete;

 private:
  MatchSwitches saved_;
};

// The dispatcher under the current switches; b is the pattern side.
bool Equiv(ObjHandle a, ObjHandle b);

bool ExprEqual(ObjHandle a, ObjHandle b);
bool ExprEqualNumeric(ObjHandle a, ObjHandle b);

// What Equiv does before comparing: parentheses are looked through, undeclared names bound where
// they can be, number text becomes a number. Returns the record to compare.
ObjHandle NormalizeLeaf(ObjHandle obj);
// Reals are equal within a relative 1e-13.
bool RealsEquiv(double x, double y);
// Two declarations of one container are different names; declarations of different containers
// declare the same name when the names, kinds and meanings agree.
bool DeclarationsEquiv(ObjHandle da, ObjHandle db);

// Replaces, in place, every subexpression of e equal to old by a copy of replacement; returns e,
// or a copy of replacement (e disposed) when e itself equals old.
ObjHandle ReplaceAll(ObjHandle e, ObjHandle old, ObjHandle replacement);

// Commutative matching of two sums or two products (algebra/commutative_match.cpp).
bool CommutativeMatch(ObjHandle e, ObjHandle p);
constexpr int kMaxCommutativeTerms = 16;

}  // namespace zv
