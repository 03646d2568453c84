/*
 * Routes a group code by its low byte: slots of the name classes go to NamePage, numbered from 1,
 * and the rest to BuiltInSubPalette.
 */
#include "view/palette/sub_palette.h"

#include <cstddef>

#include "view/palette/name_palette.h"

namespace zv {

const PaletteGrid* SubPalette(int groupCode) {
  if (CodeClass(groupCode) != kPaletteGroupClass) return nullptr;
  const size_t slot = static_cast<size_t>(groupCode & 0xFF);
  if (slot >= kFirstNamePageSlot && slot < kFirstNamePageSlot + kNameClassCount)
    return NamePage(static_cast<int>(slot) - kFirstNamePageSlot + 1);
  return BuiltInSubPalette(slot);
}

}  // namespace zv
