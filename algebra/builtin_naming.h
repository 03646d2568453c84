// The names of built-ins in a notebook: the declaration of a built-in that the current theory
// sees, and, when there is none, the name the user introduces for it. Every rule that writes a
// built-in (pi, e, i, d, ln, sin ...) gets its name this way, so results use the notebook's own
// names.
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

constexpr int kErrCannotAskForName = 661;
constexpr int kErrNameInUse = 689;
constexpr int kErrInvalidName = 690;

// A new name bound to the first declaration of built-in id found from the current theory (or the
// current document's root) outward; when none is, the user is asked for a name, which is then
// declared in the root theory. A Cancel raises 594 and declares nothing; while asking is not
// allowed (a replay, a recompute, no windows) the request raises 661 without asking.
ObjHandle TheoryNameForBuiltin(int id);
// Installs TheoryNameForBuiltin as the engine's naming of built-ins (outside a document the
// naming installed before stays in use). Called once when the engine starts.
void InstallTheoryBuiltinNaming();
// Puts back the naming that InstallTheoryBuiltinNaming replaced.
void RemoveTheoryBuiltinNaming();

// While one lives, naming a built-in never asks the user (replays and recomputes hold one).
class NoNamingQuestions {
 public:
  NoNamingQuestions();
  ~NoNamingQuestions();
  NoNamingQuestions(const NoNamingQuestions&) = delete;
  NoNamingQuestions& operator=(const NoNamingQuestions&) = delete;
};

// While one lives, a built-in whose suggested name is free is declared under it without a
// question: for names a computation uses only internally (the integral table's functions).
class QuietNaming {
 public:
  QuietNaming();
  ~QuietNaming();
  QuietNaming(const QuietNaming&) = delete;
  QuietNaming& operator=(const QuietNaming&) = delete;
};

// Held around one command: the user is asked about the name of a built-in at most once; after
// the first answer, the other built-ins the command needs take their suggested names when
// those are free (a taken suggestion still has to be asked about). Rounds nest; the outermost
// one ends the count.
class NamingQuestionRound {
 public:
  NamingQuestionRound();
  ~NamingQuestionRound();
  NamingQuestionRound(const NamingQuestionRound&) = delete;
  NamingQuestionRound& operator=(const NamingQuestionRound&) = delete;
};

// The typed form of a name: each symbol character as an apostrophe and its letter.
std::string EncodeTypedName(const std::string& symbols);
// The name a typed form stands for; false for an empty text, a character that is not a letter,
// digit or symbol, or an apostrophe followed by a letter without a symbol.
bool DecodeTypedName(std::string& text);

}  // namespace zv
