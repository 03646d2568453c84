// The box a kind code names (the code boxes are stored under in exprcode).
#pragma once

#include <cstdint>

#include "richtext/boxes.h"

namespace zv {

// The box of the code with its slots unfilled and its subkind set from the code; null for a code
// that names no box.
eBox* NewBoxFromKindCode(int32_t code);

}  // namespace zv
