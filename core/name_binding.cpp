/*
 * Turns name objects into variables that point at their declarations, and creates a declaration
 * when none is found and the person agrees. A lookup starts at the container around the name and
 * goes outward, so the nearest declaration wins. BindOrDeclare ties the steps together: it tries
 * to bind, asks through QueryDecl, inserts the new declaration, then tries again. One flag shared
 * by all calls decides whether undeclared names are followed up.
 */
#include "core/name_binding.h"

#include <cstring>
#include <optional>

#include "base/errors.h"
#include "base/host.h"
#include "core/builtin_ids.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declaration_hold.h"
#include "core/declaration_index.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/name_unbinding.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {


// Cancelling the question clears this, and it stays off until SetAskToDeclare turns it on again.
// Names that already have a declaration are still bound meanwhile.
bool gAskToDeclare = true;

ObjHandle Unwrapped(ObjHandle obj) {
  while (obj && TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  return obj;
}

ObjHandle TopOf(ObjHandle obj) {
  while (ObjHandle parent = ParentOf(obj)) obj = parent;
  return obj;
}

// Guesses the kind from the place of the name. In f (x), a product whose next factor is
// parenthesised, f is proposed as a function; in A = ((m)), with m a matrix, A is proposed as a
// matrix. A name with no parent is proposed as a variable.
int ProposedKind(ObjHandle nameObj) {
  ObjHandle parent = ParentOf(nameObj);
  if (!parent) return kKindVariable;
  int i = IndexInParent(nameObj);
  if (TypeOf(parent) == '*' && i + 1 < ChildCount(parent)) {
    ObjHandle next = ChildAt(parent, i + 1);
    if (next && TypeOf(next) == '(') return kKindFunction;
  }
  if (TypeOf(parent) == '=' && i == 0) {
    ObjHandle right = Unwrapped(ChildAt(parent, 1));
    if (right && TypeOf(right) == 'm') return kKindMatrix;
  }
  return kKindVariable;
}

// While the Declare Name question is up, the name it asks about stands selected and in view in
// its row, so that the person sees where the question comes from; the command's own selection
// comes back once it is answered (the question changes no record, so every entry still holds).
class NameShownWhileAsked {
 public:
  explicit NameShownWhileAsked(ObjHandle nameObj) : selection_(CurrentSelection()) {
    const ObjHandle prop = OwningProp(nameObj);
    if (selection_ == nullptr || !prop) {
      // A null pointer tells the destructor that nothing was changed and nothing has to be put
      // back.
      selection_ = nullptr;
      return;
    }
    // The copy must be taken before the list is cleared, as it is what the destructor restores.
    saved_ = *selection_;
    ClearSelList(*selection_);
    SetSelEntry(selection_->entries[0], nameObj, kRangeWhole);
    Changes().Expose(prop);
    Changes().Reveal(nameObj, kRangeWhole);
    View().ShowForQuestion(true);
  }
  ~NameShownWhileAsked() {
    if (selection_ == nullptr) return;
    *selection_ = saved_;
    View().ShowForQuestion(false);
  }
  // A copy would restore the selection a second time, so copying is ruled out.
  NameShownWhileAsked(const NameShownWhileAsked&) = delete;
  NameShownWhileAsked& operator=(const NameShownWhileAsked&) = delete;

 private:
  Selection* selection_;
  Selection saved_;
};

}  // namespace

ObjHandle FindDeclByName(ObjHandle container, const char* text) {
  if (std::strchr(text, ' ')) AssertionFailure("lookup of name with space");
  for (; container; container = ParentOf(container)) {
    if (!IsContainer(container)) continue;
    // No value means that this container has no index to answer from, and its children are scanned
    // below. A value holding null means the index knows of no such declaration, so the search goes
    // on outward without a scan.
    if (std::optional<ObjHandle> indexed = IndexedDeclaration(container, text)) {
      if (*indexed) return *indexed;
      continue;
    }
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!prop || TypeOf(prop) != 'V') continue;
      ObjHandle name = DeclName(prop);
      if (name && TypeOf(name) == '\'' && std::strcmp(TextPayload(name), text) == 0) return prop;
    }
  }
  return kNoObj;
}

ObjHandle VarLookup(ObjHandle container, ObjHandle nameObj) {
  if (TypeOf(nameObj) != '\'') AssertionFailure("VarLookup_badname");
  return FindDeclByName(container, TextPayload(nameObj));
}

ObjHandle DeclarationToBind(ObjHandle nameObj) {
  const ObjHandle decl = VarLookup(OwningContainer(nameObj), nameObj);
  // A name inside the declaration that the lookup finds is that declaration's own, and must not be
  // bound to itself.
  return decl != OwningProp(nameObj) ? decl : kNoObj;
}

ObjType TryBindName(ObjHandle nameObj) {
  if (ObjHandle decl = DeclarationToBind(nameObj)) BindVar(nameObj, decl);
  return TypeOf(nameObj);
}

