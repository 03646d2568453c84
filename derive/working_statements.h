// Working statements: statements switched on as definitions of names. x = 3 gives x a value,
// x > 0 a lower bound, f(?a) = ?a^2 defines the function f, d*x = 0.01 the increment of x,
// x^3 = 0 the order of approximation of x. Switching one on records it in the knowledge entry of
// the name it defines; a statement that cannot define anything is reported and switched off.
#pragma once

#include "core/objects.h"

namespace zv {

constexpr int kErrIntermediateName = 660;
constexpr int kErrCannotDefine = 665;
constexpr int kErrBadIncrement = 666;
constexpr int kErrArgumentsNotARow = 667;
constexpr int kErrArgumentNotWildcard = 668;
constexpr int kErrRepeatedArgument = 669;
constexpr int kErrNotFunctionClass = 670;
constexpr int kErrBadOrderSide = 671;
constexpr int kErrOrderNotZero = 672;
constexpr int kErrDefinitionNotName = 673;
constexpr int kErrDefinesFunctionName = 674;
constexpr int kErrDefinesItself = 675;
constexpr int kErrBadIndependence = 684;
constexpr int kErrTwoIndependences = 685;
constexpr int kErrOrderOutOfRange = 686;
constexpr int kErrCannotTabulate = 770;
constexpr int kMinOrder = 2;
constexpr int kMaxOrder = 250;

// Records statement s as a definition of kind k ('=', 'f', '<', '[', '>', ']', 'd', 'o') of
// the name it names (when `name` is given, only of that name) in the current knowledge; returns
// 0, or 665 when s has not this kind's form, or the string id of what is wrong with it.
int RecordDefinition(ObjHandle s, ObjHandle name, char kind);
// Whether statement has the form of a definition of some kind (names are looked up, nothing is
// recorded).
bool HasDefinitionForm(ObjHandle statement);
// Whether a statement's working flag stands: it is set and the statement has a definition's
// form. One typed over into another form keeps its flag while it is typed (a definition retyped
// passes through forms that define nothing) but is neither shown nor saved as working, and
// loses the flag when its edit ends.
bool StaysWorking(ObjHandle statement);
// The user's edit of a statement ended (the selection left it): a working statement that no
// longer has a definition's form is switched off, as the next encoding and the reader do.
void EndWorkingStatementEdit(ObjHandle statement);
// 0 when either is 0; otherwise a unless a is 665, else b.
int CombineDefinitionResults(int a, int b);
// Sets or clears the working flag (of a statement or a table); clearing a flag that was set marks what depends on it.
void SetDefinitionFlag(ObjHandle prop, bool on);
// Switches a statement on or off; with `record`, records it under every kind (with its
// container as the current theory). A statement switched on that defines nothing is shown
// with the alert of what is wrong and switched off again.
void SetDeclarationOn(ObjHandle prop, bool on, bool record);
// Records table t as the definition of the name its header names: f alone for f of class
// Function, y(x) for any other variable y (when `name` is given, only of that name); a
// definition recorded before by another table or statement is switched off. A header of
// neither form raises 770 during a full encode and gives false otherwise.
bool TableDefines(ObjHandle t, ObjHandle name, bool full);
// An independence declaration 'I': each variable it lists gets it. During a full encode a bad
// list raises 684 and a second declaration for a variable 685; otherwise they are passed over.
void RecordIndependence(ObjHandle declaration, bool full);
// With the notebook's "Guess Working Stmts" on: the first statement of the current theory (or
// an enclosing one) that defines name with one of `kinds` and can be evaluated is switched on
// (while a graph is drawn it is only recorded for the lookup: see LentGuessesScope); true when one
// was found.
bool GuessWorkingStatement(ObjHandle name, const char* kinds);
// The first statement of the current theory (or an enclosing one) written as a definition of
// the function name whose arguments are not different wildcards, such as f(x) = x^2, which
// defines nothing; null when there is none.
ObjHandle FunctionDefinitionWithoutWildcards(ObjHandle name);
// The first such statement whose wildcard arguments stand on the right as plain letters, such
// as v(?t) = 9.8*t, where t is not the argument; null when there is none.
ObjHandle FunctionDefinitionWithPlainArguments(ObjHandle name);
// "Make Working Stmt" (on) and "Stop Working Stmt" (off) on the selected statements.
void DeclarationsOnOffCommand(bool on);

}  // namespace zv
