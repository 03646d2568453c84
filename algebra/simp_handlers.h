// The Simp handlers of parentheses, absolute values, function applications, factorials,
// indices, adjoints, conditionals, evaluate-at, integrals, derivatives, numbers as text and names.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrBadConditional = 693;
constexpr int kErrBadEvaluateAt = 694;
constexpr int kErrSubscriptTooHigh = 705;
constexpr int kErrSubscriptTooLow = 706;
constexpr int kErrBadSubscript = 715;

ObjHandle SimpParentheses(ObjHandle e);
ObjHandle SimpAbs(ObjHandle e);
ObjHandle SimpFunctionCall(ObjHandle e);
ObjHandle SimpFactorial(ObjHandle e);
ObjHandle SimpIndex(ObjHandle e);
ObjHandle SimpAdjoint(ObjHandle e);
ObjHandle SimpConditional(ObjHandle e);
ObjHandle SimpEvaluateAt(ObjHandle e);
ObjHandle SimpIntegral(ObjHandle e);
ObjHandle SimpDerivative(ObjHandle e);
ObjHandle SimpNumberText(ObjHandle e);
ObjHandle SimpUndeclaredName(ObjHandle e);

}  // namespace zv
