// The reading loop of the notebook reader and the dispatch of records by letter.
#include "core/notebook_reader.h"

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/input_streams.h"
#include "core/notebook_doc.h"
#include "core/outline_rows.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr char kFirstLetter = '@';
constexpr char kLastLetter = 'w';
constexpr int kLetterCount = kLastLetter - kFirstLetter + 1;  // 56
constexpr int kRecordMarkAlternative = 0xFF;

void DecodeBadRecord(const SelEntry&) { Fail(kErrDataError); }

DecodeHandler* DecodeTable() {
  static DecodeHandler table[kLetterCount];
  static bool filled = false;
  if (!filled) {
    filled = true;
    for (DecodeHandler& handler : table) handler = DecodeBadRecord;
    table['v' - kFirstLetter] = DecodeVersionRecord;
    table['w' - kFirstLetter] = DecodeWindowRecord;
    table['f' - kFirstLetter] = DecodeSettingsRecord;
    RegisterPropositionDecoders();
    RegisterGraphDecoders();
  }
  return table;
}

// The entry's proposition, stepping back over the inline ones that follow it on its row.
ObjHandle RowProp(const SelEntry& entry) {
  ObjHandle prop = GetSelProp(entry);
  ObjHandle container = ParentOf(prop);
  if (!container) return prop;
  int index = IndexInParent(prop);
  while (index > FirstProp(container) && IsInlineProp(ChildAt(container, index))) --index;
  return ChildAt(container, index);
}

void SetPlace(ReaderPlace& place, const SelEntry& entry) {
  ObjHandle prop = RowProp(entry);
  ObjHandle container = ParentOf(prop);
  place.depth = 0;
  if (!container || (IsContainer(prop) && PropCount(prop) == 0)) {
    place.container = prop;
    place.baseIndex = container ? FirstProp(prop) : ChildCount(prop);
    place.baseLevel = 0;
    return;
  }
  place.container = container;
  // Records go in after the row's outline block, where the paths of their dependencies start.
  place.baseIndex = BlockEnd(container, IndexInParent(prop));
  place.baseLevel = IsInlineProp(prop) ? 0 : OutlineLevel(prop);
}

}  // namespace

void CountBracket(int c) {
  int& depth = Reader().bracketDepth;
  if (c == '(' || c == '[' || c == '{') {
    if (++depth > kMaxBracketDepth) Fail(kErrDataError);
  } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
    --depth;
  }
}

void RegisterDecodeHandler(char letter, DecodeHandler handler) {
  if (letter < kFirstLetter || letter > kLastLetter) AssertionFailure("RegisterDecodeHandler");
  DecodeTable()[letter - kFirstLetter] = handler ? handler : DecodeBadRecord;
}

void DecodeRecord(const SelEntry& entry) {
  int letter = ReadByteOrFail();
  if (letter == '\n') {
    // The writer's continuation "~\n ": a line end, then at least one space.
    if (ReadByteOrFail() != ' ') Fail(kErrDataError);
    int c;
    do {
      c = ReadByteOrFail();
    } while (c == ' ');
    ReaderStream().ungetc(c);
    letter = ' ';
  }
  if (letter == ' ') {
    SelectAgain(entry);
    return;
  }
  if (letter < kFirstLetter || letter > kLastLetter) Fail(kErrDataError);
  DecodeTable()[letter - kFirstLetter](entry);
}

void DecodeRecordGroup() {
  ReaderState& r = Reader();
  r.bracketDepth = 0;
  Selection taken;
  TakeSelection(taken);
  int count = SelectionCount(taken);
  if (count == 0) {
    if (!gCurDoc) Fail(kErrDataError);
    ObjHandle root = gCurDoc->root;
    r.places[0] = {root, ChildCount(root), 0, 0};
    r.currentEntry = 0;
    SelEntry entry{ChildCount(root) > FirstProp(root) ? ChildAt(root, ChildCount(root) - 1) : root,
                   kRangeWhole};
    DecodeRecord(entry);
    return;
  }
  if (count == 1) {
    r.currentEntry = 0;
    DecodeRecord(taken.entries[0]);
    return;
  }
  int64_t start = ReaderStream().tell();
  for (int i = 0; i < count; ++i) {
    ReaderStream().seek(start);
    r.currentEntry = i;
    DecodeRecord(taken.entries[i]);
  }
}

void ReadNotebookStream() {
  ReaderState& r = Reader();
  Selection* selection = CurrentSelection();
  if (!selection) Fail(kErrDataError);
  for (int i = 0; i < kMaxSelEntries && selection->entries[i].obj; ++i)
    SetPlace(r.places[i], selection->entries[i]);
  r.reading = true;
  r.closedEmpty = kNoObj;
  r.bracketDepth = 0;
  while (r.reading) {
    int c = ReaderStream().getc();
    if (c == kEndOfStream) break;
    if (c == '~' || c == kRecordMarkAlternative) {
      DecodeRecordGroup();
    } else {
      CountBracket(c);
      if (!View().TypeNotebookKey(c)) Fail(kErrUnimplemented);
    }
    PollInterrupt();
  }
}

void LoadNotebookBody() {
  ReaderState& r = Reader();
  r.wholeBody = true;
  int failure = RunGuarded([&] {
    // What the reading changes is measured once, with the whole notebook, below: measuring as
    // each record is typed measured the notebook read so far again and again.
    DeferredRelayout deferred;
    ReadNotebookStream();
    // A body that stops before its end record was cut short.
    if (r.reading) Fail(kErrDataError);
  });
  r.wholeBody = false;
  r.reading = false;
  r.version100 = r.upTo110 = r.upTo150 = false;
  SelectBindingTable(false);
  EndLockedSection();
  FailIfError(failure);
  MeasureAllAgain(gCurDoc);
  ClearSelection();
}

}  // namespace zv
