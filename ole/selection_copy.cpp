#include "ole/selection_copy.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/lock_streams.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/owned_obj.h"
#include "core/sel_parts.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/table_text.h"
#include "core/text_output.h"
#include "derive/conclusions.h"
#include "derive/contingency_lists.h"
#include "ole/clip_data.h"
#include "ole/container_pictures.h"
#include "ole/plain_text.h"
#include "platform/sys/clipboard.h"
#include "ports/colours.h"
#include "ports/display.h"
#include "ports/pictures/expr_pictures.h"
#include "ports/pictures/picture_object.h"
#include "ports/port.h"
#include "ports/print_ports.h"
#include "richtext/comments.h"
#include "richtext/enode.h"
#include "richtext/expr_op.h"
#include "richtext/exprcode.h"
#include "richtext/text_export.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/layout_pass.h"

namespace zv {
namespace {

// Structural records (propositions, containers, plots) have upper-case type letters.
bool IsStructural(ObjHandle obj) {
  return std::isupper(static_cast<unsigned char>(TypeOf(obj))) != 0;
}

bool SelectionEmpty(const Selection* selection) {
  return selection == nullptr || selection->entries[0].obj == kNoObj;
}

// The written text of obj (TextObj under the options given).
std::string WriteText(ObjHandle obj, bool withSteps) {
  const TextModes modes{
      .roundNumbers = !withSteps && gCurSettings != nullptr && gCurSettings->roundedCopies != 0,
      .withSteps = withSteps,
      // Bit 0 of the setting is for files, bit 1 for copies.
      .withGraphCache =
          withSteps && gCurSettings != nullptr && (gCurSettings->graphCache & 2) != 0};
  oOMemoryStream buffer(kTextBufferSize);
  WriteObjText(buffer, obj, modes);
  return buffer.text();
}

// The selected part of an entry, owned by the caller (a copy of it when the part is the object
// in place); an empty slot when there is none.
OwnedObj EntryPart(const SelEntry& entry) {
  ObjHandle part = IsLiveEntry(entry) ? ExtractSelPart(entry, false) : kNoObj;
  if (part == kNoObj) return OwnedObj(NewQuestion());
  if (ParentOf(part) != kNoObj) part = DupObj(part);
  return OwnedObj(part);
}

// Copied propositions by the handle number of their originals.
using CopyPairs = std::unordered_map<uint32_t, ObjHandle>;

// Pairs every proposition of original (and of containers inside it) with its copy.
void RecordCopyPairs(ObjHandle original, ObjHandle copy, CopyPairs& pairs) {
  pairs[original.value] = copy;
  if (!IsContainer(original)) return;
  const int first = FirstProp(original);
  for (int i = first; i < ChildCount(original) && i < ChildCount(copy); ++i)
    RecordCopyPairs(ChildAt(original, i), ChildAt(copy, i), pairs);
}

// Points every conclusion under container at the copies of its sources; a conclusion with a
// source left out of the copy becomes an assumption.
void RelinkCopiedDependencies(ObjHandle container, const CopyPairs& pairs) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (IsContainer(prop)) RelinkCopiedDependencies(prop, pairs);
    if (TypeOf(prop) != 'C') continue;
    std::vector<ObjHandle> sources;
    for (int k = 0, n = ContingencyCount(prop); k < n; ++k) {
      const auto found = pairs.find(ContingencyAt(prop, k).value);
      if (found == pairs.end()) {
        sources.clear();
        ConclusionToAssumption(prop);
        break;
      }
      sources.push_back(found->second);
    }
    if (TypeOf(prop) != 'C') continue;
    SetContingencyList(prop, NewContingencyList(0));
    for (ObjHandle source : sources) AddStatementSource(prop, source);
  }
}

void AppendRow(ObjHandle root, ObjHandle prop) { InsertChild(root, ChildCount(root), prop); }

