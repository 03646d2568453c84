// The compiled string table: every user-visible text of the program, by id.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

struct StringResource {
  uint32_t id;       // the program's texts below 65536, the dialogs' from 100000
  const char* text;  // NUL-ended, in the notebook's 8-bit character set
};

// Every entry, sorted by id.
std::span<const StringResource> AllStringResources();

// Copies entry `id` into buffer (at most size - 1 bytes and a NUL), as the system's string loader
// does; returns the number of bytes copied, 0 when the table has no text for the id.
int LoadStringResource(unsigned id, char* buffer, int size);

// The entry's text, or null when there is none.
const char* FindStringResource(unsigned id);

}  // namespace zv
