// Names and their declarations. A name is undeclared (a ''' holding its text) or bound (a 'v'
// whose word 0 refers to the 'V' that declares it; it does not own it). A declaration is seen in
// its container and every container nested inside.
#pragma once

#include "core/name_text.h"
#include "core/objects.h"

namespace zv {

// The first declaration of text among container's propositions, else in the enclosing
// containers, innermost first; null when none. A text with a blank stops the program ("lookup
// of name with space").
ObjHandle FindDeclByName(ObjHandle container, const char* text);
// The same for a ''' ("VarLookup_badname" for anything else).
ObjHandle VarLookup(ObjHandle container, ObjHandle nameObj);
// The declaration a ''' would be bound to: the one seen from where it stands, unless that is the
// declaration holding it; null when none.
ObjHandle DeclarationToBind(ObjHandle nameObj);
// Binds nameObj to DeclarationToBind(nameObj); returns its type afterwards, ''' or 'v'.
ObjType TryBindName(ObjHandle nameObj);
// Makes obj a 'v' bound to decl; a new 'v' bound to decl.
void BindVar(ObjHandle obj, ObjHandle decl);
ObjHandle NewBoundVar(ObjHandle decl);

// Whether undeclared names are asked about. On at start and after every full re-encode; a
// Cancel in the Declare Name dialog turns it off.
bool AskToDeclare();
void SetAskToDeclare(bool on);

// Binds nameObj, or, when no declaration is seen and asking is on, asks the user how to declare
// it and declares it at the top of its notebook (journalled for Undo). With ask off only notes
// that declarations changed. Returns ''' or 'v'.
ObjType BindOrDeclare(ObjHandle nameObj, bool ask, bool select);
// Runs the Declare Name question for a ''' ("QueryDecl" otherwise) with the proposed kind:
// Function before a parenthesis in a product, Matrix for the left side of an equation with a
// matrix on the right, else Variable. Returns the dialog's result; kind receives the kind.
int QueryDecl(ObjHandle nameObj, int& kind, int meanings[3]);

// A new subscripted name prefix_n from the current document's prefixes (constant for 'r',
// integer for 'i', variable otherwise) and its fresh-name counter, which goes up by one modulo
// 1,000,000,000. The prefix is bound or declared (asking) first.
constexpr int32_t kFreshNameModulus = 1000000000;
ObjHandle NewFreshName(ObjType type);

}  // namespace zv
