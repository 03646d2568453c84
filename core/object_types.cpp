#include "core/object_types.h"

#include <array>

#include "base/errors.h"

namespace zv {
namespace {

struct Row {
  ObjType type;
  int16_t nameId;
  uint8_t flagsA;
  uint8_t flagsB;
  int8_t firstChild;
};

constexpr uint8_t L = kTypeLeaf, C1 = kTypeOneChild, C2 = kTypeTwoChildren,
                  C3 = kTypeThreeChildren, CN = kTypeNary;
constexpr uint8_t NUM = kTypeNumber, REL = kTypeRelation | kTypeRowLayout, TXT = kTypeTextLeaf,
                  ROW = kTypeRowLayout, PIC = kTypeCachedPicture;

// Display names are string ids 296..349 in type-character order (340 has no type).
constexpr Row kRows[] = {
    {'!', 296, C1, 0, 0},
    {'$', 297, 0, 0, 0},  // radicand, index
    {'%', 298, C1, 0, 0},
    {'\'', 299, L, TXT, 0},
    {'(', 0, C1, 0, 0},
    {')', 300, C3, 0, 0},
    {'*', 301, CN, ROW, 0},
    {'+', 302, CN, ROW, 0},
    {',', 0, 0, ROW, 0},
    {'-', 303, C1, 0, 0},
    {'/', 304, C2, 0, 0},
    {':', 305, C2, ROW, 0},
    {';', 306, C2, ROW, 0},
    {'<', 307, C2, REL, 0},
    {'=', 308, C2, REL, 0},
    {'>', 309, C2, REL, 0},
    {'?', 310, L, 0, 0},
    {'A', 311, 0, ROW | PIC, 0},
    {'B', 312, 0, 0, 0},
    {'C', 313, 0, ROW | PIC, 0},
    {'D', 314, 0, ROW | PIC, 1},
    {'F', 0, 0, ROW | PIC, 1},
    {'G', 315, 0, PIC, 71},
    {'H', 316, 0, ROW | PIC, 0},
    {'I', 317, 0, ROW | PIC, 0},
    {'L', 318, 0, ROW | PIC, 1},
    {'M', 319, 0, 0, 2},
    {'N', 320, 0, ROW | PIC, 0},
    {'O', 321, 0, ROW | PIC, 1},
    {'P', 0, 0, ROW | PIC, 0},
    {'Q', 322, 0, 0, 0},
    {'R', 323, 0, ROW | PIC, 1},
    {'S', 0, 0, ROW | PIC, 1},
    {'T', 324, 0, 0, 1},
    {'V', 325, 0, ROW | PIC, 0},
    {'X', 326, 0, ROW | PIC, 1},
    {'Y', 0, 0, ROW | PIC, 1},
    {'Z', 327, 0, PIC, 96},
    {'[', 328, C2, REL, 0},
    {'\\', 329, C2, REL, 0},
    {']', 330, C2, REL, 0},
    {'^', 331, C2, 0, 0},
    {'_', 332, C2, ROW, 0},
    {'`', 333, L, TXT, 0},
    {'a', 334, C1, 0, 0},
    {'c', 335, C2, 0, 0},
    {'d', 336, C2, 0, 0},
    {'f', 0, C2, 0, 0},
    {'i', 337, L, NUM, 0},
    {'j', 338, C1, 0, 0},
    {'l', 339, C3, 0, 0},
    {'m', 341, 0, 0, 0},
    {'n', 342, L, NUM | TXT, 0},
    {'p', 343, C1, 0, 0},
    {'r', 344, L, NUM, 0},
    {'s', 345, C3, 0, 0},
    {'v', 346, L, 0, 0},
    {'x', 347, C3, 0, 0},
    {'{', 348, C1, 0, 0},
    {'|', 349, C1, 0, 0},
};

constexpr std::array<ObjTypeInfo, kObjTypeCount + 1> BuildTypeTable() {
  std::array<ObjTypeInfo, kObjTypeCount + 1> table{};  // the extra row answers unknown types
  for (const Row& row : kRows)
    table[ObjTypeIndex(row.type)] = {row.type,   row.nameId,     row.flagsA,
                                     row.flagsB, row.firstChild, true};
  return table;
}

constexpr std::array<ObjTypeInfo, kObjTypeCount + 1> kTypeTable = BuildTypeTable();

}  // namespace

const ObjTypeInfo& TypeInfo(ObjType type) {
  int c = static_cast<unsigned char>(type);
  return IsObjTypeChar(c) ? kTypeTable[ObjTypeIndex(c)] : kTypeTable[kObjTypeCount];
}

bool IsUnaryType(ObjType type) { return (TypeFlagsA(type) & kTypeOneChild) != 0; }

int NNEwSubObjs(ObjType type) {
  if (type == 'x') return 4;
  uint8_t flags = TypeFlagsA(type);
  if (flags & kTypeOneChild) return 1;
  if (flags & (kTypeTwoChildren | kTypeNary)) return 2;
  if (flags & kTypeThreeChildren) return 3;
  AssertionFailure("NNEwSubObjs");
}

}  // namespace zv
