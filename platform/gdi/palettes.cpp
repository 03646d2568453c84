// Palettes on a true-colour display: kept and selected like any object, realised without
// changing a colour.
#include <algorithm>
#include <utility>

#include "platform/gdi/gdi_objects.h"

namespace win {

HPALETTE CreatePalette(const PALETTEENTRY* entries, int count) {
  if (entries == nullptr || count <= 0 || count > 256) return nullptr;
  auto* palette = new Palette;
  palette->entries.assign(entries, entries + count);
  return palette;
}

// Null selects the default palette back (a context starts with none of the program's).
HPALETTE SelectPalette(HDC dc, HPALETTE handle, BOOL) {
  Palette* palette = As<Palette>(handle);
  if (dc == nullptr || (handle != nullptr && palette == nullptr)) return nullptr;
  return std::exchange(dc->palette, palette);
}

unsigned RealizePalette(HDC dc) {
  // The system palette of a true-colour display has no entries a palette could change.
  (void)dc;
  return 0;
}

unsigned GetSystemPaletteEntries(HDC, unsigned, unsigned, PALETTEENTRY*) { return 0; }

int GetPaletteEntries(HPALETTE handle, unsigned start, unsigned count, PALETTEENTRY* entries) {
  const Palette* palette = As<Palette>(handle);
  if (palette == nullptr || entries == nullptr || start >= palette->entries.size()) return 0;
  const size_t n = std::min<size_t>(count, palette->entries.size() - start);
  std::copy_n(palette->entries.begin() + static_cast<std::ptrdiff_t>(start), n, entries);
  return static_cast<int>(n);
}

}  // namespace win
