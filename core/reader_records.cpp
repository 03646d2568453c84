// The notebook reader's handlers of proposition records: statements, page breaks, theories,
// outline, flag, steps and dependency records, rules, declarations, tables, skipped blocks, the
// end record and locked sections.
#include <cmath>
#include <cstring>
#include <memory>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "core/table_text.h"
#include "core/undo_journal.h"

namespace zv {
namespace {

constexpr int kMaxSources = 30000;
constexpr int32_t kMinSkippedBlock = 10;
constexpr int32_t kMaxSkippedBlock = 16000000;

ObjHandle EntryProp(const SelEntry& entry) {
  if (!entry.obj) Fail(kErrDataError);
  return GetSelProp(entry);
}

void DeeperPlace() {
  if (++CurrentPlace().depth > kMaxReaderDepth) Fail(kErrDataError);
}

void DecodeAssumptionRecord(const SelEntry& entry) {
  OwnedObj statement(NewAssumption(NewQuestion()));
  InsertReadProp(statement.get(), entry);
  SelectFirstSlot(statement.release());
}

void DecodePageBreakRecord(const SelEntry& entry) {
  OwnedObj pageBreak(NewObj('B', 0));
  InsertReadProp(pageBreak.get(), entry);
  Select_Nowin(pageBreak.release(), kRangeWhole);
}

void DecodeCaseTheoryRecord(const SelEntry& entry) {
  DeeperPlace();
  OwnedObj theory(NewCaseTheory());
  InsertReadProp(theory.get(), entry);
  Select_Nowin(theory.release(), kRangeWhole);
}

// The end of a theory or graph: its container becomes the place of the records after it. A
// theory closed while still empty is its own current proposition; the end that follows it
// closes the theory holding it.
void DecodeOutlineUpRecord(const SelEntry& entry) {
  ReaderPlace& place = CurrentPlace();
  if (place.depth > 0) --place.depth;
  ObjHandle prop = EntryProp(entry);
  bool emptyOpened = IsContainer(prop) && PropCount(prop) == 0 && ParentOf(prop) &&
                     prop != Reader().closedEmpty;
  ObjHandle container = emptyOpened ? prop : ParentOf(prop);
  if (emptyOpened) Reader().closedEmpty = prop;
  Select_Nowin(container && ParentOf(container) ? container : prop, kRangeWhole);
}

// The level limit: at most one deeper than the nearest earlier row of the container, level 0
// for the first proposition. When every earlier proposition is inline, the first one counts as
// a row of level 0.
int LimitLevel(ObjHandle container, int index, int level) {
  int first = FirstProp(container);
  if (index <= first) return 0;
  int earlier = index - 1;
  while (earlier > first && IsInlineProp(ChildAt(container, earlier))) --earlier;
  ObjHandle row = ChildAt(container, earlier);
  int limit = (IsInlineProp(row) ? 0 : OutlineLevel(row)) + 1;
  return level < limit ? level : limit;
}

void DecodeOutlineRecord(const SelEntry& entry) {
  int flags = ReadShortInRange(0, 3);
  int level = ReadShortInRange(0, 255);
  ObjHandle prop = EntryProp(entry);
  ObjHeader& header = Hdr(prop);
  header.flags = static_cast<uint8_t>((header.flags & ~(kObjCollapsed | kObjLocked)) |
                                      ((flags & 1) ? kObjCollapsed : 0) |
                                      ((flags & 2) ? kObjLocked : 0));
  ObjHandle container = ParentOf(prop);
  if (container && level != kOutlineInline) {
    const ReaderPlace& place = CurrentPlace();
    if (place.depth == 0) level += place.baseLevel;
    int limited = LimitLevel(container, IndexInParent(prop), level);
    if (limited < level) header.flags = static_cast<uint8_t>(header.flags & ~kObjCollapsed);
    level = limited;
  } else if (container && IndexInParent(prop) == FirstProp(container)) {
    level = 0;
  }
  header.outlineLevel = static_cast<uint8_t>(level);
  Select_Nowin(prop, kRangeWhole);
}

ObjHandle StatementOf(const SelEntry& entry) {
  ObjHandle prop = EntryProp(entry);
  if (TypeOf(prop) != 'A' && TypeOf(prop) != 'C') Fail(kErrDataError);
  return prop;
}

void DecodeFlagRecord(const SelEntry& entry) {
  ObjHandle statement = StatementOf(entry);
  Slot(statement, kStatementFlagsWord).uint32 |= kStatementDefinition;
  Select_Nowin(statement, kRangeWhole);
}

// An assumption becomes a conclusion with no sources yet.
void MakeConclusion(ObjHandle statement) { Hdr(statement).type = 'C'; }

void DecodeStepsRecord(const SelEntry& entry) {
  ObjHandle statement = StatementOf(entry);
  const ObjType was = TypeOf(statement);
  MakeConclusion(statement);
  // A history that cannot be read leaves the statement as it was (its steps attach only whole).
  try {
    Engine().ReadStepHistory(ReaderStream(), statement, Reader().fileVersion);
  } catch (const Failure&) {
    Hdr(statement).type = was;
    throw;
  }
  Select_Nowin(statement, kRangeWhole);
}

// A path: numbers up to -1, innermost level first, resolved from the place's container.
ObjHandle ReadPath() {
  int levels[kMaxReaderDepth + 1];
  int count = 0;
  for (int number = ReadShortInRange(-1, 32000); number != -1;
       number = ReadShortInRange(-1, 32000)) {
    if (count == kMaxReaderDepth + 1) Fail(kErrDataError);
    levels[count++] = number;
  }
  if (count == 0) Fail(kErrDataError);
  const ReaderPlace& place = CurrentPlace();
  ObjHandle container = place.container;
  int base = place.baseIndex;
  for (int i = count - 1; i >= 0; --i) {
    int index = base + levels[i];
    if (!container || index >= ChildCount(container)) Fail(kErrDataError);
    ObjHandle child = ChildAt(container, index);
    if (i == 0) return child;
    if (!child || !IsContainer(child)) Fail(kErrDataError);
    container = child;
    base = FirstProp(child);
  }
  return kNoObj;
}

void DecodeContingencyRecord(const SelEntry& entry) {
  int count = ReadShortInRange(0, kMaxSources);
  ObjHandle conclusion = ReadPath();
  if (!conclusion || (TypeOf(conclusion) != 'A' && TypeOf(conclusion) != 'C'))
    Fail(kErrDataError);
  MakeConclusion(conclusion);
  bool broken = false;
  for (int i = 0; i < count; ++i) {
    int failure = RunGuarded([&] {
      ObjHandle source = ReadPath();
      if (!broken) AddStatementSource(conclusion, source);
    });
    if (failure != 0 && !broken) {
      broken = true;
      AlertWithObj(kErrBadDependency, conclusion);
    }
  }
  SelectAgain(entry);
}

void DecodeRuleRecord(const SelEntry& entry) {
  int letter = ReadByteOrFail();
  int computation = letter == 's' ? kRuleSimplify
                    : letter == 'e' ? kRuleExpand
                    : letter == 't' ? kRuleTransform
                                    : 4;
  OwnedObj rule(NewUserRule(NewQuestion(), NewQuestion()));
  SetRuleComputation(rule.get(), computation);
  InsertReadProp(rule.get(), entry);
  SelectFirstSlot(rule.release());
}

void DecodeIndependenceRecord(const SelEntry& entry) {
  int kind = ReadByteOrFail() == 'a' ? kIndependentOfAll : kIndependentOfEachOther;
  OwnedObj decl(NewIndependence(NewQuestion(), kind));
  InsertReadProp(decl.get(), entry);
  SelectFirstSlot(decl.release());
}

int DeclarationKind(int letter) {
  switch (letter) {
    case 'c': return kKindConstant;
    case 'v': return kKindVariable;
    case 'm': return kKindMatrix;
    case 'd': return kKindDLinearOperator;
    default: return kKindFunction;
  }
}

// The behaviour token: a number of up to four digits, or a built-in name ("normal" and unknown
// names are user defined).
int ReadBehaviour() {
  char token[24];
  ReadTokens(token, 1, sizeof token);
  size_t length = std::strcspn(token, " \n\r");
  token[length] = '\0';
  if (token[0] >= '0' && token[0] <= '9') {
    if (length > 4) Fail(kErrDataError);
    int value = 0;
    for (size_t i = 0; i < length; ++i) {
      if (token[i] < '0' || token[i] > '9') Fail(kErrDataError);
      value = value * 10 + (token[i] - '0');
    }
    return value;
  }
  int meanings[kMaxPredefinedMeanings];
  Engine().PredefinedMeanings(token, meanings);
  return meanings[0] > 0 ? meanings[0] : 0;
}

void DecodeDeclarationRecord(const SelEntry& entry) {
  ReadByteOrFail();  // '?'
  int kind = DeclarationKind(ReadByteOrFail());
  int behaviour = ReadBehaviour();
  OwnedObj decl(NewDeclaration(NewQuestion(), kind));
  if (behaviour != 0) SetDeclBehaviour(decl.get(), behaviour);
  InsertReadProp(decl.get(), entry);
  SelectFirstSlot(decl.release());
}

// A table's record: its kind, dimension and flags, the domain start and step and the count,
// then the values. A count that is not a whole number of points within the table limit is a
// data error, found before any room is made for it.
void DecodeTableRecord(const SelEntry& entry) {
  int kind = ReadByteOrFail();
  if (kind != 'R' && kind != 'C') Fail(kErrDataError);
  if (ReadShortInRange(1, 1) != 1) Fail(kErrDataError);
  int flags = ReadShortInRange(0, 15);
  double start = ReadRealToken();
  double increment = ReadRealToken();
  double count = ReadRealToken();
  SkipLine();
  if (!(count >= 0 && count <= kMaxTablePoints) || count != std::floor(count)) Fail(kErrDataError);
  OwnedObj table(NewTable(1, kind == 'C', static_cast<int32_t>(count)));
  TableData& data = TableOf(table.get());
  data.start = start;
  data.increment = increment;
  data.flags |= static_cast<uint8_t>(((flags & 1) ? kTableExpanded : 0) | ((flags & 2) ? kTableWorking : 0));
  ReadTableData(table.get(), static_cast<int32_t>(count), ReaderStream());
  InsertReadProp(table.get(), entry);
  SelectFirstSlot(table.release());
}

void DecodeSkippedBlock(const SelEntry& entry) {
  int32_t length = ReadLongInRange(kMinSkippedBlock, kMaxSkippedBlock);
  for (int32_t i = 0; i < length; ++i) ReadByteOrFail();
  SelectAgain(entry);
}

void DecodeEndRecord(const SelEntry& entry) {
  Reader().reading = false;
  ReaderStream().getc();
  SelectAgain(entry);
}

// A lock-start record puts the unscrambling filter over the stream; only the one that opens a
// notebook body (before any proposition was read) locks the document, so a lock record pasted
// or typed into a notebook never locks it.
void DecodeLockRecord(const SelEntry& entry) {
  uint32_t key = static_cast<uint32_t>(ReadLongInRange(0, static_cast<int32_t>(kLockKeyMask)));
  ReadLongInRange(-1, 0x7FFFFFFF);
  ReaderState& r = Reader();
  if (key == 0) {
    if (!r.lockFilter) Fail(kErrDataError);
    EndLockedSection();
  } else {
    if (r.lockFilter) Fail(kErrDataError);
    r.beneathLock = &ReaderStream();
    r.lockFilter = NewLockInStream(*r.beneathLock, key);
    r.in = r.lockFilter.get();
    NotebookDoc* doc = gCurDoc;
    if (r.wholeBody && doc && PropCount(doc->root) == 0) {
      doc->lockKey = key;
      doc->locked = 1;
    }
  }
  SelectAgain(entry);
}

}  // namespace

void EndLockedSection() {
  ReaderState& r = Reader();
  if (!r.lockFilter) return;
  r.in = r.beneathLock;
  r.beneathLock = nullptr;
  r.lockFilter.reset();
}

void InsertReadProp(ObjHandle prop, const SelEntry& entry) {
  ObjHandle anchor = EntryProp(entry);
  ObjHandle container = ParentOf(anchor);
  int index, level = 0;
  bool intoEmpty = IsContainer(anchor) && PropCount(anchor) == 0 && anchor != Reader().closedEmpty;
  Reader().closedEmpty = kNoObj;
  if (!container || intoEmpty) {
    container = anchor;
    index = PropCount(anchor) == 0 ? FirstProp(anchor) : ChildCount(anchor);
  } else {
    int at = IndexInParent(anchor);
    index = BlockEnd(container, at);
    level = IsInlineProp(anchor) ? 0 : OutlineLevel(anchor);
  }
  Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
  InsertChild(container, index, prop);
  if (Reader().journalInserts) UndoSavePropIns(prop);
  if (gCurDoc) gCurDoc->modified = 1;
}

void SelectFirstSlot(ObjHandle obj) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    ObjHandle child = ChildAt(obj, i);
    if (child && TypeOf(child) == '?') {
      Select_Nowin(child, kRangeWhole);
      return;
    }
  }
  Select_Nowin(obj, kRangeWhole);
}

