#include "core/declarations.h"

#include <cstring>

#include "core/child_ops.h"
#include "core/errors.h"

namespace zv {
namespace {

constexpr int kDeclWords = 8;
constexpr int kKnowledgeWord = 1;
constexpr int kKindWord = 5;
constexpr int kBuiltinWord = 6;

// The slot where a container's propositions start.
int FirstPropSlot(ObjHandle container) {
  switch (TypeOf(container)) {
    case 'M': return 2;
    case 'T': return 1;
    case 'G': return 76;
    case 'Z': return 102;
    default: return -1;
  }
}

ObjHandle Unparenthesized(ObjHandle obj) {
  while (obj && TypeOf(obj) == '(') obj = ChildAt(obj, 0);
  return obj;
}

}  // namespace

ObjHandle NewDeclaration(ObjHandle name, int kind) {
  ObjHandle decl = NewObj('V', kDeclWords * sizeof(ObjSlot));
  Hdr(decl).childCount = 1;
  SetChild0(decl, name);
  Slot(decl, kKnowledgeWord).int32 = kNoKnowledgeIndex;
  Slot(decl, kKindWord).int32 = kind;
  return decl;
}

int DeclKind(ObjHandle decl) { return Slot(decl, kKindWord).int32; }
int DeclBuiltinId(ObjHandle decl) { return Slot(decl, kBuiltinWord).int32; }
void SetDeclBuiltinId(ObjHandle decl, int builtinId) { Slot(decl, kBuiltinWord).int32 = builtinId; }

const char* DeclNameText(ObjHandle decl) {
  ObjHandle name = Unparenthesized(ChildAt(decl, 0));
  return name && TypeOf(name) == '\'' ? TextPayload(name) : "";
}

ObjHandle NewBoundVar(ObjHandle decl) {
  ObjHandle var = NewObj('v', sizeof(ObjSlot));
  Slot(var, 0).handle = decl;
  return var;
}

void BindVar(ObjHandle obj, ObjHandle decl) {
  ResizeObjHandle(obj, SlotsSize(1));
  Hdr(obj).type = 'v';
  Hdr(obj).childCount = 0;
  Slot(obj, 0).bits = 0;
  Slot(obj, 0).handle = decl;
}

ObjHandle getvardef(ObjHandle var) {
  if (TypeOf(var) != 'v') AssertionFailure("getvardef");
  ObjHandle decl = Slot(var, 0).handle;
  if (!decl) AssertionFailure("getvardef_notprop");
  return decl;
}

ObjHandle FindDeclByName(ObjHandle container, const char* text) {
  if (std::strchr(text, ' ')) AssertionFailure("lookup of name with space");
  while (container) {
    int first = FirstPropSlot(container);
    if (first >= 0) {
      for (int i = first; i < ChildCount(container); ++i) {
        ObjHandle prop = ChildAt(container, i);
        if (prop && TypeOf(prop) == 'V' && std::strcmp(DeclNameText(prop), text) == 0) return prop;
      }
    }
    ObjHandle up = ParentOf(container);
    while (up && !IsContainer(up)) up = ParentOf(up);
    container = up;
  }
  return kNoObj;
}

ObjHandle TryBindName(ObjHandle name) {
  ObjHandle decl = FindDeclByName(OwningContainer(name), TextPayload(name));
  if (decl && decl != OwningProp(name)) BindVar(name, decl);
  return name;
}

}  // namespace zv