// Converts the object in place, so its handle and its place in the parent stay as they were. The
// name's text is lost, so a caller that still needs it must copy it first.
void BindVar(ObjHandle obj, ObjHandle decl) {
  ResizeObjHandle(obj, SlotsSize(1));
  Hdr(obj).type = 'v';
  Hdr(obj).childCount = 0;
  // The whole slot is cleared first, so no bytes of the old text remain beside the handle.
  Slot(obj, 0).bits = 0;
  Slot(obj, 0).handle = decl;
}

ObjHandle NewBoundVar(ObjHandle decl) {
  ObjHandle v = NewObj('v', sizeof(ObjSlot));
  Slot(v, 0).handle = decl;
  return v;
}

bool AskToDeclare() { return gAskToDeclare; }
void SetAskToDeclare(bool on) { gAskToDeclare = on; }

int QueryDecl(ObjHandle nameObj, int& kind, int meanings[kMaxPredefinedMeanings]) {
  if (!nameObj || TypeOf(nameObj) != '\'') AssertionFailure("QueryDecl");
  // The number of nonzero meanings selects the dialog below: with two, kDeclareNameDialog + 2 is
  // shown.
  Engine().PredefinedMeanings(TextPayload(nameObj), meanings);
  int known = 0;
  for (int i = 0; i < kMaxPredefinedMeanings; ++i)
    if (meanings[i] != 0) ++known;
  // The infinity sign means nothing but the built-in infinity: it is declared so without a
  // question (a user-defined infinity would only be a mistake).
  if (known == 1 && meanings[0] == kBuiltinInfinity) {
    kind = kKindConstant;
    return kDeclareFirstMeaning;
  }
  kind = ProposedKind(nameObj);
  const NameShownWhileAsked shown(nameObj);
  int result = CurrentHost().AskDeclareName(kDeclareNameDialog + known, TextPayload(nameObj), meanings, kind);
  switch (result) {
    case kDeclareConstant: kind = kKindConstant; break;
    case kDeclareVariable: kind = kKindVariable; break;
    case kDeclareFunction: kind = kKindFunction; break;
    // Answers that pick a predefined meaning, and a cancel, leave the kind as it stands.
    default: break;
  }
  return result;
}

ObjType BindOrDeclare(ObjHandle nameObj, bool ask, bool select) {
  ObjType type = TryBindName(nameObj);
  // With asking turned off, this returns before the ask parameter is looked at, so the
  // declarations are not marked as changed either.
  if (type == 'v' || !gAskToDeclare) return type;
  // Marked while held, the encode under way would go round again to no purpose: the mark
  // waits for the hold to end.
  if (DeclarationsHeld()) {
    NoteHeldNameUndeclared();
    return type;
  }
  if (!ask) {
    Engine().MarkDeclarationsChanged();
    return type;
  }
  int kind = kKindVariable;
  int meanings[kMaxPredefinedMeanings];
  int result = QueryDecl(nameObj, kind, meanings);
  if (result == kDeclareCancel) {
    gAskToDeclare = false;
    return type;
  }
  ObjHandle top = TopOf(nameObj);
  // A name whose topmost parent is not an 'M' object gets its declaration in the current root.
  ObjHandle theory = TypeOf(top) == 'M' ? top : CurrentRoot();
  if (!theory) AssertionFailure("InsertDecl");
  // The declaration gets its own copy of the name, because the original stays in its expression
  // and loses its text when it is bound.
  ObjHandle decl = NewDeclaration(DupObj(nameObj), kind);
  if (result == kDeclareFirstMeaning) SetDeclBehaviour(decl, meanings[0]);
  if (result == kDeclareSecondMeaning) SetDeclBehaviour(decl, meanings[1]);
  if (result == kDeclareThirdMeaning) SetDeclBehaviour(decl, meanings[2]);
  bool visible = InsertDecl(decl, theory);
  if (visible && select) Changes().Reveal(decl, kRangeWhole);
  UndoSavePropIns(decl);
  Changes().NamesChanged();
  Engine().MarkDeclarationsChanged();
  // The lookup is repeated now that the declaration is inserted, and the caller gets the type the
  // name ends up with.
  return TryBindName(nameObj);
}

ObjHandle NewFreshName(ObjType type) {
  if (gCurSettings == nullptr) AssertionFailure("NewFreshName");
  NotebookSettings& settings = *gCurSettings;
  const char* prefix = type == 'r'   ? settings.constantPrefix
                       : type == 'i' ? settings.integerPrefix
                                     : settings.variablePrefix;
  ObjHandle name = NewName(prefix);
  // Binding changes the object in place, so the same handle can go under the subscript afterwards,
  // whether or not it was bound.
  BindOrDeclare(name, true, false);
  int32_t n = settings.serialNumber;
  // The number used is the one before the step: 7 gives subscript 7 and leaves 8. After
  // kFreshNameModulus - 1 the count starts again at 0, so numbers can recur.
  settings.serialNumber = n >= kFreshNameModulus - 1 || n < 0 ? 0 : n + 1;
  return NewSubscript(name, NewInt(n));
}

}  // namespace zv
