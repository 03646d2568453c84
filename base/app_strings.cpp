#include "base/app_strings.h"

#include <cstdint>
#include <cstring>

#include "base/alerts.h"
#include "base/memory.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

// The cache block: index records {text offset, id} from byte 0, texts from byte 800. The first
// record with id 0 ends the index and holds the next free text offset.
struct IndexRecord {
  uint16_t offset;
  uint16_t id;
};
constexpr int kIndexRecords = kStringIndexEnd / static_cast<int>(sizeof(IndexRecord));
constexpr int kCacheThreshold = kStringCacheSize - kStringLoadLimit;

char* gCache = nullptr;
int gTableReads = 0;

IndexRecord* Index() { return reinterpret_cast<IndexRecord*>(gCache); }

int ReadTable(int id, char* buffer, int size) {
  ++gTableReads;
  return LoadStringResource(static_cast<unsigned>(id), buffer, size);
}

}  // namespace

void InitStringCache() {
  if (gCache != nullptr) return;
  gCache = static_cast<char*>(AllocClear(kStringCacheSize));
  if (gCache != nullptr) Index()[0] = {kStringIndexEnd, 0};
}

void FreeStringCache() {
  FreePtr(gCache);
  gCache = nullptr;
}

int StringTableReads() { return gTableReads; }

const char* LoadAppString(int id) {
  if (gCache == nullptr || id <= 0 || id > 0xFFFF) {
    ++gTableReads;
    return LoadAlertText(id);
  }
  IndexRecord* index = Index();
  int slot = 0;
  for (; slot < kIndexRecords && index[slot].id != 0; ++slot) {
    if (index[slot].id == id) return index[slot].offset ? gCache + index[slot].offset : nullptr;
  }
  // Past the threshold, or with the index full (the last record must stay the ending one), the
  // text is loaded once into the alert buffer and not cached.
  if (slot >= kIndexRecords - 1 || index[slot].offset > kCacheThreshold) {
    ++gTableReads;
    return LoadAlertText(id);
  }
  int free = index[slot].offset;
  int n = ReadTable(id, gCache + free, kStringLoadLimit);
  index[slot].id = static_cast<uint16_t>(id);
  if (n > 0) {
    index[slot + 1].offset = static_cast<uint16_t>(free + n + 1);
    return gCache + free;
  }
  index[slot + 1].offset = static_cast<uint16_t>(free);
  index[slot].offset = 0;
  return nullptr;
}

}  // namespace zv
