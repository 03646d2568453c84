/*
 * Finds texts by binary search over the table, which must therefore stay sorted by id, and builds
 * the copying loader on that lookup.
 */
#include "resources/string_resources.h"

#include <algorithm>
#include <cstring>

namespace zv {

const char* FindStringResource(unsigned id) {
  auto all = AllStringResources();
  auto it = std::lower_bound(all.begin(), all.end(), id,
                             [](const StringResource& r, unsigned key) { return r.id < key; });
  return (it != all.end() && it->id == id) ? it->text : nullptr;
}

int LoadStringResource(unsigned id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const char* text = FindStringResource(id);
  if (text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  // With size 5, "Hello" is cut to "Hell" plus the NUL.
  size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace zv
