// Evaluation of names, wildcards, function applications and indices: a declared name gives its
// numeric binding, its definition or a built-in constant; an application f(args) a built-in
// function, a user-defined function f(?x) = body, or a table; an index x_k an element.
#pragma once

#include "core/objects.h"
#include "numeric/call_errors.h"

namespace zv {

constexpr int kErrFunctionArgNotWildcard = 668;
constexpr int kErrNameNotDeclared = 680;
constexpr int kMaxFunctionArguments = 8;

// Pushes a name's value: a built-in constant, its numeric binding, or its definition evaluated
// (mode 1 only). False when it has none.
bool PushNameValue(ObjHandle name);
// Pushes the value of `equation`'s body (an equation f(?x) = body, or f([[?a, ?b]]) = body) with
// its parameters bound to the values of `actual`.
void BindFunctionArguments(ObjHandle actual, ObjHandle equation);
// obj or one of its ancestors is a proposition, theory or graph record.
bool IsInsideProposition(ObjHandle obj);

}  // namespace zv
