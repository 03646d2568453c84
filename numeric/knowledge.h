// What the notebook knows of each declared name: its definition, its bounds and increment, and
// the numeric value bound to it while an evaluation iterates over it.
//
// Each container of a notebook (the root, case theories) has its table, built by the encoding of
// the derivation layer: the entries of the enclosing container's table first (with what it knew
// of them), then one per declaration of its own. Lookups use the current theory's table (else
// the current root's); names outside any notebook (tests, tools) live in a table of their own.
// A table is keyed by the declaration a name refers to, its rows in the order the declarations
// were entered, with subscripted names in sub-tables of their own.
#pragma once

#include <cstdint>

#include "core/commute_classes.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrNoDeclaration = 659;
constexpr int kErrPredefinedMisused = 661;
constexpr int kErrNoLongerEquation = 692;
constexpr int kErrNoValueForVariable = 727;

// The class a declaration gives its name: a commutativity class, or a function.
constexpr int kClassVariable = kClassScalar;
constexpr int kClassFunction = 5;

// Flag bits of an entry.
constexpr uint8_t kKnowLowerInclusive = 0x01;
constexpr uint8_t kKnowUpperInclusive = 0x02;
constexpr uint8_t kKnowValueBound = 0x04;
// The definition was found by a guess while guesses only lend (LentGuessesScope): the statement
// is not switched on, and a lookup outside such a scope guesses again.
constexpr uint8_t kKnowDefinitionLent = 0x08;

struct KnowledgeEntry {
  ObjHandle definition;  // the equation name = value or f(?x) = body, or a table 'N'; null: none
  ObjHandle lowerBound;  // a relation name > a or name >= a; null: none
  ObjHandle upperBound;  // a relation name < b or name <= b; null: none
  ObjHandle increment;   // an equation d·name = step; null: none
  ObjHandle independence;  // the independence declaration 'I' naming this variable; null: none
  ObjHandle order;       // an equation name^n = 0 giving the order of approximation; null: none
  uint8_t flags = 0;
  char bindType = 0;     // '1', '2' or '3' while kKnowValueBound is set
  uint8_t value[16] = {};
};

// What simplification may assume of a name ('v' or '_') in the current theory.
struct NameFacts {
  bool hasNumericValue = false;   // bound to a number for an evaluation
  bool stepIsZero = false;        // its increment is declared to be 0
  ObjHandle definition = kNoObj;  // the right side of its definition, or its table (not owned)
};
NameFacts FactsOfName(ObjHandle name);
// The order of approximation of a declared name: n from its working statement name^n = 0, whose
// powers at or above n vanish; -1 when none. The statement is recorded as a contingency of the
// proposition being computed, so that a conclusion simplified under it follows its edits.
int GetNameOrder(ObjHandle name);

// Adds the entry of a declaration 'V' with the class it declares to the table lookups use
// (again: keeps the entry and changes the class).
void DeclareKnowledge(ObjHandle declaration, int nameClass);
// Keeps the table a lookup on obj uses (that of obj's container, or the current theory's) for
// every lookup while it lives, unless a lookup's table was pinned already: an operation on one
// expression finds its table once, not at each name. Rebuilding the tables ends the pin.
class KnowledgeTablePin {
 public:
  explicit KnowledgeTablePin(ObjHandle obj);
  ~KnowledgeTablePin();
  KnowledgeTablePin(const KnowledgeTablePin&) = delete;
  KnowledgeTablePin& operator=(const KnowledgeTablePin&) = delete;

 private:
  bool owner_;
};

// While one lives (a graph being drawn), a name's value that no working statement gives is taken
// from the statement a guess finds, without switching that statement on: drawing shows the
// notebook and leaves what it saves as it is, whenever the drawing happens.
class LentGuessesScope {
 public:
  LentGuessesScope();
  ~LentGuessesScope();
  LentGuessesScope(const LentGuessesScope&) = delete;
  LentGuessesScope& operator=(const LentGuessesScope&) = delete;
};
// Whether a guessed working statement is only lent (see LentGuessesScope).
bool GuessesOnlyLend();

