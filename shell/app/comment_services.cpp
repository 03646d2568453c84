#include "shell/app/comment_services.h"

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "platform/win/win.h"
#include "ports/widget.h"
#include "richtext/comment_session.h"
#include "richtext/comments.h"
#include "richtext/editor_selection.h"
#include "richtext/font_size_style.h"
#include "richtext/paragraph_lists.h"
#include "view/edit/comment_editing.h"
#include "view/edit/computed_insertions.h"
#include "view/edit/edit_bracket.h"
#include "view/layout/comment_props.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/select/click.h"

namespace zv {
namespace {

constexpr int kAlertNotOnComments = 806;
// The row or column number of the matrix cell at the caret (the Generate Row/Column Number item).
constexpr int kCodeIndexNumber = 0x5401;

bool InDocument(ObjHandle obj, ObjHandle root) {
  for (ObjHandle o = obj; o; o = ParentOf(o))
    if (o == root) return true;
  return false;
}

// The origin of the comment's text in view coordinates.
ZonePoint TextOriginOf(ObjHandle comment) {
  DrawBoxScope scope;
  GetAbsBox(comment);
  return CommentTextOrigin(Layout().drawBox);
}

// A comment is edited while the notebook selection is empty and the comment stands in the
// current notebook: selecting anything ends the edit.
bool EditStands() {
  const ObjHandle comment = EditedComment();
  return comment != kNoObj && gCurDoc != nullptr && gCurDoc->selection.entries[0].obj == kNoObj &&
         InDocument(comment, gCurDoc->root);
}

// Ends an edit that no longer stands; true while one does.
bool EditLasts() {
  if (EditStands()) return true;
  EndCommentEdit();
  return false;
}

// The comment divides at the caret: a copy holding the text before it goes in before the
// comment, which keeps the rest and is edited with the caret at its start. A caret inside a
// formula divides nothing.
void SplitComment(ObjHandle comment) {
  NormalizeCommentContent(&CommentParagraphOf(comment));
  CommentSplit split;
  if (!SplitOfComment(CommentParagraphOf(comment), EditedCommentCaret(), split)) {
    CurrentHost().Beep();
    return;
  }
  EndCommentEdit();
  UndoResetAndSave(comment);
  OwnedObj copy(DupObj(comment));
  Hdr(copy.get()).flags &= static_cast<uint8_t>(~(kObjCollapsed | kObjLocked));
  KeepBeforeCommentSplit(&CommentParagraphOf(copy.get()), split);
  KeepFromCommentSplit(&CommentParagraphOf(comment), split);
  const ObjHandle first = copy.get();
  const ObjHandle container = ParentOf(comment);
  InsertChild(container, IndexInParent(comment), copy.release());
  UndoSavePropIns(first);
  InvalSizeUp(first);
  InvalSizeUp(comment);
  View().ReLayoutObj(container);
  if (gCurDoc != nullptr) View().InvalAllPanes(gCurDoc);
  MarkNotebookChanged();
  BeginCommentEdit(comment);
  PlaceCommentCaret(0);
}

// A Backspace at the very start of a comment: after another comment, its text joins that one's
// (edited, the caret at the join); after anything else the comment is selected; first in its
// container, nothing happens.
void JoinCommentWithPrevious(ObjHandle comment) {
  const ObjHandle container = ParentOf(comment);
  const int index = IndexInParent(comment);
  if (index <= FirstProp(container)) return;
  const ObjHandle previous = ChildAt(container, index - 1);
  if (TypeOf(previous) != 'Q') {
    EndCommentEdit();
    Select_Nowin(comment, kRangeWhole);
    return;
  }
  EndCommentEdit();
  eParagraph* first = NormalizeCommentContent(&CommentParagraphOf(previous));
  const EditRange join =
      JoinCommentContent(first, *NormalizeCommentContent(&CommentParagraphOf(comment)));
  Engine().PropositionRemoved(comment);
  InvalSizeUp(comment);
  DeleteChildRange(container, index, index + 1);
  InvalSizeUp(previous);
  View().ReLayoutObj(container);
  if (gCurDoc != nullptr) View().InvalAllPanes(gCurDoc);
  DiscardTypingSnapshot();
  UndoReset();
  MarkNotebookChanged();
  BeginCommentEdit(previous);
  PlaceCommentCaret(join);
}

// A colour code's RRRGGGBB bits spread over 0 to 255 each (0, 73, 182 and 255 for blue).
uint32_t RgbOfColourCode(uint8_t code) {
  const uint32_t red = (code & 0xE0u) * 73 >> 6;
  const uint32_t green = (code & 0x1Cu) * 73 >> 3;
  const uint32_t b = code & 3u;
  const uint32_t blue = (2 * b + (b >= 2 ? 1 : 0)) * 73 / 2;
  return red << 16 | green << 8 | blue;
}

class ProgramComments final : public CommentEditing, public CommentBodies {
 public:
  bool Active() override { return EditLasts(); }
  bool SelectionInText() override { return EditLasts() && SelectionInCommentText(); }
  uint32_t SelectionColour() override {
    return EditLasts() ? RgbOfColourCode(EditorColourOfSelection(EditedCommentCaret())) : 0;
  }

