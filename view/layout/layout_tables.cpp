// The Size and Draw tables of the expression types. Other kinds of records (propositions,
// containers, graphs, comments) register their handlers from their own modules.
#include "view/layout/handlers.h"
#include "view/layout/layout.h"

namespace zv {
namespace {

struct HandlerPair {
  const char* types;
  LayoutHandler size;
  LayoutHandler draw;
};

constexpr HandlerPair kExpressionHandlers[] = {
    {"'", SizeTypedName, DrawTypedName},
    {"v", SizeVariable, DrawVariable},
    {"inr", SizeNumber, DrawNumber},
    {"?", SizeQuestionMark, DrawQuestionMark},
    {"`", SizeWildcard, DrawWildcard},
    {"*+-:cd<=>[\\]", SizeChain, DrawChain},
    {"(", SizeGrouping, DrawGrouping},
    {"m", SizeMatrix, DrawMatrix},
    {";", SizeFunctionRef, DrawFunctionRef},
    {"/", SizeFraction, DrawFraction},
    {"^", SizePower, DrawPower},
    {"_", SizeSubscript, DrawSubscript},
    {"p", SizeDerivative, DrawDerivative},
    {"%", SizeSquareRoot, DrawSquareRoot},
    {"$", SizeRoot, DrawRoot},
    {"{", SizeConditional, DrawConditional},
    {"|", SizeAbsValue, DrawAbsValue},
    {"!", SizeFactorial, DrawFactorial},
    {"a", SizeAdjoint, DrawAdjoint},
    {"s", SizeSummation, DrawSummation},
    {"x", SizePiProduct, DrawPiProduct},
    {"j", SizeIntegral, DrawIntegral},
    {")", SizeEvaluateAt, DrawEvaluateAt},
    {"l", SizeLimit, DrawLimit},
};

constexpr OpTable<void(ObjHandle)> BuildTable(bool size) {
  OpTable<void(ObjHandle)> table("UnSize");
  for (const HandlerPair& pair : kExpressionHandlers) table.Register(pair.types, size ? pair.size : pair.draw);
  return table;
}

constinit OpTable<void(ObjHandle)> gSizeOps = BuildTable(true);
constinit OpTable<void(ObjHandle)> gDrawOps = BuildTable(false);

}  // namespace

OpTable<void(ObjHandle)>& SizeOps() { return gSizeOps; }
OpTable<void(ObjHandle)>& DrawOps() { return gDrawOps; }

void DrawChildren(ObjHandle obj) {
  for (int i = 0; i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) DrawObj(child);
}

void SizeChildAt(ObjHandle obj, int i, int level) {
  LayoutContext& c = Layout();
  const int saved = c.sizeLevel;
  c.sizeLevel = level;
  SizeObj(ChildAt(obj, i));
  c.sizeLevel = saved;
}

}  // namespace zv
