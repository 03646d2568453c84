/*
 * Points a ResourceData at compiled-in bytes, with handle the same pointer as data, and empties it
 * when the lookup finds nothing.
 */
#include "base/resource_data.h"

#include <span>

#include "resources/drawing_resources.h"

namespace zv {

void ResourceData::loadById(unsigned id) {
  // Id 0x10005 finds the same block as 5.
  std::span<const uint8_t> block = FindRcData(id & 0xFFFF);
  data = block.empty() ? nullptr : block.data();
  size = block.size();
  handle = data;
}

void ResourceData::loadByName(const char*) { release(); }

void ResourceData::release() {
  data = nullptr;
  size = 0;
  handle = nullptr;
}

}  // namespace zv
