/*
 * Turns statements and tables into what the knowledge entries hold about a name. A form check
 * first finds which object a statement names for a given kind; recording then stores the whole
 * equation or relation in the entry's field for that kind, after switching off an earlier holder
 * where one must give way. The switching functions tie a proposition's flag to that record, with
 * its container set as the current theory while recording runs and the old theory put back
 * afterwards. The lookups walk from the current theory outwards through the enclosing containers,
 * and the guess among them records candidates as it goes.
 */
#include "derive/working_statements.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "algebra/equiv.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/builtin_names.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/name_text.h"
#include "core/engine_services.h"
#include "core/notebook_settings.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "core/change_report.h"
#include "derive/cascades.h"
#include "derive/conclusions.h"
#include "derive/encode_marks.h"
#include "numeric/calc.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

bool IsRelationKind(char kind) { return kind == '<' || kind == '[' || kind == '>' || kind == ']'; }

bool IsZero(ObjHandle obj) {
  return (TypeOf(obj) == 'i' && IntPayload(obj) == 0) ||
         (TypeOf(obj) == 'r' && RealPayload(obj) == 0.0);
}

ObjHandle WithoutParens(ObjHandle obj) {
  while (obj && TypeOf(obj) == '(' && ChildCount(obj) > 0) obj = ChildAt(obj, 0);
  return obj;
}

// The statement prop's equation when it is written as a definition of the function name,
// name(...) = ..., whatever its arguments; null otherwise.
ObjHandle FunctionDefinitionOf(ObjHandle prop, ObjHandle name) {
  const ObjHandle expr = IsStatement(prop) ? ExpressionOf(prop) : kNoObj;
  if (!expr || TypeOf(expr) != '=' || ChildCount(expr) != 2) return kNoObj;
  const ObjHandle lhs = ChildAt(expr, 0);
  return TypeOf(lhs) == ';' && ExprEqual(ChildAt(lhs, 0), name) ? expr : kNoObj;
}

// Calls visit on e and on each of its parts.
void ForEachPart(ObjHandle e, const std::function<void(ObjHandle)>& visit) {
  std::vector<ObjHandle> pending{e};
  while (!pending.empty()) {
    const ObjHandle part = pending.back();
    pending.pop_back();
    if (!part) continue;
    visit(part);
    for (int i = FirstChildIndex(part); i < ChildCount(part); ++i) pending.push_back(ChildAt(part, i));
  }
}

// The arguments of a function definition: a wildcard, or one row of different wildcards.
int CheckFunctionArguments(ObjHandle argument) {
  argument = WithoutParens(argument);
  if (!argument) return kErrArgumentNotWildcard;
  std::vector<ObjHandle> wildcards;
  if (TypeOf(argument) == 'm') {
    int rows, columns;
    GetDimensions(argument, rows, columns);
    if (rows > 1) return kErrArgumentsNotARow;
    for (int i = 0; i < ChildCount(argument); ++i) wildcards.push_back(ChildAt(argument, i));
  } else {
    wildcards.push_back(argument);
  }
  for (size_t i = 0; i < wildcards.size(); ++i) {
    if (!wildcards[i] || TypeOf(wildcards[i]) != '`') return kErrArgumentNotWildcard;
    // Each wildcard is compared with those before it: (?a, ?b, ?a) passes two and gives 669 at the
    // third.
    for (size_t j = 0; j < i; ++j)
      if (ExprEqualNumeric(wildcards[i], wildcards[j])) return kErrRepeatedArgument;
  }
  return 0;
}

// The object statement s names as kind k defines, or the result code why it names none.
int NamedObject(ObjHandle lhs, ObjHandle rhs, char k, ObjHandle& named) {
  switch (k) {
    case 'd': {
      // d*x names x. d*x*y starts like an increment but has three factors, so it gives 666, while
      // x*y gives 665 and leaves the verdict to the other kinds.
      bool product = TypeOf(lhs) == '*' && ChildCount(lhs) >= 1 &&
                     GetBuiltinId(ChildAt(lhs, 0)) == kBuiltinDifferential;
      if (product && ChildCount(lhs) == 2 && IsVariable(ChildAt(lhs, 1))) {
        named = ChildAt(lhs, 1);
        return 0;
      }
      return product ? kErrBadIncrement : kErrCannotDefine;
    }
    case 'f': {
      if (TypeOf(lhs) != ';') return kErrCannotDefine;
      if (int problem = CheckFunctionArguments(ChildAt(lhs, 1))) return problem;
      named = ChildAt(lhs, 0);
      if (!IsVariable(named) || DeclaredClass(named) != kClassFunction) return kErrNotFunctionClass;
      return 0;
    }
    case 'o': {
      if (TypeOf(lhs) != '^') return kErrCannotDefine;
      ObjHandle exponent = ChildAt(lhs, 1);
      named = ChildAt(lhs, 0);
      if (TypeOf(exponent) != 'i' || !IsVariable(named)) return kErrBadOrderSide;
      return IsZero(rhs) ? 0 : kErrOrderNotZero;
    }
    default: {
      if (!IsVariable(lhs)) return TypeOf(lhs) == '\'' ? kErrNoDeclaration : kErrDefinitionNotName;
      if (DeclaredClass(lhs) > kClassOperator) return kErrDefinesFunctionName;
      if (TypeOf(lhs) == TypeOf(rhs) && ExprEqual(lhs, rhs)) return kErrDefinesItself;
      named = lhs;
      return 0;
    }
  }
}

