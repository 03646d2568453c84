#include "base/app_text.h"

#include "base/app_strings.h"

namespace zv {

std::string AppText(int id) {
  const char* text = LoadAppString(id);
  return text ? text : "";
}

std::string AppTextWith(int id, const std::string& insert) {
  std::string text = AppText(id);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, insert);
  return text;
}

}  // namespace zv
