// Building expressions for evaluation tests and benchmarks: numbers, names declared in the
// knowledge table, operators, applications and matrices, made with the constructors. Built-in
// names are undeclared names spelt as in the built-in table ("sin", "\xB9" for π).
#pragma once

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "numeric/builtin_table.h"
#include "numeric/knowledge.h"

namespace zv::test {

// The built-in a name stands for: an undeclared name whose text is a row's name.
inline int TableBuiltinId(ObjHandle obj) {
  if (TypeOf(obj) != '\'') return 0;
  static const std::unordered_map<std::string, int> ids = [] {
    std::unordered_map<std::string, int> byName;
    for (const BuiltinEntry& entry : BuiltinTable()) byName.emplace(BuiltinNameText(entry), entry.id);
    return byName;
  }();
  auto it = ids.find(TextPayload(obj));
  return it == ids.end() ? 0 : it->second;
}
inline ObjHandle TableBuiltinName(int id) {
  return NewName(BuiltinNameText(*FindBuiltinEntry(id)));
}

// Installs the table naming for its lifetime and owns the declarations it makes.
class ExprBuilder {
 public:
  ExprBuilder() : oldNaming_(InstallBuiltinNaming({TableBuiltinName, TableBuiltinId})) {}
  ~ExprBuilder() {
    ClearKnowledge();
    for (ObjHandle declaration : declarations_) DisposeObj(declaration);
    InstallBuiltinNaming(oldNaming_);
  }
  ExprBuilder(const ExprBuilder&) = delete;
  ExprBuilder& operator=(const ExprBuilder&) = delete;

  // A declaration of `text` with the class it gives the name.
  ObjHandle Declare(const char* text, int nameClass = kClassVariable) {
    ObjHandle declaration = NewObj('V', sizeof(ObjSlot));
    Hdr(declaration).childCount = 1;
    SetChild(declaration, 0, NewName(text));
    DeclareKnowledge(declaration, nameClass);
    declarations_.push_back(declaration);
    return declaration;
  }

 private:
  BuiltinNaming oldNaming_;
  std::vector<ObjHandle> declarations_;
};

// A new name bound to `declaration`.
inline ObjHandle V(ObjHandle declaration) {
  ObjHandle v = NewObj('v', sizeof(ObjSlot));
  Slot(v, 0).handle = declaration;
  return v;
}
inline ObjHandle I(int32_t n) { return NewInt(n); }
inline ObjHandle R(double x) { return NewReal(x); }
inline ObjHandle Name(const char* text) { return NewName(text); }
inline ObjHandle Wild(char letter) { return NewWildcard(letter); }

inline ObjHandle Node(ObjType type, std::initializer_list<ObjHandle> children) {
  ObjHandle node = NewNary(type, static_cast<int>(children.size()));
  int i = 0;
  for (ObjHandle child : children) SetChild(node, i++, child);
  return node;
}
inline ObjHandle Sum(std::initializer_list<ObjHandle> terms) { return Node('+', terms); }
inline ObjHandle Prod(std::initializer_list<ObjHandle> factors) { return Node('*', factors); }
inline ObjHandle Matrix(int rows, int cols, std::initializer_list<ObjHandle> cells) {
  ObjHandle m = NewMatrixObj(rows, cols);
  int i = 0;
  for (ObjHandle cell : cells) SetChild(m, i++, cell);
  return m;
}
inline ObjHandle Row(std::initializer_list<ObjHandle> cells) {
  return Matrix(1, static_cast<int>(cells.size()), cells);
}
// A built-in function by its table name applied to arg.
inline ObjHandle Fn(const char* name, ObjHandle arg) { return NewCall(Name(name), arg); }

}  // namespace zv::test
