/*
 * Passes requests for ticks, delays, the beep and the local time to the current host, searches
 * text for a byte, and builds the date text and the settings key in the caller's fixed-size
 * buffers.
 */
#include "base/system_utils.h"

#include <cstdio>
#include <cstring>

#include "base/app_strings.h"
#include "base/host.h"

namespace zv {

uint32_t GetTicks() { return CurrentHost().Ticks(); }

void DelayWithMessages(uint32_t ticks) {
  Host& host = CurrentHost();
  // A delay of 0 returns without looking at the queue.
  uint32_t start = host.Ticks();
  while (host.Ticks() - start < ticks) host.PeekAnyMessage();
}

void PlayAlertBeep() { CurrentHost().Beep(); }

const char* StrChrMB(const char* text, char byte) {
  if (text == nullptr) return nullptr;
  for (; *text != '\0'; ++text)
    if (*text == byte) return text;
  return nullptr;
}

const char* StrRChrMB(const char* text, char byte) {
  const char* last = nullptr;
  // Each search starts one past the last hit, and a null text ends the loop at once with null.
  for (const char* found = StrChrMB(text, byte); found != nullptr; found = StrChrMB(found + 1, byte))
    last = found;
  return last;
}

void FormatCreationDate(char (&buffer)[kCreationDateSize]) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t = CurrentHost().LocalTime();
  // The remainders keep the table indexes in range (a weekday of -1 becomes 6) and the numbers
  // within their columns.
  std::snprintf(buffer, kCreationDateSize, "%s %s %02d %02d:%02d:%02d %04d",
                kDays[(t.tm_wday % 7 + 7) % 7], kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday % 100,
                t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100, (t.tm_year + 1900) % 10000);
}

void GetAppRegistryKey(char (&buffer)[kRegistryPathSize]) {
  static const char kKey[] = "SOFTWARE\\Pendrake Interactive\\Zorvanta Maker\\";
  std::snprintf(buffer, kRegistryPathSize, "%s", kKey);
  const char* version = LoadAppString(kStrVersion);
  size_t used = std::strlen(buffer);
  // A null version leaves the path ending in its backslash.
  std::snprintf(buffer + used, kRegistryPathSize - used, "%s", version ? version : "");
  // Cut the version at its first blank after the last backslash.
  const char* tail = StrRChrMB(buffer, '\\');
  // Searching from the last backslash spares the blanks in earlier parts of the path; a version
  // "2.1 beta" leaves "2.1".
  if (const char* blank = StrChrMB(tail, ' ')) buffer[blank - buffer] = '\0';
}

}  // namespace zv
