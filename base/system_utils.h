// Small system services the whole program uses: ticks, delays, the beep, character search and the
// creation-date text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

constexpr int kStrVersion = 581;
constexpr int kStrProductName = 587;

uint32_t GetTicks();
// Returns after `ticks` milliseconds, looking at the message queue meanwhile.
void DelayWithMessages(uint32_t ticks);
void PlayAlertBeep();

// First and last position of byte in a NUL-ended text, or null. The 8-bit character set has no
// double-byte characters, so every byte is a character of its own.
const char* StrChrMB(const char* text, char byte);
const char* StrRChrMB(const char* text, char byte);

// The local date and time now as "Www Mmm dd hh:mm:ss yyyy" (24 characters, no line end).
constexpr size_t kCreationDateSize = 25;
void FormatCreationDate(char (&buffer)[kCreationDateSize]);

// The path of the program's own settings key, "SOFTWARE\...\<version>", the version being the
// version text up to its first blank.
constexpr size_t kRegistryPathSize = 260;
void GetAppRegistryKey(char (&buffer)[kRegistryPathSize]);

}  // namespace zv
