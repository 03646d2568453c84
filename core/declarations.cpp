/*
 * Makes declaration and independence records, measures declared names and puts the records into
 * the notebook. Both kinds share one layout, a single child slot with the fixed fields right
 * behind it, so the same templates build and read them. A declaration starts out as defined by the
 * user; a built-in meaning given later may also change its class. Finished records go into a
 * container through InsertDecl, or after the selection as an undoable command.
 */
#include "core/declarations.h"

#include <algorithm>
#include <cstring>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/engine_services.h"
#include "core/numbers.h"
#include "core/popup_items.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kNameBoxSizeLevels[kNameBoxLevels] = {0, 1, 2, 2};

// An allocation may move a record's block, so the reference is good only until then: fetch it
// again after a call that may allocate.
template <class Fields>
Fields& FieldsAfterChild0(ObjHandle obj) {
  return *reinterpret_cast<Fields*>(Payload(obj) + sizeof(ObjSlot));
}

template <class Fields>
ObjHandle NewOneChildProp(ObjType type, ObjHandle child) {
  ObjHandle prop = NewObj(type, sizeof(ObjSlot) + sizeof(Fields));
  Hdr(prop).childCount = 1;
  SetChild(prop, 0, child);
  return prop;
}

void SetChoice(PopupChoice& choice, int menu, int value, int32_t item) {
  choice = PopupChoice{};
  choice.menu = menu;
  choice.value = value;
  choice.item = item;
}

// A coordinate beyond 16 bits stops at the limit: 40000 is stored as 32767, where a plain cast
// would wrap it to -25536.
int16_t Clamp16(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// Inserts a new statement of '?' after the selection as one undoable step and selects the '?'.
void InsertNewQuestionProp(ObjHandle prop) {
  // The place comes from the selection, so the insertion has to precede ClearSelection.
  InsertPropAfter(prop, kNoObj);
  Changes().Relayout(prop);
  UndoReset();
  UndoSavePropIns(prop);
  ClearSelection();
  ObjHandle question = ChildAt(prop, 0);
  Select_Nowin(question, kRangeWhole);
  Changes().Expose(question);
}

}  // namespace

DeclFields& Decl(ObjHandle decl) { return FieldsAfterChild0<DeclFields>(decl); }
IndependenceFields& Independence(ObjHandle decl) {
  return FieldsAfterChild0<IndependenceFields>(decl);
}

ObjHandle NewDeclaration(ObjHandle name, int kind) {
  ObjHandle decl = NewOneChildProp<DeclFields>('V', name);
  DeclFields& fields = Decl(decl);
  fields.knowledgeIndex = kUnencodedKnowledgeIndex;
  SetChoice(fields.kind, kClassMenu, kind, MenuItemId(kClassMenu, kind));
  // Value 0 (no built-in) goes with menu item 1, so the item is passed separately and not derived
  // from the value.
  SetChoice(fields.behaviour, kBehaviourMenu, 0, kBehaviourUserDefined);
  LayoutDeclaration(decl);
  return decl;
}

const char* DeclNameText(ObjHandle decl) {
  ObjHandle name = DeclName(decl);
  return name && TypeOf(name) == '\'' ? TextPayload(name) : "";
}

// A name typed as ((x)) yields x; a wrapper with no child yields null.
ObjHandle DeclName(ObjHandle decl) {
  ObjHandle name = ChildAt(decl, 0);
  while (name && TypeOf(name) == '(') name = ChildAt(name, 0);
  return name;
}

void LayoutDeclaration(ObjHandle decl) {
  ObjHandle name = DeclName(decl);
  if (!name || TypeOf(name) == '?') return;
  for (int i = 0; i < kNameBoxLevels; ++i) {
    Zone box;
    // A failed measurement keeps the levels already written and leaves the measured byte as it
    // was.
    if (!View().MeasureName(name, kNameBoxSizeLevels[i], box)) return;
    int16_t* entry = Decl(decl).nameBoxes[i];
    entry[0] = Clamp16(box.bottom);
    entry[1] = Clamp16(box.right);
    entry[2] = Clamp16(box.axis);
  }
  Decl(decl).measured = 1;
}

void SetDeclBehaviour(ObjHandle decl, int builtinId) {
  // The sentence shows the item of the meaning: "Sine", "pi: circle ratio", "defined by user".
  SetChoice(Decl(decl).behaviour, kBehaviourMenu, builtinId,
            PopupItemOfValue(kBehaviourMenu, builtinId));
  // A built-in's name is of the built-in's class: sin is a function, pi a constant.
  if (builtinId <= 0) return;
  // Class 0 means the engine does not know the id; the kind set earlier then stays.
  if (int kind = Engine().BuiltinClass(builtinId); kind > 0)
    SetChoice(Decl(decl).kind, kClassMenu, kind, MenuItemId(kClassMenu, kind));
}

ObjHandle NewDeclarationByName(const char* text, int kind, ObjHandle container) {
  if (std::strchr(text, ' ')) AssertionFailure("var name has space char");
  ObjHandle decl = NewDeclaration(NewName(text), kind);
  InsertDecl(decl, container);
  return decl;
}

// The variable kind is provisional: for a built-in function SetDeclBehaviour replaces it with kind
// 5.
ObjHandle NewDeclarationOfKind(const char* text, int builtinId, ObjHandle container) {
  ObjHandle decl = NewDeclarationByName(text, kKindVariable, container);
  SetDeclBehaviour(decl, builtinId);
  return decl;
}

ObjHandle DeclareBuiltin(ObjHandle container, int builtinId) {
  const char* text = Engine().BuiltinName(builtinId);
  if (text == nullptr || *text == '\0') return kNoObj;
  return NewDeclarationOfKind(text, builtinId, container);
}

ObjHandle NewIndependence(ObjHandle obj, int kind) {
  ObjHandle prop = NewOneChildProp<IndependenceFields>('I', obj);
  SetChoice(Independence(prop).choice, kIndependenceMenu, kind,
            MenuItemId(kIndependenceMenu, kind));
  return prop;
}

void DeclareCommand() {
  // Tested before the record is made, so none is left without an owner.
  if (!CurrentRoot()) return;
  InsertNewQuestionProp(NewDeclaration(NewQuestion(), kKindVariable));
}

void IndependenceCommand() {
  if (!CurrentRoot()) return;
  InsertNewQuestionProp(NewIndependence(NewQuestion(), kIndependentOfEachOther));
}

}  // namespace zv
