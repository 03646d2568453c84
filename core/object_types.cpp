/*
 * Builds the table of record types at compile time and answers lookups in it. Rows expanded from
 * the .def list are placed by type index, and one blank row at the end serves unknown characters,
 * so TypeInfo always has a row to refer to.
 */
#include "core/object_types.h"

#include <array>

#include "base/errors.h"

namespace zv {
namespace {

constexpr uint8_t L = kTypeLeaf, C1 = kTypeOneChild, C2 = kTypeTwoChildren,
                  C3 = kTypeThreeChildren, CN = kTypeNary;
// REL includes the row-layout flag, so a type marked with it also answers to IsRowLayout.
constexpr uint8_t NUM = kTypeNumber, REL = kTypeRelation | kTypeRowLayout, TXT = kTypeTextLeaf,
                  ROW = kTypeRowLayout, PIC = kTypeCachedPicture;
constexpr TypeUse Built = TypeUse::kBuilt, Refused = TypeUse::kRefused;

// The core's columns of the record-type table.
constexpr ObjTypeInfo kRows[] = {
#define ZV_RECORD_TYPE(type, name, nameId, children, props, first, built, ...) \
  {type, name, nameId, children, props, first, built, true},
#include "core/record_types.def"
#undef ZV_RECORD_TYPE
};

constexpr std::array<ObjTypeInfo, kObjTypeCount + 1> BuildTypeTable() {
  std::array<ObjTypeInfo, kObjTypeCount + 1> table{};  // the extra row answers unknown types
  for (const ObjTypeInfo& row : kRows) {
    // The table is a constexpr value, so a type listed twice stops the build instead of failing at
    // run time.
    if (table[ObjTypeIndex(row.type)].known) AssertionFailure("record type listed twice");
    table[ObjTypeIndex(row.type)] = row;
  }
  return table;
}

constexpr std::array<ObjTypeInfo, kObjTypeCount + 1> kTypeTable = BuildTypeTable();

}  // namespace

const ObjTypeInfo& TypeInfo(ObjType type) {
  // Plain char may be signed; without the cast, types from 128 up could become negative indexes.
  int c = static_cast<unsigned char>(type);
  return IsObjTypeChar(c) ? kTypeTable[ObjTypeIndex(c)] : kTypeTable[kObjTypeCount];
}

bool IsUnaryType(ObjType type) { return (TypeFlagsA(type) & kTypeOneChild) != 0; }

int NNEwSubObjs(ObjType type) {
  // Tested before the flags, which can only express one, two or three children. N-ary types get
  // two, and a type with no child flag, such as a leaf, ends in the assertion.
  if (type == 'x') return 4;
  uint8_t flags = TypeFlagsA(type);
  if (flags & kTypeOneChild) return 1;
  if (flags & (kTypeTwoChildren | kTypeNary)) return 2;
  if (flags & kTypeThreeChildren) return 3;
  AssertionFailure("NNEwSubObjs");
}

}  // namespace zv