// Forgets every entry of every table.
void ClearKnowledge();
// Gives container a new table holding a copy of the enclosing container's (null: empty);
// DeclareKnowledge with the container as the current theory adds its own declarations.
void BeginTheoryKnowledge(ObjHandle container, ObjHandle enclosing);

// Changes whenever a table is cleared or replaced, so that an entry found once (see
// FindKnowledgeEntry) can be used again while the generation and the current theory and root
// are the same.
uint32_t KnowledgeGeneration();

// Walking the table, as the name lists do. The top-level table holds one row per declaration; a
// row's sub-table holds the subscripted uses of its name, one row per subscript code (0x10000 +
// an integer subscript's low 16 bits, 0x20000 + a declared name's top-level row).
using KnowledgeTableId = int32_t;
constexpr KnowledgeTableId kTopKnowledgeTable = -1;
constexpr KnowledgeTableId kNoKnowledgeTable = -2;
constexpr int32_t kIntegerSubscriptCode = 0x10000;
constexpr int32_t kNameSubscriptCode = 0x20000;

struct KnowledgeRow {
  ObjHandle declaration;      // the declaration of the row's base name
  int32_t code;               // the subscript code in a sub-table; 0 at the top level
  KnowledgeTableId subTable;  // kNoKnowledgeTable when the name has no subscripted uses
};
int KnowledgeRowCount(KnowledgeTableId table);
// Row `row` (0 <= row < KnowledgeRowCount) of a table.
KnowledgeRow KnowledgeRowAt(KnowledgeTableId table, int row);

// The declaration a name refers to through any number of '_' levels, or null. An undeclared name
// answers with the declaration it would be bound to. The queries here leave their names as they
// are.
ObjHandle BaseDeclaration(ObjHandle name);
// An undeclared name bound to the declaration visible from it; the name itself when none is.
ObjHandle BindUndeclaredName(ObjHandle name);
// A declared name 'v' (or an undeclared one that has a declaration to be bound to), or a
// subscripted name whose base is a variable and whose subscripts are integers or declared names.
bool IsVariable(ObjHandle obj);
// The class a name's declaration gives it; 4 for a name without one.
int DeclaredClass(ObjHandle name);

// The entry of a variable: 659 showing obj when it is not one, 661 when its declaration has no
// entry. Valid until the next call.
KnowledgeEntry* GVK(ObjHandle obj);
// The entry when there is one, else null; never raises.
KnowledgeEntry* FindKnowledgeEntry(ObjHandle obj);
// Whether every subscript of a subscripted name is one a knowledge entry can be kept under (a
// whole number or a declared plain name); true for a name without subscripts. A name like A_[k_1,2]
// names no entry: it stands for an element of A's value.
bool SubscriptsNameAnEntry(ObjHandle obj);

// Where a name's value comes from: its bound number (bindType not 0), else `source`, the right
// side of its defining equation or a table 'N', else nothing (source null). A definition that is
// no longer an equation raises 692 showing it.
struct NameValue {
  ObjHandle source;
  char bindType = 0;
  const uint8_t* value = nullptr;  // the bound value's bytes (an int32, a double or two)
};
NameValue GetNameValue(ObjHandle name);

// The right sides of the bound relations (null when none); bit 1 of `inclusive` is set for an
// inclusive lower bound, bit 0 for an inclusive upper bound. Each bound used is a contingency.
void GetNameBounds(ObjHandle name, ObjHandle& lower, ObjHandle& upper, int& inclusive);
// The default step of a variable without an increment is this fraction of its range.
constexpr double kDefaultStepFraction = 0.0001;

// Whether a DefaultStepScope is open.
bool DefaultStepAllowed();
// Lets a variable without an increment take the default step while it lives; the previous state
// comes back when it ends, so a nested integration leaves its caller's switch as it was.
class DefaultStepScope {
 public:
  DefaultStepScope();
  ~DefaultStepScope();
  DefaultStepScope(const DefaultStepScope&) = delete;
  DefaultStepScope& operator=(const DefaultStepScope&) = delete;

 private:
  bool saved_;
};

}  // namespace zv
