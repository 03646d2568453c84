// The user interface's language class, which decides how typed characters and fonts of other
// scripts are treated: 'r' (the keystroke table's own meanings), 'w' (Western languages whose
// characters type themselves), 'j' (Japanese), 'a' (other East Asian languages), 'x' (Greek,
// Cyrillic and Central European).
#pragma once

namespace zv {

constexpr int kStrLanguageCode = 548;

// The class of a language code; only its first two letters count, an unknown code is 'w'.
char LanguageClassOfCode(const char* code);
// The class of the program's own language code (string 548), worked out on first use and kept.
char GetLanguageClass();

}  // namespace zv
