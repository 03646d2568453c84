// Built-in constants as evaluation meets them: the graph bounds (left, right, top, ...) read the
// ranges of the graph that encloses the current theory.
#pragma once

namespace zv {

// Pushes the value of built-in constant `id` (661 when it is no constant).
void PushBuiltinConstant(int id);

}  // namespace zv
