// Team tooling (never part of the program): expressions from a linear text such as "x^2+2*x*y",
// and expressions printed back in that form, for the tests' expectations and the tools.
//
// Syntax, loosest first: relations = < > <= >= !=; ranges a:b; sums + -; products * / and
// juxtaposition after a number (3x); unary minus; powers ^ (right to left); postfix ! and
// subscripts x_1; atoms: integers (i), decimals (r), names, ?, [a,b;c,d] matrices, (grouping),
// sqrt(x), root(x,n), abs(x), adj(x), paren(x) (a parenthesis node), pd(x) (the partial-derivative
// operator over x, a factor acting on the factors after it), cond([v,c;...]),
// at(e,x=a[,x=b]), integral(body[,a,b]), sum(i,1,n) or sum(i=1:n) (a summation operator),
// iprod(body,i,1,n) (an iterated product), dot(a,b), cross(a,b), `a (a wildcard), lim(x,a,body) with limabove and limbelow for the
// one-sided limits, and f(x) for any other name f (a function application); a subscripted name
// applies too: J_2(x), J_n(x), log_(2.5)(x).
//
// Names are declared on first use in a test scope: single capital letters as matrices, f g h
// and the names followed by "(" as functions, i pi e inf as the built-in constants, everything
// else as variables; 'x is an undeclared name. The built-in constants the engine writes into
// results are these same declarations.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/objects.h"

namespace zv::test {

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A new detached expression; throws ParseError on bad text.
ObjHandle Parse(std::string_view text);
std::string Print(ObjHandle expr);

// Declares (or redeclares) a name with a kind (1 constant .. 5 function) and built-in id.
ObjHandle DeclareTestName(std::string_view text, int kind, int builtinId = 0);
// Frees every test declaration and restores the engine's own naming of built-ins.
void ResetTestNames();

}  // namespace zv::test
