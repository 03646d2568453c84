/*
 * Switches only the calling thread to the C locale around vsnprintf, then gives it back the locale
 * it had.
 */
#include "core/c_locale_format.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace zv {

int VFormatC(char* buffer, size_t size, const char* format, va_list args) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  locale_t previous = uselocale(cLocale);
  int length = std::vsnprintf(buffer, size, format, args);
  uselocale(previous);
  return length;
}

}  // namespace zv
