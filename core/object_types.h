// The one-character record types (32..126) and what each one is: its display name, how many
// children it has, and the properties the engine and the layout read. One row per type of the
// record-type table (core/record_types.def), which also names every per-type handler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

using ObjType = char;

constexpr int kFirstObjType = 32;
constexpr int kLastObjType = 126;
constexpr int kObjTypeCount = kLastObjType - kFirstObjType + 1;  // 95

// Children classes (TypeFlagsA).
constexpr uint8_t kTypeLeaf = 0x08;
constexpr uint8_t kTypeOneChild = 0x10;
constexpr uint8_t kTypeTwoChildren = 0x20;
constexpr uint8_t kTypeThreeChildren = 0x40;
constexpr uint8_t kTypeNary = 0x80;
// Properties (TypeFlagsB).
constexpr uint8_t kTypeNumber = 0x01;
constexpr uint8_t kTypeRelation = 0x02;
constexpr uint8_t kTypeTextLeaf = 0x08;
constexpr uint8_t kTypeRowLayout = 0x10;
constexpr uint8_t kTypeCachedPicture = 0x40;

// Whether notebooks hold records of a type (the reader makes them, typed or from a record, or
// the engine computes them), so that the view must handle them; or whether none is ever built
// (the reader skips its record and nothing else makes one).
enum class TypeUse : uint8_t { kBuilt, kRefused };

// One row of the record-type table (core/record_types.def), as the core sees it.
struct ObjTypeInfo {
  ObjType type = 0;
  const char* name = "";   // what the type is, for messages
  int16_t nameId = 0;      // string-table id of the display name; 0 when the type has none
  uint8_t flagsA = 0;
  uint8_t flagsB = 0;
  int8_t firstChild = 0;   // index of the first child slot
  TypeUse use = TypeUse::kRefused;
  bool known = false;      // a type of the table (others get the default handlers)
};

// The row of a type character; an empty row for characters that name no type.
const ObjTypeInfo& TypeInfo(ObjType type);
constexpr bool IsObjTypeChar(int c) { return c >= kFirstObjType && c <= kLastObjType; }
// The row of a type character in tables indexed from kFirstObjType; c must be IsObjTypeChar.
constexpr size_t ObjTypeIndex(int c) { return static_cast<size_t>(c - kFirstObjType); }

inline uint8_t TypeFlagsA(ObjType type) { return TypeInfo(type).flagsA; }
inline uint8_t TypeFlagsB(ObjType type) { return TypeInfo(type).flagsB; }
inline int TypeNameId(ObjType type) { return TypeInfo(type).nameId; }

constexpr bool IsStructuralType(ObjType type) { return type >= 'A' && type <= 'Z'; }
bool IsUnaryType(ObjType type);
// Children a new node of the type gets from the editor's templates: 4 for 'x', else 1, 2 or 3
// by its class, 2 for n-ary types; any other type stops the program ("NNEwSubObjs").
int NNEwSubObjs(ObjType type);

// The type characters of each group, for registering handlers.
inline constexpr const char kLeafTypes[] = "?`'inrv";
inline constexpr const char kOperatorTypes[] = "!$%()*+,-/:;<=>[\\]^_acdfjlmpsx{|";
inline constexpr const char kPlotTypes[] = "DFLORSXY";
inline constexpr const char kContainerTypes[] = "GMTZ";

}  // namespace zv
