// printf-style formatting in the C locale (a '.' decimal point, no digit grouping) whatever
// locale the process runs in, so that numbers written to files read back everywhere.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace zv {

// vsnprintf under the C locale: formats into buffer (at most size - 1 bytes and a NUL) and
// returns the length the whole result needs, or a negative value for a bad format.
int VFormatC(char* buffer, size_t size, const char* format, va_list args);

}  // namespace zv
