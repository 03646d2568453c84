// String-table texts as std::string: a missing entry is an empty text, never a null pointer.
#pragma once

#include <string>

#include "base/alerts.h"  // kStrAppName, the application's name

namespace zv {

std::string AppText(int id);
// The text of id with its first "%s" replaced by `insert` (the text is never used as a format).
std::string AppTextWith(int id, const std::string& insert);

}  // namespace zv