// Appends a copy of the outline block of the structural entry's row to root, its levels made
// relative to the row's.
void AppendBlockCopy(ObjHandle root, ObjHandle row, CopyPairs& pairs) {
  ObjHandle container = ParentOf(row);
  const int start = IndexInParent(row);
  const int end = container != kNoObj ? BlockEnd(container, start) : start + 1;
  const int base = OutlineLevel(row) == kOutlineInline ? 0 : OutlineLevel(row);
  for (int i = start; i < end; ++i) {
    ObjHandle original = container != kNoObj ? ChildAt(container, i) : row;
    OwnedObj copy(DupObj(original));
    if (!IsInlineProp(copy.get()))
      Hdr(copy.get()).outlineLevel = static_cast<uint8_t>(OutlineLevel(original) - base);
    RecordCopyPairs(original, copy.get(), pairs);
    AppendRow(root, copy.release());
  }
}

}  // namespace

int CountCopiedObjects(ObjHandle obj) {
  if (!IsContainer(obj)) return 1;
  int count = 1;
  for (int i = FirstProp(obj); i < ChildCount(obj); ++i)
    count += CountCopiedObjects(ChildAt(obj, i));
  return count;
}

std::string ExprToNotebookText(ObjHandle obj) { return WriteText(obj, false); }

std::string SelectedPropositionsText() {
  const Selection* selection = CurrentSelection();
  if (SelectionEmpty(selection)) return {};
  OwnedObj root(NewMainTheory(nullptr));
  CopyPairs pairs;
  for (int i = 0; selection->entries[i].obj; ++i) {
    const SelEntry& entry = selection->entries[i];
    if (!IsLiveEntry(entry)) continue;
    if (IsStructural(entry.obj)) {
      AppendBlockCopy(root.get(), entry.obj, pairs);
    } else {
      OwnedObj part = EntryPart(entry);
      AppendRow(root.get(), NewAssumption(part.release()));
    }
  }
  RelinkCopiedDependencies(root.get(), pairs);
  return WriteText(root.get(), true);
}

namespace {

// Whether a proposition (not only parts of expressions) is selected.
bool PropositionsSelected(const Selection& selection) {
  for (int i = 0; selection.entries[i].obj; ++i)
    if (IsLiveEntry(selection.entries[i]) && IsStructural(selection.entries[i].obj)) return true;
  return false;
}

// Whether copies show numbers rounded as the notebook shows them.
bool RoundedCopies() { return gCurSettings != nullptr && gCurSettings->roundedCopies != 0; }

// A row as a person reads it, in Unicode: a statement's expression as typed text, else its
// linear text.
std::string RowPlainText(ObjHandle row) {
  if (IsStatement(row) && ChildCount(row) > 0 && ChildAt(row, 0) != kNoObj)
    return PlainExprText(ChildAt(row, 0), RoundedCopies());
  return Cp1252ToUtf8(RowLinearText(row));
}

// Appends the row's plain text, and its rows' in a container, one a line.
void AppendRowLines(ObjHandle row, std::string& lines) {
  if (IsContainer(row)) {
    for (int i = FirstProp(row); i < ChildCount(row); ++i) AppendRowLines(ChildAt(row, i), lines);
    return;
  }
  const std::string text = RowPlainText(row);
  if (text.empty()) return;
  if (!lines.empty()) lines += '\n';
  lines += text;
}

// What other programs get as text: the selected propositions with their outline blocks, one row
// a line; each selected part of an expression as its own line.
std::string SelectedPlainText(const Selection& selection) {
  std::string lines;
  for (int i = 0; selection.entries[i].obj; ++i) {
    const SelEntry& entry = selection.entries[i];
    if (!IsLiveEntry(entry)) continue;
    if (!IsStructural(entry.obj)) {
      OwnedObj part = EntryPart(entry);
      if (!lines.empty()) lines += '\n';
      lines += PlainExprText(part.get(), RoundedCopies());
      continue;
    }
    ObjHandle container = ParentOf(entry.obj);
    const int start = container != kNoObj ? IndexInParent(entry.obj) : 0;
    const int end = container != kNoObj ? BlockEnd(container, start) : 1;
    for (int k = start; k < end; ++k)
      AppendRowLines(container != kNoObj ? ChildAt(container, k) : entry.obj, lines);
  }
  return lines;
}

}  // namespace