  void KeyComment(int code) override {
    if (!EditLasts()) return;
    const ObjHandle comment = EditedComment();
    ShiftDown() = win::GetKeyState(win::VK_SHIFT) < 0;
    // The row or column number asks how to count first; a Cancel inserts nothing.
    if (code == kCodeIndexNumber) {
      if (GenerateIndexNumberCommand() &&
          !InsertCellNumberIntoComment(IndexNumbers().matrixLevel, IndexNumberOfCell))
        Fail(kErrNoEnclosingMatrix);
      return;
    }
    switch (CommentEditorKey(code)) {
      case CommentKeyResult::kDone:
      case CommentKeyResult::kCancelled:
        return;
      case CommentKeyResult::kNotHandled:
        CurrentHost().Beep();
        return;
      case CommentKeyResult::kNewStatement:
        EndCommentEdit();
        UndoReset();
        NewMathStatement(comment);
        return;
      case CommentKeyResult::kSelectComment:
        EndCommentEdit();
        Select_Nowin(comment, kRangeWhole);
        return;
      case CommentKeyResult::kEndEdit:
        EndCommentEdit();
        return;
      case CommentKeyResult::kSplit:
        SplitComment(comment);
        return;
      case CommentKeyResult::kJoinPrevious:
        JoinCommentWithPrevious(comment);
        return;
    }
  }

  // A comment holding one space after the row of `after` (or of the first selected object);
  // an empty slot of an assumption is replaced by it at the assumption's level.
  void NewCommentCommand(ObjHandle after, int journal, int kind) override {
    Engine().FinishApply();
    if (!after && gCurDoc != nullptr) after = gCurDoc->selection.entries[0].obj;
    const ObjHandle anchor = after ? OwningProp(after) : kNoObj;
    ClearSelection();
    const ObjHandle comment = NewCommentFromString(" ", 0, kind);
    if (after && TypeOf(after) == '?' && anchor && TypeOf(anchor) == 'A' &&
        ParentOf(after) == anchor) {
      Hdr(comment).outlineLevel = Hdr(anchor).outlineLevel;
      ReplaceObj(anchor, comment);
    } else {
      InsertPropAfter(comment, anchor);
    }
    View().ReLayoutObj(comment);
    if (journal != 0) {
      UndoReset();
      JournalPropInserted(comment);
    }
    MarkNotebookChanged();
    BeginCommentEditAtEnd(comment);
  }

  // The notebook selection empties: the caret in the comment's text is the selection now.
  bool BeginCommentEditAtEnd(ObjHandle comment) override {
    ClearSelection();
    zv::BeginCommentEditAtEnd(comment);
    return true;
  }

  // Each comment selected as a whole takes the command over all of its text, as if it were
  // edited with everything selected; the selection is the same afterwards. The Font Size Style
  // dialog asks once, for the first comment; the others take its answer, and a Cancel leaves
  // them all as they were.
  void ApplyStyleToComments(int code) override {
    if (gCurDoc == nullptr) return;
    const Selection saved = gCurDoc->selection;
    // The comments styled are one step of the journal.
    UndoReset();
    int styled = 0;
    for (int k = 0; saved.entries[k].obj; ++k) {
      const SelEntry& entry = saved.entries[k];
      if (TypeOf(entry.obj) != 'Q' || !IsWholeRange(entry.range)) continue;
      BeginCommentEdit(entry.obj);
      eParagraph& paragraph = CommentParagraphOf(entry.obj);
      EditedCommentSession().state.ranges.assign(1, EditRange{&paragraph, 0, paragraph.childCount});
      const CommentKeyResult result = CommentEditorKey(code);
      EndCommentEdit(EditJournal::kCurrentStep);
      ++styled;
      if (result == CommentKeyResult::kCancelled) break;
      if (code == kCodeFontSizeStyle) code = kCodeApplyFontSizeStyle;
    }
    SetSelection(saved);
    if (styled == 0) AlertById(kAlertNotOnComments);
  }

  // The caret goes where the press fell; moving the pointer with the button held selects from
  // there to the pointer, shown as it goes.
  void ClickInComment(ObjHandle comment, ZonePoint point) override {
    BeginCommentEdit(comment);
    oWidget* port = ClickPort();
    const ZonePoint origin = CommentTextOrigin(Layout().drawBox);
    if (!ClickInCommentText(origin, point, port) || port == nullptr || port->window() == nullptr)
      return;
    const win::HWND window = port->window();
    auto follow = [comment, origin, window](ZonePoint at) {
      DragInCommentText(origin, at);
      View().InvalObj(comment);
      win::UpdateWindow(window);
    };
    port->trackMouse(
        follow,
        [&follow](ZonePoint at) {
          follow(at);
          return 1;
        },
        nullptr);
  }

  void AddEditorHilites(ObjHandle root, std::vector<HiliteRect>& rects) override {
    const ObjHandle comment = EditedComment();
    if (!EditStands() || !InDocument(comment, root)) return;
    for (const EditorHilite& area : CommentEditorHilites(TextOriginOf(comment)))
      rects.push_back(HiliteRect{area.zone, area.caret});
  }

  void measure(ObjHandle comment, oMeasurePort& port, int32_t& width, int32_t& height,
               int32_t& baseline) override {
    MeasureCommentText(comment, port, width, height, baseline);
  }

  void draw(ObjHandle comment, oGr& port, ZonePoint origin) override {
    DrawCommentText(comment, port, origin);
  }
};

ProgramComments gComments;

}  // namespace

bool CanStepEditedCommentTyping(bool redo) { return CanStepCommentTyping(redo); }
bool StepEditedCommentTyping(bool redo) { return StepCommentTyping(redo); }

bool CommitEditedComment() {
  if (EditedComment() == kNoObj) return false;
  const bool changed = EditedCommentSession().changed;
  EndCommentEdit();
  return changed;
}

void RestartEditedCommentBaseline() { RestartCommentEditBaseline(); }

void InstallCommentServices() {
  InstallCommentEditing(&gComments);
  InstallCommentBodies(&gComments);
}

void RemoveCommentServices() {
  EndCommentEdit(EditJournal::kNone);
  InstallCommentEditing(nullptr);
  InstallCommentBodies(nullptr);
}

}  // namespace zv
