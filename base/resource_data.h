// The program's raw data resources, read by numeric id or by name. The data is compiled into the
// program, so loading takes nothing that must be given back; release forgets the block, and
// callers still release in every path so that a loader holding real resources can take its place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

struct ResourceData {
  const uint8_t* data = nullptr;  // null when the resource is missing
  size_t size = 0;                // 0 when the resource is missing
  const void* handle = nullptr;

  // The resource with the id's low 16 bits.
  void loadById(unsigned id);
  // The resource with a name. No named resource is compiled in yet (the keystroke and menu
  // tables come with the shell), so each is missing.
  void loadByName(const char* name);
  void release();
};

}  // namespace zv