std::string RowLinearText(ObjHandle row) {
  if (IsStatement(row) && ChildCount(row) > 0 && ChildAt(row, 0) != kNoObj)
    return ExprToNotebookText(ChildAt(row, 0));
  std::string text;
  if (TypeOf(row) == 'Q')
    text = ExportPlainText(CommentParagraphOf(row), kWhiteColour, true);
  else if (TypeOf(row) == 'N')
    text = TableDataText(row);
  // Line ends as other programs expect them (CR LF and CR become LF), and none after the last line.
  std::string lines;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') continue;
    lines += text[k] == '\r' ? '\n' : text[k];
  }
  while (!lines.empty() && lines.back() == '\n') lines.pop_back();
  return lines;
}

std::string SelectionAsText() {
  const Selection* selection = CurrentSelection();
  if (SelectionEmpty(selection)) return {};
  RefuseIfLocked(nullptr);
  int entries = 0;
  while (selection->entries[entries].obj) ++entries;
  if (PropositionsSelected(*selection)) return SelectedPropositionsText();
  if (entries == 1) {
    OwnedObj part = EntryPart(selection->entries[0]);
    return ExprToNotebookText(part.get());
  }
  OwnedObj matrix(NewMatrixObj(1, entries));
  for (int i = 0; i < entries; ++i) {
    OwnedObj part = EntryPart(selection->entries[i]);
    SetChild(matrix.get(), i, part.release());
  }
  return ExprToNotebookText(matrix.get());
}

bool CopySelectionAsText() {
  const std::string text = SelectionAsText();
  if (text.empty() || !BeginClipboardData()) return false;
  OfferClipboardData(kNotebookTextMime, text);
  // Other programs get what a person reads; the program's own type keeps the whole records.
  OfferClipboardUnicodeText(SelectedPlainText(*CurrentSelection()));
  return EndClipboardData();
}

namespace {

// The one selection entry, for the copies that take a single part; null with nothing selected.
// Raises 826 in a locked notebook and 795 for several entries.
const SelEntry* SingleSelectedEntry() {
  const Selection* selection = CurrentSelection();
  if (SelectionEmpty(selection)) return nullptr;
  RefuseIfLocked(nullptr);
  if (selection->entries[1].obj != kNoObj) Fail(kErrMultipleSelectionCopy);
  return &selection->entries[0];
}

// The selected part of the one selection entry; empty with nothing selected.
OwnedObj SingleSelectedPart() {
  const SelEntry* entry = SingleSelectedEntry();
  return entry ? EntryPart(*entry) : OwnedObj();
}

}  // namespace

bool CopySelectionAsPicture() {
  const SelEntry* entry = SingleSelectedEntry();
  if (entry == nullptr) return false;
  std::unique_ptr<PictureObject> picture;
  if (IsLiveEntry(*entry) && IsStructural(entry->obj)) {
    picture = PropositionPicture(entry->obj);
  } else {
    OwnedObj part = EntryPart(*entry);
    picture = PictureOfPart(part.get());
  }
  if (picture == nullptr || !BeginClipboardData()) return false;
  OfferClipboardPicture(*picture);
  return EndClipboardData();
}

std::string SelectionAsExprcode() {
  OwnedObj part = SingleSelectedPart();
  if (!part.get()) return {};
  NodeOwner typeset(ExprToEObject(part.get(), true));
  if (typeset == nullptr) return {};
  ExprCodeOptions options;
  options.linePrefix = "\n";
  options.noBackground = true;
  return ExprCodeText(*typeset, options);
}

bool CopySelectionAsExprcode() {
  const std::string code = SelectionAsExprcode();
  if (code.empty() || !BeginClipboardData()) return false;
  OfferClipboardText(code);
  return EndClipboardData();
}

}  // namespace zv