// The returned reference points into the entry, so it must not be kept across a call that may
// change the knowledge. '=' and 'f' share the definition field, and each inclusive bound shares
// the field of its strict one, so recording one replaces the other.
ObjHandle& FieldOf(KnowledgeEntry& entry, char kind) {
  switch (kind) {
    case '<':
    case '[': return entry.upperBound;
    case '>':
    case ']': return entry.lowerBound;
    case 'd': return entry.increment;
    case 'o': return entry.order;
    default: return entry.definition;
  }
}

// Whether statement s has the form kind k needs: 0 and the object it names, or the result code.
int DefinitionForm(ObjHandle s, char k, ObjHandle& named) {
  ObjHandle expr = ExpressionOf(s);
  char wanted = IsRelationKind(k) ? k : '=';
  if (!expr || TypeOf(expr) != wanted || ChildCount(expr) != 2) return kErrCannotDefine;
  return NamedObject(ChildAt(expr, 0), ChildAt(expr, 1), k, named);
}

// The first proposition that fits, looked for in the current theory (or the container of name)
// and then in each enclosing container; null when none does.
ObjHandle FirstVisibleProp(ObjHandle name, const std::function<bool(ObjHandle)>& fits) {
  ObjHandle theory = CurrentTheory() ? CurrentTheory() : OwningContainer(name);
  // A container is a proposition of the one around it, so the next container out is the one
  // that owns it (the notebook's root has none).
  for (ObjHandle container = theory; container;
       container = ParentOf(container) ? OwningContainer(container) : kNoObj) {
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      const ObjHandle prop = ChildAt(container, i);
      if (prop && fits(prop)) return prop;
    }
  }
  return kNoObj;
}

}  // namespace

int RecordDefinition(ObjHandle s, ObjHandle name, char k) {
  ObjHandle named;
  if (int problem = DefinitionForm(s, k, named)) return problem;
  if (name && !ExprEqual(name, named)) return kErrCannotDefine;
  ObjHandle expr = ExpressionOf(s);
  KnowledgeEntry* entry = nullptr;
  // A failing lookup is caught so that the flag can be cleared before the failure goes on; 660
  // leaves the flag as it was.
  int failure = RunGuarded([&] { entry = GVK(named); });
  if (failure != 0) {
    if (failure != kErrIntermediateName) SetDefinitionFlag(s, false);
    Fail(failure);
  }
  if (k == 'o') {
    int32_t order = IntPayload(ChildAt(ChildAt(expr, 0), 1));
    // Raised before the entry is changed, so x^1 = 0 or x^251 = 0 leaves an earlier order in
    // place. x^3 = 0 gives 3 and passes.
    if (order < kMinOrder || order > kMaxOrder) FailWithObj(kErrOrderOutOfRange, s);
  }
  ObjHandle& field = FieldOf(*entry, k);
  ObjHandle holder = field ? OwningProp(field) : kNoObj;
  // Within one container a field has one holder: with x = 3 recorded, recording x = 5 beside it
  // switches x = 3 off. A holder in another container keeps its flag although the field is
  // overwritten, and recording s again leaves its own flag alone.
  if (holder && holder != s && ParentOf(holder) == ParentOf(s)) {
    // Called without record, so this does not come back into RecordDefinition. The entry is looked
    // up again afterwards, because switching off passes the change on to dependents.
    SetDeclarationOn(holder, false, false);
    entry = GVK(named);
  }
  if (k == '<' || k == '[') {
    // Both kinds of upper bound share a field, so the inclusive bit has to be set or cleared with
    // each new bound; a strict x < 5 after an inclusive bound would otherwise keep the bit.
    entry->flags = static_cast<uint8_t>(k == '[' ? entry->flags | kKnowUpperInclusive
                                                 : entry->flags & ~kKnowUpperInclusive);
  } else if (k == '>' || k == ']') {
    entry->flags = static_cast<uint8_t>(k == ']' ? entry->flags | kKnowLowerInclusive
                                                 : entry->flags & ~kKnowLowerInclusive);
  }
  // The whole relation is stored, not just its right side; OwningProp leads from it back to the
  // statement.
  FieldOf(*entry, k) = expr;
  return 0;
}

