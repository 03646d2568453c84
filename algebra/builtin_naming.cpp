#include "algebra/builtin_naming.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/builtin_names.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/symbol_letters.h"
#include "numeric/builtin_table.h"

namespace zv {
namespace {

constexpr size_t kTypedNameSize = 256;

// The naming of built-in names for the process.
struct BuiltinNamingState {
  // How many NoNamingQuestions and QuietNaming scopes are open.
  int noQuestions = 0;
  int quietNaming = 0;
  // The command being run: how many rounds are open, and whether one of them has asked already.
  int roundDepth = 0;
  bool roundAsked = false;
  // Whether this naming is installed, and the naming it replaced: the one used outside a
  // notebook.
  bool installed = false;
  BuiltinNaming outsideDocument{};
};
BuiltinNamingState gNaming;

// The first declaration of built-in id among a container's propositions, then its enclosing
// containers'.
ObjHandle FindBuiltinDeclaration(ObjHandle start, int id) {
  for (ObjHandle c = start; c; c = ParentOf(c)) {
    if (!IsContainer(c)) continue;
    for (int i = FirstProp(c); i < ChildCount(c); ++i) {
      ObjHandle prop = ChildAt(c, i);
      if (prop && TypeOf(prop) == 'V' && DeclBuiltinId(prop) == id) return prop;
    }
  }
  return kNoObj;
}

// The name the user accepts for built-in id: checked to be valid and new before anything is
// declared.
std::string AskNameText(int id, ObjHandle start) {
  const BuiltinEntry* entry = FindBuiltinEntry(id);
  std::string suggestion = entry ? BuiltinNameText(*entry) : "";
  if (!suggestion.empty() && FindDeclByName(start, suggestion.c_str())) suggestion.clear();
  // A replay or a recompute names nothing new, asked or not.
  if (gNaming.noQuestions > 0) Fail(kErrCannotAskForName);
  // A free suggestion is taken without a question for names used only inside a computation,
  // and for every name after the first question of a command.
  if (!suggestion.empty() && (gNaming.quietNaming > 0 || gNaming.roundAsked)) return suggestion;
  Host& host = CurrentHost();
  for (;;) {
    int answer = host.RunMustIntroducePredefinedNameDialog(id, suggestion.c_str());
    if (gNaming.roundDepth > 0 && answer > 0) gNaming.roundAsked = true;
    if (answer < 0) Fail(kErrCannotAskForName);
    if (answer == 0) Fail(kErrUserInterrupt);
    std::string text = suggestion;
    if (answer == 2) {
      char typed[kTypedNameSize];
      std::snprintf(typed, sizeof typed, "%s", EncodeTypedName(suggestion).c_str());
      if (!host.RunChooseNameDialog(id, typed, sizeof typed)) Fail(kErrUserInterrupt);
      text = typed;
    }
    if (!DecodeTypedName(text)) {
      ShowAlert(kErrInvalidName);
    } else if (FindDeclByName(start, text.c_str())) {
      ShowAlert(kErrNameInUse);
    } else {
      return text;
    }
  }
}

ObjHandle NamingNameFor(int id) {
  if (!CurrentTheory() && !CurrentRoot()) return gNaming.outsideDocument.nameFor(id);
  return TheoryNameForBuiltin(id);
}

int NamingIdOf(ObjHandle obj) { return gNaming.outsideDocument.idOf(obj); }

}  // namespace

ObjHandle TheoryNameForBuiltin(int id) {
  ObjHandle start = CurrentTheory() ? CurrentTheory() : CurrentRoot();
  if (ObjHandle found = FindBuiltinDeclaration(start, id)) return NewBoundVar(found);
  std::string text = AskNameText(id, start);
  ObjHandle root = CurrentRoot() ? CurrentRoot() : start;
  return NewBoundVar(NewDeclarationOfKind(text.c_str(), id, root));
}

void InstallTheoryBuiltinNaming() {
  if (gNaming.installed) return;
  gNaming.outsideDocument = InstallBuiltinNaming({NamingNameFor, NamingIdOf});
  gNaming.installed = true;
}

void RemoveTheoryBuiltinNaming() {
  if (!gNaming.installed) return;
  InstallBuiltinNaming(gNaming.outsideDocument);
  gNaming.installed = false;
}

NoNamingQuestions::NoNamingQuestions() { ++gNaming.noQuestions; }
NoNamingQuestions::~NoNamingQuestions() { --gNaming.noQuestions; }

QuietNaming::QuietNaming() { ++gNaming.quietNaming; }
QuietNaming::~QuietNaming() { --gNaming.quietNaming; }

NamingQuestionRound::NamingQuestionRound() { ++gNaming.roundDepth; }
NamingQuestionRound::~NamingQuestionRound() {
  if (--gNaming.roundDepth == 0) gNaming.roundAsked = false;
}

std::string EncodeTypedName(const std::string& symbols) {
  std::string typed;
  for (char c : symbols) {
    int letter = SymbolToLetter(static_cast<unsigned char>(c));
    if (letter != 0) typed += '\'';
    typed += letter != 0 ? static_cast<char>(letter) : c;
  }
  return typed;
}

bool DecodeTypedName(std::string& text) {
  if (text.empty()) return false;
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\'' && i + 1 < text.size()) {
      int letter = static_cast<unsigned char>(text[++i]);
      const int symbol = LetterToSymbol(letter);
      if (symbol == 0) return false;
      decoded += static_cast<char>(symbol);
    } else if (std::isalnum(c) || c >= 0x80) {
      decoded += static_cast<char>(c);
    } else {
      return false;
    }
  }
  text = decoded;
  return true;
}

}  // namespace zv
