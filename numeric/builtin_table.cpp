/*
 * Maps between built-in ids, their menu items and their names by scanning one constant table,
 * which the other functions here read. A row takes its name either from the string resources or
 * from a literal in the row, and both the name search and outside callers get it through the same
 * accessor. The table is constant and holds no changing state, so the lookups can be called in any
 * order.
 */
#include "numeric/builtin_table.h"

#include <cstring>

#include "numeric/builtin_ids.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

constexpr BuiltinKind C = BuiltinKind::kConstant;
constexpr BuiltinKind O = BuiltinKind::kOperator;
constexpr BuiltinKind F = BuiltinKind::kFunction;

// Each row has either a nonzero string id and a null name, or string id 0 and a literal name;
// BuiltinNameText relies on this. An escape such as "\xB9" is a single byte, and a hex digit typed
// straight after it would be read as part of the escape. Row order matters to BuiltinIdsNamed,
// which reports matches from the top down.
constexpr BuiltinEntry kTable[] = {
    {21252, C, kBuiltinPi, 0, "\xB9"},
    {21254, C, kBuiltinE, 0, "e"},
    {21251, C, kBuiltinInfinity, 0, "\xB0"},
    {21253, C, kBuiltinI, 0, "i"},
    {21255, C, kBuiltinDegree, 0, "\xA1"},
    {21256, F, kBuiltinRound, 205, nullptr},
    {21257, F, kBuiltinFloor, 203, nullptr},
    {21258, F, kBuiltinCeiling, 204, nullptr},
    {21259, F, kBuiltinMod, 224, nullptr},
    {21261, F, kBuiltinRe, 199, nullptr},
    {21262, F, kBuiltinIm, 200, nullptr},
    {21263, F, kBuiltinConjugate, 201, nullptr},
    {21265, F, kBuiltinMin, 251, nullptr},
    {21266, F, kBuiltinMax, 252, nullptr},
    {21268, F, kBuiltinSolveNewton, 202, nullptr},
    {21269, F, kBuiltinLog, 198, nullptr},
    {21270, F, kBuiltinLn, 226, nullptr},
    {21271, F, kBuiltinExp, 225, nullptr},
    {21276, F, kBuiltinGamma, 0, "\xED"},
    {21273, O, kBuiltinDifferential, 0, "d"},
    {21274, C, kBuiltinCint, 0, "Cint"},
    {21277, F, kBuiltinSin, 227, nullptr},
    {21278, F, kBuiltinCos, 228, nullptr},
    {21279, F, kBuiltinTan, 229, nullptr},
    {21280, F, kBuiltinCsc, 230, nullptr},
    {21281, F, kBuiltinSec, 231, nullptr},
    {21282, F, kBuiltinCot, 232, nullptr},
    {21284, F, kBuiltinArcSin, 233, nullptr},
    {21285, F, kBuiltinArcCos, 234, nullptr},
    {21286, F, kBuiltinArcTan, 235, nullptr},
    {21287, F, kBuiltinArcCsc, 236, nullptr},
    {21288, F, kBuiltinArcSec, 237, nullptr},
    {21289, F, kBuiltinArcCot, 238, nullptr},
    {21290, F, kBuiltinSinh, 239, nullptr},
    {21291, F, kBuiltinCosh, 240, nullptr},
    {21292, F, kBuiltinTanh, 241, nullptr},
    {21293, F, kBuiltinCsch, 242, nullptr},
    {21294, F, kBuiltinSech, 243, nullptr},
    {21295, F, kBuiltinCoth, 244, nullptr},
    {21297, F, kBuiltinArcSinh, 245, nullptr},
    {21298, F, kBuiltinArcCosh, 246, nullptr},
    {21299, F, kBuiltinArcTanh, 247, nullptr},
    {21300, F, kBuiltinArcCsch, 248, nullptr},
    {21301, F, kBuiltinArcSech, 249, nullptr},
    {21302, F, kBuiltinArcCoth, 250, nullptr},
    {21303, F, kBuiltinFromPolar, 215, nullptr},
    {21304, F, kBuiltinToPolar, 216, nullptr},
    {21305, F, kBuiltinFromCylindrical, 217, nullptr},
    {21306, F, kBuiltinToCylindrical, 218, nullptr},
    {21307, F, kBuiltinFromSpherical, 219, nullptr},
    {21308, F, kBuiltinToSpherical, 220, nullptr},
    {21315, F, kBuiltinRowsOf, 221, nullptr},
    {21316, F, kBuiltinColumnsOf, 222, nullptr},
    {21317, F, kBuiltinElementsOf, 223, nullptr},
    {21318, C, kBuiltinLeft, 206, nullptr},
    {21319, C, kBuiltinRight, 207, nullptr},
    {21320, C, kBuiltinBottom, 208, nullptr},
    {21321, C, kBuiltinTop, 209, nullptr},
    {21322, C, kBuiltinWest, 211, nullptr},
    {21323, C, kBuiltinEast, 210, nullptr},
    {21324, C, kBuiltinSouth, 212, nullptr},
    {21325, C, kBuiltinNorth, 213, nullptr},
    {21326, C, kBuiltinRadius, 214, nullptr},
    {21309, F, kBuiltinBesselJ, 0, "J"},
    {21310, F, kBuiltinBesselY, 0, "Y"},
    {21311, F, kBuiltinBesselI, 0, "I"},
    {21312, F, kBuiltinBesselK, 0, "K"},
    {21313, F, kBuiltinAiryAi, 0, "Ai"},
    {21314, F, kBuiltinAiryBi, 0, "Bi"},
};
// Adding or removing a row stops the build until this number is changed too.
static_assert(std::size(kTable) == 69);

}  // namespace

// The span views static storage, so it and pointers to its rows stay valid for the whole run.
std::span<const BuiltinEntry> BuiltinTable() { return kTable; }

const BuiltinEntry* FindBuiltinEntry(int id) {
  for (const BuiltinEntry& entry : kTable)
    if (entry.id == id) return &entry;
  return nullptr;
}

// The string id alone decides the source: 203 is looked up in the resources, while 0 returns the
// literal, such as "Ai". The result can be null, so test it before comparing.
const char* BuiltinNameText(const BuiltinEntry& entry) {
  return entry.nameStringId != 0 ? FindStringResource(entry.nameStringId) : entry.name;
}

// The caller provides room for `count` ids. With count 2 and a single match on id 48, ids becomes
// {48, 0}.
void BuiltinIdsNamed(const char* text, int* ids, int count) {
  int found = 0;
  for (const BuiltinEntry& entry : BuiltinTable()) {
    // Tested before the write below, so a further match cannot run past the end of ids; a count of
    // 0 writes nothing.
    if (found == count) break;
    const char* name = BuiltinNameText(entry);
    // strcmp needs a real string, so a row without a name is skipped first.
    if (name != nullptr && std::strcmp(name, text) == 0) ids[found++] = entry.id;
  }
  // Overwrites whatever the caller's array held, so ids needs no clearing beforehand.
  for (int i = found; i < count; ++i) ids[i] = 0;
}

}  // namespace zv
