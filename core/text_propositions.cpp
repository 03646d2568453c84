// Propositions and theories as records of the notebook text format, and the dependency records
// that tie each conclusion to its sources by their places in the notebook.
#include <charconv>
#include <string>

#include "base/alerts.h"
#include "base/interrupt_poll.h"
#include "core/comment_record.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/rule_record.h"
#include "core/number_text.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/table_text.h"
#include "core/text_output.h"

namespace zv {
namespace {

stream& Out() { return CurrentTextWriter().out; }

// The children of a proposition record, then its outline record.
void WriteRecordBody(ObjHandle prop) {
  WriteParenthesizedChildren(prop, FirstChildIndex(prop), ChildCount(prop));
  WriteOutlineRecord(prop);
}

void WriteStatementRecord(ObjHandle statement) {
  Out().puts("~A");
  WriteRecordBody(statement);
  if (Engine().StaysWorking(statement)) Out().puts("~d");
}

}  // namespace

void TextAssumption(ObjHandle statement) { WriteStatementRecord(statement); }

// A conclusion is stored as an assumption record; the step history that follows makes it a
// conclusion again when it is read.
void TextConclusion(ObjHandle conclusion) {
  WriteStatementRecord(conclusion);
  if (CurrentTextWriter().modes.withSteps) {
    Out().puts("~s");
    Engine().WriteStepHistory(Out(), conclusion);
  }
}

void TextCaseTheory(ObjHandle theory) {
  Out().puts("~T");
  WriteChildTexts(theory);
  Out().puts("~t");
  WriteOutlineRecord(theory);
}

void TextPageBreak(ObjHandle prop) {
  Out().puts("~B?");
  PollInterrupt();
  WriteOutlineRecord(prop);
}

namespace {

// A letter of `letters` by a choice's value; the first letter for a value outside them.
char LetterFor(const char* letters, int size, int32_t value) {
  return value >= 0 && value < size ? letters[value] : letters[0];
}

}  // namespace

void TextDeclaration(ObjHandle decl) {
  constexpr char kKindLetters[] = "-cvmdf";
  Out().printf("~V?%c%hd ", LetterFor(kKindLetters, 6, DeclKind(decl)),
               Short(DeclBuiltinId(decl)));
  PollInterrupt();
  WriteRecordBody(decl);
}

void TextIndependence(ObjHandle decl) {
  constexpr char kChoiceLetters[] = "-ea";
  Out().printf("~I%c", LetterFor(kChoiceLetters, 3, Independence(decl).choice.value));
  WriteRecordBody(decl);
}

// A rule serving no computation the format names is written with '?', which reads back as a
// rule of its own kind (value 4) rather than as one of the three.
void TextRule(ObjHandle rule) {
  constexpr char kComputationLetters[] = "?set";
  Out().printf("~H%c", LetterFor(kComputationLetters, 4, Rule(rule).computation.value));
  PollInterrupt();
  WriteRecordBody(rule);
}

void TextComment(ObjHandle comment) {
  WriteCommentRecord(Out(), comment);
  WriteOutlineRecord(comment);
}

// The kind, dimension and flags, the domain start and step, the count, the values (one line
// each), what was tabulated and the outline record.
void TextTable(ObjHandle table) {
  const TableData& data = TableOf(table);
  int flags = ((data.flags & kTableExpanded) ? 1 : 0) + ((data.flags & kTableWorking) ? 2 : 0);
  Out().printf("~N%c%d %d ", IsComplexTable(table) ? 'C' : 'R', data.dimension, flags);
  char number[kNumberBufferSize];
  FormatReal(data.start, number, true, 1);
  Out().puts(number);
  Out().putc(' ');
  FormatReal(TableOf(table).increment, number, true, 1);
  Out().puts(number);
  Out().printf(" %d ? ? ? ?\n", TableCount(table));
  PollInterrupt();
  WriteTableCells(table, Out());
  // The values end their own lines: what was tabulated starts a fresh one.
  StartTextLine();
  TextObj(ChildAt(table, 0), false);
  WriteOutlineRecord(table);
}

namespace {

// ---- Dependency records

bool IsReleased(ObjHandle obj) {
  return !IsLiveHandle(obj) || static_cast<unsigned char>(TypeOf(obj)) < kFirstObjType;
}

// The place of prop under root as the reader finds it again: one "%hd " per level, the
// proposition's index among its container's propositions, innermost first, then "-1 ". False,
// with nothing written, when prop is not placed under root.
bool WritePath(ObjHandle prop, ObjHandle root) {
  std::string levels;
  for (ObjHandle obj = prop; obj != root;) {
    if (!obj || IsReleased(obj)) return false;
    ObjHandle parent = ParentOf(obj);
    if (!parent || IsReleased(parent) || !IsContainer(parent)) return false;
    int slot = IndexInParent(obj), index = slot - FirstProp(parent);
    bool inSlot = slot < ChildCount(parent) && ChildAt(parent, slot) == obj;
    if (!inSlot || index < 0 || index > kMaxNaryChildren) return false;
    char number[16];
    *std::to_chars(number, number + sizeof number - 1, Short(index)).ptr = '\0';
    levels += number;
    levels += ' ';
    obj = parent;
  }
  Out().puts(levels.c_str());
  Out().puts("-1 ");
  return true;
}

// One record per conclusion: the number of its sources, its own path and each source's path.
// A source that is no longer placed in the notebook is reported once per conclusion and
// written as an empty path, so that the record keeps its count and the later sources keep
// their positions in the list.
void WriteContingencyRecord(ObjHandle conclusion, ObjHandle root) {
  int count = ContingencyCount(conclusion);
  Out().printf("~c%hd\n", Short(count));
  WritePath(conclusion, root);
  bool reported = false;
  for (int i = 0; i < count; ++i) {
    if (WritePath(ContingencyAt(conclusion, i), root)) continue;
    Out().puts("-1 ");
    if (!reported) AlertById(kStrSaveSpotError);
    reported = true;
  }
}

void WriteContingencyRecords(ObjHandle container, ObjHandle root) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (TypeOf(prop) == 'C') WriteContingencyRecord(prop, root);
    if (IsContainer(prop)) WriteContingencyRecords(prop, root);
  }
}

}  // namespace

void TextMainTheory(ObjHandle root) {
  WriteChildTexts(root);
  WriteContingencyRecords(root, root);
}

}  // namespace zv