bool HasDefinitionForm(ObjHandle statement) {
  for (char k : {'=', '<', '>', '[', ']', 'd', 'f', 'o'}) {
    ObjHandle named;
    if (DefinitionForm(statement, k, named) == 0) return true;
  }
  return false;
}

bool StaysWorking(ObjHandle statement) {
  if (!IsStatement(statement) || !HasStatementFlag(statement, kStatementDefinition)) return false;
  bool form = true;
  // A name the form check cannot look up leaves the flag standing.
  RunGuarded([&] { form = HasDefinitionForm(statement); });
  return form;
}

void EndWorkingStatementEdit(ObjHandle statement) {
  if (IsStatement(statement) && HasStatementFlag(statement, kStatementDefinition) &&
      !StaysWorking(statement))
    SetDefinitionFlag(statement, false);
}

// 665 is neutral here: 665 with 666 gives 666, 672 with 673 keeps 672, and a single 0 outweighs
// any complaint.
int CombineDefinitionResults(int a, int b) {
  if (a == 0 || b == 0) return 0;
  return a != kErrCannotDefine ? a : b;
}

void SetDefinitionFlag(ObjHandle prop, bool on) {
  bool was;
  if (TypeOf(prop) == 'N') {
    TableData& data = TableOf(prop);
    was = (data.flags & kTableWorking) != 0;
    data.flags = static_cast<uint8_t>(on ? data.flags | kTableWorking : data.flags & ~kTableWorking);
  } else if (IsStatement(prop)) {
    was = HasStatementFlag(prop, kStatementDefinition);
    SetStatementFlag(prop, kStatementDefinition, on);
  } else {
    return;
  }
  Changes().Relayout(prop);
  // Dependents are told only when a set flag goes off; the relayout above happens even if the flag
  // did not change.
  if (was && !on) PropagateChange(ParentOf(prop), prop, false);
}

void SetDeclarationOn(ObjHandle p, bool on, bool record) {
  // With record, 665 is the neutral start for combining results; without it, 0 means there is
  // nothing to complain of below.
  int result = record ? kErrCannotDefine : 0;
  if (IsStatement(p)) {
    SetDefinitionFlag(p, on);
    if (record) {
      ObjHandle saved = CurrentTheory();
      SetCurrentTheory(ParentOf(p));
      // Guarded so that the caller's theory is put back before a failure goes on.
      int failure = RunGuarded([&] {
        // All kinds are tried, because one success is enough. '=' stands last since it complains
        // of any left side that is not a name: y^2 = 1 gives 672 for 'o' and then 673 for '=', and
        // the first, more telling one is kept.
        for (char k : {'f', '<', '>', '[', ']', 'd', 'o', '='})
          result = CombineDefinitionResults(result, RecordDefinition(p, kNoObj, k));
      });
      SetCurrentTheory(saved);
      // A statement whose recording raised (an order out of range) does not stay switched on.
      if (failure != 0 && on) SetDefinitionFlag(p, false);
      FailIfError(failure);
    }
  } else if (TypeOf(p) == 'N') {
    SetDefinitionFlag(p, on);
    if (record) {
      ObjHandle saved = CurrentTheory();
      SetCurrentTheory(ParentOf(p));
      bool defined = false;
      int failure = RunGuarded([&] { defined = TableDefines(p, kNoObj, false); });
      SetCurrentTheory(saved);
      FailIfError(failure);
      if (defined) result = 0;
    }
  }
  if (result != 0 && on) {
    AlertWithObj(result, p);
    SetDefinitionFlag(p, false);
    return;
  }
  MarkEncodeDirty();
}

bool TableDefines(ObjHandle t, ObjHandle name, bool full) {
  ObjHandle header = ChildAt(t, 0);
  if (!header || TypeOf(header) == '?') return false;
  bool applied = TypeOf(header) == ';';
  ObjHandle named = applied ? ChildAt(header, 0) : header;
  bool variable = named && IsVariable(named);
  bool function = variable && DeclaredClass(named) == kClassFunction;
  // The two flags must differ: a function stands bare (true, false), another variable is applied
  // (false, true). f(x) for a function and a bare y for any other variable are refused.
  if (!variable || function == applied) {
    if (full) FailWithObj(kErrCannotTabulate, named ? named : header);
    return false;
  }
  if (name && !ExprEqual(name, named)) return false;
  KnowledgeEntry* entry = GVK(named);
  ObjHandle holder = entry->definition ? OwningProp(entry->definition) : kNoObj;
  // Unlike RecordDefinition, this switches off a holder in any container, not just the table's
  // own.
  if (holder && holder != t) {
    SetDeclarationOn(holder, false, false);
    entry = GVK(named);
  }
  entry->definition = t;
  return true;
}

