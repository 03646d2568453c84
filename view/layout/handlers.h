// The Size and Draw handlers of the expression types, registered in the layout tables
// (layout_tables.cpp). Each Size handler leaves its box in the result registers; each Draw
// handler paints with drawBox holding the object's absolute box.
#pragma once

#include "core/objects.h"

namespace zv {

// Leaves.
void SizeTypedName(ObjHandle obj);
void DrawTypedName(ObjHandle obj);
void SizeVariable(ObjHandle obj);
void DrawVariable(ObjHandle obj);
void SizeNumber(ObjHandle obj);
void DrawNumber(ObjHandle obj);
void SizeQuestionMark(ObjHandle obj);
void DrawQuestionMark(ObjHandle obj);
void SizeWildcard(ObjHandle obj);
void DrawWildcard(ObjHandle obj);

// Infix chains: one Size and one Draw handler for every chain type (the type selects its row of
// the chain table).
void SizeChain(ObjHandle obj);
void DrawChain(ObjHandle obj);

// Operator layouts.
void SizeGrouping(ObjHandle obj);
void DrawGrouping(ObjHandle obj);
void SizeMatrix(ObjHandle obj);
void DrawMatrix(ObjHandle obj);
void SizeFunctionRef(ObjHandle obj);
void DrawFunctionRef(ObjHandle obj);
void SizeFraction(ObjHandle obj);
void DrawFraction(ObjHandle obj);
void SizePower(ObjHandle obj);
void DrawPower(ObjHandle obj);
void SizeSubscript(ObjHandle obj);
void DrawSubscript(ObjHandle obj);
void SizeDerivative(ObjHandle obj);
void DrawDerivative(ObjHandle obj);
void SizeSquareRoot(ObjHandle obj);
void DrawSquareRoot(ObjHandle obj);
void SizeRoot(ObjHandle obj);
void DrawRoot(ObjHandle obj);
void SizeConditional(ObjHandle obj);
void DrawConditional(ObjHandle obj);
void SizeAbsValue(ObjHandle obj);
void DrawAbsValue(ObjHandle obj);
void SizeFactorial(ObjHandle obj);
void DrawFactorial(ObjHandle obj);
void SizeAdjoint(ObjHandle obj);
void DrawAdjoint(ObjHandle obj);
void SizeSummation(ObjHandle obj);
void DrawSummation(ObjHandle obj);
void SizePiProduct(ObjHandle obj);
void DrawPiProduct(ObjHandle obj);
void SizeIntegral(ObjHandle obj);
void DrawIntegral(ObjHandle obj);
void SizeEvaluateAt(ObjHandle obj);
void DrawEvaluateAt(ObjHandle obj);
void SizeLimit(ObjHandle obj);
void DrawLimit(ObjHandle obj);

// Draws every child of obj that exists.
void DrawChildren(ObjHandle obj);
// Sizes child i of obj at a level (the current level is put back).
void SizeChildAt(ObjHandle obj, int i, int level);

}  // namespace zv
