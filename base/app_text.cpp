/*
 * Fetches string-table texts as std::string and fills their "%s" fields from left to right.
 */
#include "base/app_text.h"

#include "base/app_strings.h"

namespace zv {

std::string AppText(int id) {
  const char* text = LoadAppString(id);
  return text ? text : "";
}

// The braces select the list overload; without them this function would call itself.
std::string AppTextWith(int id, const std::string& insert) { return AppTextWith(id, {insert}); }

std::string AppTextWith(int id, std::initializer_list<std::string> inserts) {
  std::string text = AppText(id);
  size_t at = 0;
  for (const std::string& insert : inserts) {
    at = text.find("%s", at);
    // Inserts beyond the last field are dropped.
    if (at == std::string::npos) break;
    text.replace(at, 2, insert);
    at += insert.size();  // an inserted text is never searched for fields
  }
  return text;
}

}  // namespace zv