void RecordIndependence(ObjHandle declaration, bool full) {
  auto set = [&](ObjHandle variable) {
    KnowledgeEntry* entry = GVK(variable);
    // The first declaration keeps the variable; recording the same one again changes nothing.
    if (entry->independence && entry->independence != declaration) {
      if (full) FailWithObj(kErrTwoIndependences, declaration);
      return;
    }
    entry->independence = declaration;
  };
  ObjHandle list = WithoutParens(ChildAt(declaration, 0));
  if (list && IsVariable(list)) return set(list);
  if (!list || TypeOf(list) != 'm') {
    if (full) FailWithObj(kErrBadIndependence, declaration);
    return;
  }
  for (int i = 0; i < ChildCount(list); ++i) {
    ObjHandle element = ChildAt(list, i);
    // A bad element ends the loop, but those before it stay recorded: from (x, 3, y) only x is
    // taken.
    if (!element || !IsVariable(element)) {
      if (full) FailWithObj(kErrBadIndependence, declaration);
      return;
    }
    set(element);
  }
}

bool GuessWorkingStatement(ObjHandle name, const char* kinds) {
  if (gCurDoc == nullptr || gCurSettings == nullptr || !gCurSettings->guessWorkingStatements)
    return false;
  const ObjHandle found = FirstVisibleProp(name, [name, kinds](ObjHandle prop) {
    if (TypeOf(prop) == 'N' && std::strchr(kinds, 'n') && TableDefines(prop, name, false))
      return true;
    if (!IsStatement(prop) || !ExpressionOf(prop)) return false;
    // The statement is recorded before IsCalculable is asked about the name. 'n' has to be
    // skipped, since RecordDefinition would treat a kind it does not know like '='.
    for (const char* k = kinds; *k; ++k)
      if (*k != 'n' && RecordDefinition(prop, name, *k) == 0 && IsCalculable(name, *k)) return true;
    return false;
  });
  if (!found) return false;
  // Recorded above for the lookup; a drawing does not switch it on.
  if (GuessesOnlyLend()) return true;
  ObjHandle saved = CurrentTheory();
  SetCurrentTheory(kNoObj);
  SetDeclarationOn(found, true, false);
  SetCurrentTheory(saved);
  return true;
}

ObjHandle FunctionDefinitionWithoutWildcards(ObjHandle name) {
  return FirstVisibleProp(name, [name](ObjHandle prop) {
    const ObjHandle expr = FunctionDefinitionOf(prop, name);
    if (!expr) return false;
    // f(x) = x^2 gives 668 here and is found; f(?a) = ?a^2 gives 0 and is passed over.
    const int problem = CheckFunctionArguments(ChildAt(ChildAt(expr, 0), 1));
    return problem == kErrArgumentNotWildcard || problem == kErrRepeatedArgument ||
           problem == kErrArgumentsNotARow;
  });
}

ObjHandle FunctionDefinitionWithPlainArguments(ObjHandle name) {
  return FirstVisibleProp(name, [name](ObjHandle prop) {
    const ObjHandle expr = FunctionDefinitionOf(prop, name);
    if (!expr) return false;
    const ObjHandle arguments = ChildAt(ChildAt(expr, 0), 1);
    if (CheckFunctionArguments(arguments) != 0) return false;
    std::string letters;
    ForEachPart(arguments, [&letters](ObjHandle part) {
      if (TypeOf(part) == '`') letters += static_cast<char>(WildcardPayload(part)[0]);
    });
    bool plain = false;
    // For v(?t) = 9.8*t the letters are "t", and the name t on the right matches; a ?t there is a
    // wildcard and is not looked at. Only one-letter names count, so tt does not match.
    ForEachPart(ChildAt(expr, 1), [&letters, &plain](ObjHandle part) {
      if (TypeOf(part) != 'v' && TypeOf(part) != '\'') return;
      const char* text = NameText(part);
      if (text != nullptr && text[0] != '\0' && text[1] == '\0' &&
          letters.find(text[0]) != std::string::npos)
        plain = true;
    });
    return plain;
  });
}

void DeclarationsOnOffCommand(bool on) {
  if (gCurDoc == nullptr) return;
  // The encoding is brought up to date first, so that recording works on current knowledge; the
  // second call takes in what the switching marked dirty.
  Engine().ReEncodeIfDirty();
  if (Selection* selection = CurrentSelection())
    for (int i = 0, n = SelectionCount(*selection); i < n; ++i)
      SetDeclarationOn(GetSelProp(selection->entries[i]), on, true);
  MarkNotebookChanged();
  Engine().ReEncodeIfDirty();
}

}  // namespace zv
