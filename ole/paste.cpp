#include "ole/paste.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "base/language_class.h"
#include "core/bare_records.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "core/matrix_cells.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/text_output.h"
#include "core/notebook_settings.h"
#include "core/notebook_writer.h"
#include "core/owned_obj.h"
#include "core/paste_text.h"
#include "core/read_progress.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "ole/clip_data.h"
#include "ole/picture_comments.h"
#include "platform/sys/clipboard.h"
#include "richtext/comment_session.h"
#include "richtext/exprcode.h"
#include "view/edit/router_state.h"
#include "view/edit/table_clipboard.h"

namespace zv {
namespace {

constexpr int kKeyBackspace = 8;
// "Sorry, this cannot be pasted: it is nested more than 4,000 levels deep ..."
constexpr int kErrPasteTooDeepToSave = 905;
// "Sorry, this cannot be pasted: its text is longer than one megabyte ..."
constexpr int kErrPasteTooLong = 913;
// "Sorry, this cannot be pasted: it holds a sum, product or matrix of more than 32,000 ..."
constexpr int kErrPasteTooManyTerms = 914;
// "Pasting: %s% of the text read.  Press Esc to stop the paste."
constexpr int kStrPastingProgress = 1560;
// "Sorry, this cannot be pasted: its brackets are nested more than 400 levels deep ..."
constexpr int kErrPasteBracketsTooDeep = 915;
// "Sorry, this cannot be pasted: it is more than 4,000 lines run together into one expression ..."
constexpr int kErrPasteTooManyLines = 916;
// "Sorry, this cannot be pasted: its notebook text has a data error."
constexpr int kErrPasteDataError = 917;
// The longest text a paste reads. A sum holds at most 32,000 terms, so no formula a notebook can
// keep is near it; longer text would only keep the program busy before it failed.
constexpr size_t kMaxPastedBytes = size_t{1} << 20;

// The first selected object, after which a pasted comment or table goes (none: at the end).
ObjHandle FirstSelected() {
  const Selection* selection = CurrentSelection();
  return selection != nullptr ? selection->entries[0].obj : kNoObj;
}

bool IsStructural(ObjHandle obj) {
  return std::isupper(static_cast<unsigned char>(TypeOf(obj))) != 0;
}

// Cells separated by runs of blanks, as other programs write number tables, become tab-separated.
std::string BlanksToTabs(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != ' ') {
      out += text[k];
      continue;
    }
    while (k + 1 < text.size() && text[k + 1] == ' ') ++k;
    const bool inside = !out.empty() && out.back() != '\n' && out.back() != '\r' &&
                        k + 1 < text.size() && text[k + 1] != '\r' && text[k + 1] != '\n';
    if (inside) out += '\t';
  }
  return out;
}

// The matrix a paste goes into: the selected matrix and the cells its range covers.
struct MatrixTarget {
  ObjHandle matrix = kNoObj;
  CellRange cells;
  SelRange range;
  bool whole = false;
  OwnedObj keptCell;  // the cell as it was, put back once the result is taken out
  int cellIndex = 0;
};

// Selects the first selected cell of the matrix alone, keeping a copy of it.
void TargetFirstCell(MatrixTarget& target, const SelEntry& entry) {
  target.matrix = entry.obj;
  target.range = entry.range;
  int rows = 0, columns = 0;
  GetDimensions(entry.obj, rows, columns);
  target.cells = RangeToCells(entry.obj, entry.range);
  target.whole = IsWholeMatrix(target.cells, rows, columns);
  int index = target.cells.firstRow * columns + target.cells.firstCol;
  if (index < 0 || index >= rows * columns) index = 0;
  target.cellIndex = index;
  ObjHandle cell = ChildAt(entry.obj, index);
  target.keptCell.reset(DupObj(cell));
  ClearSelection();
  Select_Nowin(cell, kRangeWhole);
}

