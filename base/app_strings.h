// The program's strings by id, through a cache that keeps every text it hands out valid until
// shutdown, so callers may keep the pointer.
#pragma once

namespace zv {

constexpr int kStringCacheSize = 4096;
constexpr int kStringIndexEnd = 800;   // index records live in bytes 0..799
constexpr int kStringLoadLimit = 1024; // the longest text a cached load takes, NUL included

void InitStringCache();
void FreeStringCache();

// The text of string id, or null when the table has none. Cached on first use; once the cache's
// text area is nearly full, the text is loaded into the shared alert buffer instead (valid only
// until the next alert or one-off load).
const char* LoadAppString(int id);

// How many times the string table itself was read since start-up (for tests of the cache).
int StringTableReads();

}  // namespace zv
