/*
 * Maps a two-letter language code to a one-letter class by searching strings of packed letter
 * pairs, and keeps the class of the program's own code after the first lookup.
 */
#include "base/language_class.h"

#include <cstring>

#include "resources/string_resources.h"

namespace zv {
namespace {

// Letter pairs, two characters per code.
bool CodeIn(const char* code, const char* pairs) {
  // Steps over whole pairs, so "ne" is not found across the "cn" and "en" of "cnen".
  for (; pairs[0] != '\0' && pairs[1] != '\0'; pairs += 2)
    if (code[0] == pairs[0] && code[1] == pairs[1]) return true;
  return false;
}

}  // namespace

char LanguageClassOfCode(const char* code) {
  if (code == nullptr || std::strlen(code) < 2) return 'w';
  if (CodeIn(code, "cnengbidms")) return 'r';
  if (CodeIn(code, "ptesfritdedagagdnotlbzqb")) return 'w';
  if (CodeIn(code, "ja")) return 'j';
  if (CodeIn(code, "chkozhth")) return 'a';
  if (CodeIn(code, "elruhusl")) return 'x';
  return 'w';
}

char GetLanguageClass() {
  static const char languageClass = LanguageClassOfCode(FindStringResource(kStrLanguageCode));
  return languageClass;
}

}  // namespace zv
