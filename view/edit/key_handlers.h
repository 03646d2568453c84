// The Key operation: how one command code (Router().currentKeyCode) acts on one selected part.
// Handlers by type delete, type characters into names and numbers, fill empty slots, or pass the
// code on to KeyInsert, which inserts names, numbers, slots, templates and operators or hands
// selection moves on. Each handler leaves the selection that should follow it.
#pragma once

#include "core/op_tables.h"
#include "core/selection.h"

namespace zv {

constexpr int kErrBadDeclaration = 683;

using KeyTable = OpTable<void(ObjHandle, const SelEntry&)>;
// The Key handlers by type; a type the editor cannot edit beeps and keeps its selection.
KeyTable& KeyOps();
// Runs the Key handler of the entry's object type; an entry whose record is gone, or whose type
// is no record type, is skipped.
void KeyObj(const SelEntry& entry);

void KeyInsert(const SelEntry& entry);

// Where a template's keyword is the name of a declared function (the one being declared, or
// another), notebook text the template wrote ("PiProduct(k):(k):(1):(n)") is typed as a call
// that ends at its argument's closing bracket. A written call is never followed by the mark of a
// next slot, so a call whose function name is the keyword of a template,
// closed and followed by that mark, is the template, its first slot the call's argument. Returns
// the template, selected after, or the call untouched when its name is no such keyword.
ObjHandle KeywordCallAsTemplate(ObjHandle call);

// The handlers of the record-type table.
void KeyGeneric(ObjHandle obj, const SelEntry& entry);
void KeyTermList(ObjHandle list, const SelEntry& entry);
void KeyMatrix(ObjHandle matrix, const SelEntry& entry);
void KeyQuestion(ObjHandle slot, const SelEntry& entry);
void KeyName(ObjHandle name, const SelEntry& entry);
void KeyWildcard(ObjHandle wildcard, const SelEntry& entry);
void KeyNumber(ObjHandle number, const SelEntry& entry);
void KeyInteger(ObjHandle number, const SelEntry& entry);
void KeyReal(ObjHandle number, const SelEntry& entry);
void KeyVariable(ObjHandle variable, const SelEntry& entry);
void KeyProposition(ObjHandle prop, const SelEntry& entry);
// A type the editor cannot edit: a beep, and the selection stays.
void KeyUnknown(ObjHandle obj, const SelEntry& entry);

// Whether the current key code is one of the deletion codes (Delete, Clear, Cut).
bool IsDeletionCode(int code);

}  // namespace zv
