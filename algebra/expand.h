// The Expand operation: products of sums multiplied out, integer powers of sums and of scalar
// products written out, quotients divided term by term, logarithms of products split, finite
// summations and iterated products written out, and vector and matrix sums, dot and cross
// products carried out entry by entry. Handlers consume the expression and return the result.
//
// One Expand step counts the dispatches it makes; after 100 the handlers still rewrite what
// they are given but no longer descend into it. MiniExpand rewrites only the top level.
#pragma once

#include <cstdint>

#include "core/objects.h"
#include "core/op_tables.h"

namespace zv {

constexpr int kComputationExpand = 2;
constexpr int kComputationMiniExpand = 5;
constexpr int kExpandDispatchBudget = 100;
constexpr int kErrDotProduct = 698;
constexpr int kErrCrossProduct = 699;

OpTable<ObjHandle(ObjHandle)>& ExpandOps();

// An expansion, and whether it is a canonical polynomial already: simplifying it again changes
// nothing (no user Simplify rule is in force), so the passes that would only confirm it are left
// out.
struct Expanded {
  ObjHandle result;
  bool canonical = false;
};

// The user's Expand rules first (for expressions with two or more children), then the handler
// of the result's type.
ObjHandle ExpandObj(ObjHandle e);
// ExpandObj, telling whether the result is canonical (the product and power handlers know).
Expanded ExpandObjNoting(ObjHandle e);
// The Expand computation on one object: a fresh dispatch budget, descending, then
// AutoSimplify.
ObjHandle ExpandStep(ObjHandle e);
// The MiniExpand computation: AutoSimplify, a top-level rewrite, AutoSimplify.
ObjHandle MiniExpandStep(ObjHandle e);

// Whether handlers replace the parts they rewrite by their expansions now; whether the step
// descends at all (whatever the dispatch count).
bool ExpandDescends();
bool ExpandDeepOn();

// A finite sum (op '+', iteration a summation 's') or product (op '*', an iterated product 'x')
// written out over body: a new expression, or null when it cannot be written out. Consumes
// nothing.
ObjHandle ExpIteration(ObjHandle body, ObjHandle iteration, char op);

// Handlers shared between the Expand files.
ObjHandle ExpandChildren(ObjHandle e);
ObjHandle ExpandProduct(ObjHandle e);
Expanded ExpandProductNoting(ObjHandle e);
ObjHandle ExpandPower(ObjHandle e);
Expanded ExpandPowerNoting(ObjHandle e);
ObjHandle ExpandRootNode(ObjHandle e);  // '%' and '$'
ObjHandle ExpandAbs(ObjHandle e);
// left · right, both expanded (consumed): sums multiplied out and merged.
ObjHandle MultiplyOut(ObjHandle left, ObjHandle right);

}  // namespace zv