void SelectAgain(const SelEntry& entry) {
  if (entry.obj && IsLiveEntry(entry)) Select_Nowin(entry.obj, entry.range);
}

void RegisterPropositionDecoders() {
  RegisterDecodeHandler('A', DecodeAssumptionRecord);
  RegisterDecodeHandler('B', DecodePageBreakRecord);
  RegisterDecodeHandler('T', DecodeCaseTheoryRecord);
  RegisterDecodeHandler('t', DecodeOutlineUpRecord);
  RegisterDecodeHandler('p', DecodeOutlineRecord);
  RegisterDecodeHandler('d', DecodeFlagRecord);
  RegisterDecodeHandler('s', DecodeStepsRecord);
  RegisterDecodeHandler('c', DecodeContingencyRecord);
  RegisterDecodeHandler('H', DecodeRuleRecord);
  RegisterDecodeHandler('I', DecodeIndependenceRecord);
  RegisterDecodeHandler('V', DecodeDeclarationRecord);
  RegisterDecodeHandler('N', DecodeTableRecord);
  RegisterDecodeHandler('P', DecodeSkippedBlock);
  RegisterDecodeHandler('`', DecodeSkippedBlock);
  RegisterDecodeHandler('e', DecodeEndRecord);
  RegisterDecodeHandler('k', DecodeLockRecord);
}

}  // namespace zv