// Takes what was read into the cell out, puts the cell back, and sets the result into the matrix.
void PlaceMatrixResult(MatrixTarget& target) {
  OwnedObj result(UnwrapTrivial(
      SwapInParent(ChildAt(target.matrix, target.cellIndex), target.keptCell.release())));
  ClearSelection();
  if (target.whole) {
    ObjHandle value = result.release();
    ReplaceInParent(target.matrix, value);
    Select_Nowin(value, kRangeWhole);
    InvalSizeUp(value);
    return;
  }
  InsertMatrixAt(target.matrix, target.cells, result.release());
  Select_Nowin(target.matrix, target.range);
  InvalSizeUp(target.matrix);
}

// Reads text through the notebook reader into the selection, in the linear typing mode.
void ReadPastedText(const std::string& text) {
  const std::unique_ptr<oIMemoryStream> memory = NewMemoryInStream(text.data(), text.size());
  ProgressInStream in(*memory, static_cast<int64_t>(text.size()), kStrPastingProgress);
  ReadingFrom reading(in);
  struct Restore {
    uint8_t saved = gCurSettings != nullptr ? gCurSettings->fortranish : 0;
    ~Restore() {
      Reader().journalInserts = false;
      if (gCurSettings != nullptr) gCurSettings->fortranish = saved;
    }
  } restore;
  if (gCurSettings != nullptr) gCurSettings->fortranish = 1;
  Reader().journalInserts = true;
  // Every edit the typed keys make is journalled too, so that a failure puts all of them back.
  ScopedFlag journal(Router().journalOpen, true);
  ReadNotebookStream();
}

// A text holding an exprcode block (a comment's text copied, or a page of another program),
// unless it is notebook text, becomes a new comment after the selection, as one undo step.
// False when the text holds no block; 617 for a block that cannot be read.
bool PasteAsNewComment(const std::string& text) {
  if (text.empty() || text[0] == '~') return false;
  NodeOwner found(FindExprCode(text.data(), text.size()));
  if (found == nullptr) return false;
  InsertNewComment(found.release(), FirstSelected());
  return true;
}

// Journals the rows of the selection whole (typing may change more of a row than the selected
// part: its steps, its dependencies), then the selected parts and the target matrix, so that
// Undo, or a failure, restores them exactly. A selection of many parts asks for more slots than
// a step holds: those past its room are left out, and Undo warns that it cannot take back all
// of the paste, as for any step too large for the journal. The copies always finish: an Escape
// meanwhile stops the paste at its first key, where they put everything back, rather than leave
// the paste going on with no way back.
void JournalWhatThePasteChanges(const Selection& selection, const MatrixTarget& target) {
  QuietPolls quiet;
  ObjHandle savedRow = kNoObj;
  for (int i = 0; selection.entries[i].obj; ++i) {
    const ObjHandle row = OwningProp(selection.entries[i].obj);
    if (row == kNoObj || row == savedRow || ParentOf(row) == kNoObj) continue;
    UndoSaveIfRoom(ParentOf(row), IndexInParent(row));
    savedRow = row;
  }
  for (int i = 0; selection.entries[i].obj; ++i) {
    ObjHandle obj = selection.entries[i].obj;
    if (ParentOf(obj) != kNoObj) UndoSaveIfRoom(ParentOf(obj), IndexInParent(obj));
  }
  if (target.matrix != kNoObj)
    UndoSaveIfRoom(ParentOf(target.matrix), IndexInParent(target.matrix));
}

// The refusal a paste that failed with `failure` reports, in a paste's own words: nested too
// deep to save (by its lines when there are more of them than the levels a save writes, since
// line ends run the lines together), or a data error of its notebook text.
int PasteRefusal(int failure, const std::string& text) {
  if (failure == kErrRunawayRecursion)
    return LineCount(text) > kMaxTextDepth ? kErrPasteTooManyLines : kErrPasteTooDeepToSave;
  return failure == kErrDataError ? kErrPasteDataError : failure;
}

}  // namespace

