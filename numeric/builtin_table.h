// The table of built-ins a name can be declared to mean, in the order of the Behaviour menu.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

enum class BuiltinKind : uint8_t { kConstant = 1, kOperator = 4, kFunction = 5 };

struct BuiltinEntry {
  uint16_t menuId;        // the item of the Behaviour menu
  BuiltinKind kind;
  uint16_t id;            // the BuiltinId
  uint16_t nameStringId;  // 0 when the name is held in `name`
  const char* name;       // in the notebook's character set; null when it comes from the table
};

std::span<const BuiltinEntry> BuiltinTable();
// The row of a BuiltinId, or null (ids 40, 41 and 168 have values but no row).
const BuiltinEntry* FindBuiltinEntry(int id);
// The name of a row: its string-table text, or the name it holds.
const char* BuiltinNameText(const BuiltinEntry& entry);
// The ids of the first `count` rows whose name is `text` (exactly), the rest of ids[] 0.
void BuiltinIdsNamed(const char* text, int* ids, int count);

}  // namespace zv
