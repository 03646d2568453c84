// String-table texts as std::string: a missing entry is an empty text, never a null pointer.
#pragma once

#include <initializer_list>
#include <string>

#include "base/alerts.h"  // kStrAppName, the application's name

namespace zv {

std::string AppText(int id);
// The text of id with its first "%s" replaced by `insert` (the text is never used as a format).
std::string AppTextWith(int id, const std::string& insert);
// The text of id with its "%s" fields replaced by the inserts in turn.
std::string AppTextWith(int id, std::initializer_list<std::string> inserts);

}  // namespace zv
