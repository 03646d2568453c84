/*
 * Answers independence questions from built-in ids and the independence handles held in knowledge
 * entries, and separately searches an expression tree for a variable by exclusion and
 * commutativity class.
 */
#include "algebra/name_queries.h"

#include <vector>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "core/builtin_names.h"
#include "core/declarations.h"

namespace zv {
namespace {

bool IndependentOfAll(ObjHandle independence) {
  return independence && Independence(independence).choice.value == kIndependentOfAll;
}

}  // namespace

KnowledgeEntry* GetVarKnowledge(ObjHandle obj) { return GVK(obj); }

bool VarsInteract(ObjHandle x, ObjHandle y) {
  // Must precede the built-in test, which would otherwise report a non-differential built-in name
  // as independent of itself.
  if (ExprEqual(x, y)) return false;
  int xId = GetBuiltinId(x), yId = GetBuiltinId(y);
  if (xId != 0 || yId != 0) return xId != kBuiltinDifferential && yId != kBuiltinDifferential;
  // A variable without an entry has no independence declaration.
  KnowledgeEntry* xEntry = FindKnowledgeEntry(x);
  KnowledgeEntry* yEntry = FindKnowledgeEntry(y);
  ObjHandle xIndependence = xEntry ? xEntry->independence : kNoObj;
  ObjHandle yIndependence = yEntry ? yEntry->independence : kNoObj;
  // Handles are compared by identity, so both names must share one declaration object. The null
  // test keeps two undeclared variables, both kNoObj, from matching each other.
  if (xIndependence && xIndependence == yIndependence) return true;
  return IndependentOfAll(xIndependence) || IndependentOfAll(yIndependence);
}

ObjHandle FindOtherVariable(ObjHandle tree, ObjHandle a, ObjHandle b, int commuteClass,
                            bool includeBuiltins) {
  // An explicit stack: expressions may nest deeper than the call stack allows.
  std::vector<ObjHandle> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    if (IsVariable(obj)) {
      bool excluded = (a && ExprEqualNumeric(obj, a)) || (b && ExprEqualNumeric(obj, b)) ||
                      (!includeBuiltins && GetBuiltinId(obj) != 0);
      if (!excluded) {
        int c = Commute(obj);
        // A scalar is accepted whatever class was asked for.
        if (c == commuteClass || c == kClassScalar) return obj;
      }
      continue;
    }
    // Pushed last to first because the stack pops the newest: children 1 and 2 go on as 2, 1, so
    // child 1 and its whole subtree are searched before child 2.
    for (int i = ChildCount(obj) - 1; i >= FirstChildIndex(obj); --i)
      if (ObjHandle child = ChildAt(obj, i)) pending.push_back(child);
  }
  return kNoObj;
}

}  // namespace zv