void PasteTextAsNumbersOrExpr(std::string text) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr || gCurDoc == nullptr) return;
  MatrixTarget target;
  const SelEntry first = selection->entries[0];
  if (first.obj != kNoObj && TypeOf(first.obj) == 'm') {
    TargetFirstCell(target, first);
    TableTextToMatrixText(text);
  }
  UndoReset();
  JournalWhatThePasteChanges(*selection, target);
  ObjHandle firstObj = selection->entries[0].obj;
  if (firstObj != kNoObj && !IsStructural(firstObj)) {
    View().TypeNotebookKey('(');
    if (TypeOf(firstObj) != '?') View().TypeNotebookKey(kKeyBackspace);
  }
  ReadPastedText(text);
  if (target.matrix != kNoObj) PlaceMatrixResult(target);
}

bool PasteText(std::string text, bool ownNotebookText) {
  RefuseIfLocked(nullptr);
  if (text.size() > kMaxPastedBytes) Fail(kErrPasteTooLong);
  if (!ownNotebookText) {
    if (PasteAsNewComment(text)) return true;
    const Selection* selection = CurrentSelection();
    const bool intoMatrix = selection != nullptr && selection->entries[0].obj != kNoObj &&
                            TypeOf(selection->entries[0].obj) == 'm';
    const char kind = intoMatrix ? 't' : LooksLikeExpression(text, GetLanguageClass());
    if (kind == 'n' || (kind != 't' && IsNumberTable(text))) {
      // A table of numbers becomes a matrix.
      text = BlanksToTabs(text);
      TableTextToMatrixText(text);
    }
  }
  if (text.empty()) return false;
  // Text under that length may still hold more terms than one expression can: it is refused
  // before any of it is typed.
  if (MostChildrenOfOneOperator(text) > kMaxNaryChildren) Fail(kErrPasteTooManyTerms);
  // Nor may its brackets nest deeper than the reader takes them.
  if (!ownNotebookText && DeepestBrackets(text) > kMaxBracketDepth) Fail(kErrPasteBracketsTooDeep);
  // Notebook text may carry settings records (fonts, sizes), which the reader applies as it
  // goes: a paste that fails puts them back too.
  std::optional<NotebookSettings> settingsBefore;
  if (gCurSettings != nullptr) settingsBefore = *gCurSettings;
  const int failure = RunGuarded([&] {
    PasteTextAsNumbersOrExpr(text);
    // Encoding binds the names read and drops the brackets that were only typed to group.
    ReEncodeAll(gCurDoc->root);
    // What the notebook holds it must be able to save: a paste nested deeper than a save writes
    // fails here (604) and is taken back whole.
    TryWritingNotebookBody(*gCurDoc);
  });
  if (failure != 0) {
    // Nothing of a failed paste stays: what it changed is put back, and bound again.
    ClearFailing();
    if (UndoOwner() == gCurDoc && UndoEntryCount() > 0) RunGuarded([] { UndoRollBack(); });
    ClearFailing();
    ClearSelection();
    if (settingsBefore && gCurSettings != nullptr) *gCurSettings = *settingsBefore;
    RunGuarded([] { ReEncodeAll(gCurDoc->root); });
    ClearFailing();
  }
  View().ResizeAll(gCurDoc);
  View().ShowSelection();
  MarkNotebookChanged();
  SelDropHidden();
  FailIfError(PasteRefusal(failure, text));
  return true;
}

bool PasteClipboard() {
  std::string text;
  RefuseIfLocked(nullptr);
  if (ClipboardOffers(kTableDataMime)) return PasteTableFromClipboard(FirstSelected());
  if (GetClipboardData(kExprCodeMime, text) && !text.empty())
    return PasteText(std::move(text), false);
  const bool own = GetClipboardData(kNotebookTextMime, text) && !text.empty();
  if (!own) GetClipboardText(text);
  if (!text.empty()) return PasteText(std::move(text), own);
  // No text but a picture: a new comment holds it (or the formula it carries).
  return NewPictureComment(FirstSelected());
}

}  // namespace zv
