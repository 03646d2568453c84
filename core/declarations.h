// Declaration records. 'V' declares a name: child 0 the name (a ''' , or '?' until typed), then
// its knowledge-table index, the name's measured boxes, its Class (the kind) and Behaviour (a
// predefined meaning) choices and a measured byte. 'I' declares variables independent: child 0
// the expression listing them and the Independence choice.
#pragma once

#include <cstdint>

#include "base/popup_choice.h"
#include "core/objects.h"

namespace zv {

// Kinds of names (the Class menu).
constexpr int kKindConstant = 1;
constexpr int kKindVariable = 2;
constexpr int kKindMatrix = 3;
constexpr int kKindDLinearOperator = 4;
constexpr int kKindFunction = 5;

constexpr int kClassMenu = 50;
constexpr int kIndependenceMenu = 52;
constexpr int kBehaviourMenu = 83;
constexpr int32_t kBehaviourUserDefined = MenuItemId(kBehaviourMenu, 1);  // "defined by user"
constexpr int kIndependentOfEachOther = 1;
constexpr int kIndependentOfAll = 2;
constexpr int32_t kUnencodedKnowledgeIndex = -9999;
constexpr int kNameBoxLevels = 4;  // size levels 0, 1, 2 and 2 again

struct DeclFields {
  int32_t knowledgeIndex;
  int16_t nameBoxes[kNameBoxLevels][3];  // bottom, right, axis
  PopupChoice kind;
  PopupChoice behaviour;
  uint8_t measured;
};

struct IndependenceFields {
  PopupChoice choice;
};

// The fields after child 0 of a 'V' and an 'I'.
DeclFields& Decl(ObjHandle decl);
IndependenceFields& Independence(ObjHandle decl);

// A new 'V' of name (taken over) and kind, defined by the user; the name is measured unless it
// is '?'.
ObjHandle NewDeclaration(ObjHandle name, int kind);
// Measures the name at each size level and marks the declaration measured; '?' is left alone.
void LayoutDeclaration(ObjHandle decl);
// The declared name through any '(' wrappers (a ''' , '?', or what the user typed).
ObjHandle DeclName(ObjHandle decl);
// Sets the declaration's Behaviour to a built-in meaning, and its class to the built-in's.
void SetDeclBehaviour(ObjHandle decl, int builtinId);
// The declared kind, and the built-in id of the predefined meaning (0 for a user's declaration).
inline int DeclKind(ObjHandle decl) { return Decl(decl).kind.value; }
inline int DeclBuiltinId(ObjHandle decl) { return Decl(decl).behaviour.value; }
// The declared name's text; "" while the name is not a plain name.
const char* DeclNameText(ObjHandle decl);

// A declaration of a new name with text (a blank stops the program, "var name has space char"),
// put at the top of container.
ObjHandle NewDeclarationByName(const char* text, int kind, ObjHandle container);
// The same for a variable that behaves as built-in builtinId.
ObjHandle NewDeclarationOfKind(const char* text, int builtinId, ObjHandle container);
// A declaration of built-in builtinId under its own name at the top of container; none (kNoObj)
// when the engine has no name for it.
ObjHandle DeclareBuiltin(ObjHandle container, int builtinId);

// A new 'I' over obj (taken over) of kind 1 (each other) or 2 (all variables).
ObjHandle NewIndependence(ObjHandle obj, int kind);

// New Declaration and Independence Declaration: a declaration of '?' (kind Variable), or an
// independence of '?', after the selection; journalled for Undo; the '?' selected and shown.
void DeclareCommand();
void IndependenceCommand();

}  // namespace zv
