// String-table texts as std::string: a missing entry is an empty text, never a null pointer.
#pragma once

#include <string>

namespace zv {

// The application's name.
constexpr int kStrAppName = 583;

std::string AppText(int id);
// The text of id with its first "%s" replaced by `insert` (the text is never used as a format).
std::string AppTextWith(int id, const std::string& insert);

}  // namespace zv
