#include "richtext/comment_session.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "core/numbered_names.h"
#include "core/owned_obj.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "ports/port.h"
#include "richtext/chars.h"
#include "richtext/comment_text.h"
#include "richtext/comments.h"
#include "richtext/editor_drawing.h"
#include "richtext/editor_selection.h"
#include "richtext/editor_styles.h"
#include "richtext/editor_templates.h"
#include "richtext/fence_boxes.h"
#include "richtext/font_size_style.h"
#include "richtext/grid.h"
#include "richtext/integral_boxes.h"
#include "richtext/layout.h"
#include "richtext/math_boxes.h"
#include "richtext/paragraph_lists.h"
#include "richtext/rows.h"
#include "richtext/script_boxes.h"
#include "richtext/style_readout.h"
#include "richtext/style_table.h"
#include "richtext/typing.h"

namespace zv {
namespace {

// Command codes a comment's text knows (the numbers of the keystroke table and the menus).
constexpr int kCodeClassMask = 0xFF00;
constexpr int kClassCommentStyle = 0x6000;
constexpr int kClassCommentColour = 0x6700;
constexpr int kCodeUndo = 0x6111;
constexpr int kCodeSelectProposition = 0x6302;
constexpr int kCodeNewStatement = 0x6641;
constexpr int kCodeSplitComment = 0x6642;
constexpr int kCodeDeleteBackwards = 0x6602;
constexpr int kCommandBit = 0x4000;
constexpr int kCodeFraction = 0x4301;
constexpr int kCodeSmallFraction = 0x4302;
constexpr int kCodeRadical = 0x4303;
constexpr int kCodeSquareRoot = 0x4304;
constexpr int kCodeFractionKey = 0x472F;
constexpr int kStyleIndexMask = 0x1F;
// A typed character's code: the class of plain characters and the byte.
constexpr int kTypedCharClass = 0x0F00;
constexpr uint8_t kDeleteByte = 0x7F;

// Set by the editor's change report while a key runs; the comment is laid out again once the
// key is done, never in the middle of an edit.
bool gTextChanged = false;

void ApplyDialogStyle() {
  RunEditorFrame(kAnyEdit, [](const EditRange& range) { ApplyStyleOverRange(range); });
}

void ApplyStyleCommand(int code) {
  SetPendingStyle(StyleRecord(code & kStyleIndexMask));
  ApplyDialogStyle();
}

void ApplyColourCommand(int code) {
  RunEditorFrame(kAnyEdit, [code](const EditRange& range) { SetEditorColour(range, code); });
}

// Palette and key codes of the boxes a comment's formulas are built from.
constexpr int kClassFence = 0x4000;
constexpr int kClassAccent = 0x4100;
constexpr int kCodeFenceLeftBrace = 0x4011;
constexpr int kCodeFenceRightBrace = 0x4012;
constexpr int kCodeScriptBoth = 0x4201;
constexpr int kCodeSuperscript = 0x4202;
constexpr int kCodeSubscript = 0x4203;
constexpr int kCodeEightCellScript = 0x4205;
constexpr int kCodeIntegralTemplate = 0x4800;
constexpr int kIntegralCodes[] = {0x4600, 0x4601, 0x4602, 0x4608, 0x4610, 0x4680, 0x4815, 0x4816};

eExpr* Placeholder() { return NewPlaceholderRow(0, true); }

int32_t FenceSubkindOfCode(int code) {
  if (code == kCodeFenceLeftBrace) return 0x120;
  if (code == kCodeFenceRightBrace) return 0x102;
  return (code & 0xF) * 0x11;
}

// The row "? d?" under an integral sign: the integrand and the variable still to be typed.
eExpr* IntegrandTemplate() {
  uint8_t colour = 0;
  const TextStyle style = StyleForTyping(colour);
  NodeOwner row(NewRow(4));
  row->setChild(0, NewWord("?", 0, &style, colour));
  row->setChild(1, NewSpecialChar('s', &style, colour));
  row->setChild(2, NewWord("d", 0, &style, colour));
  row->setChild(3, NewWord("?", 0, &style, colour));
  return row.release();
}

// A button of the name palette: the declared name as a word, a function's followed by a
// parenthesised placeholder.
constexpr int kClassDeclaredName = 0x5600;
constexpr int32_t kParenthesesSubkind = 0x11;

ObjHandle DeclarationOfNameCode(int code) {
  return (code & kCodeClassMask) == kClassDeclaredName ? NumberedNameDecl(CurrentRoot(), code & 0xFF) : kNoObj;
}

eExpr* NewDeclaredNameBox(ObjHandle decl) {
  uint8_t colour = 0;
  const TextStyle style = StyleForTyping(colour);
  NodeOwner word(NewWord(DeclNameText(decl), 0, &style, colour));
  if (DeclKind(decl) != kKindFunction) return word.release();
  NodeOwner row(NewRow(2));
  row->setChild(0, word.release());
  row->setChild(1, NewFence(Placeholder(), kParenthesesSubkind));
  return row.release();
}

// Matrices of a size, special characters and wildcard letters from the palette.
constexpr int kClassMatrix = 0x5200;
constexpr int kClassSpecialChar = 0x5300;
constexpr int kClassWildcard = 0x5500;
constexpr int kCodeLetterE = 0x5330;

// A palette matrix code's size, 0 x 0 for none.
int32_t MatrixRowsOfCode(int code) {
  return (code & kCodeClassMask) == kClassMatrix ? (code >> 4) & 0xF : 0;
}
int32_t MatrixColumnsOfCode(int code) {
  return (code & kCodeClassMask) == kClassMatrix ? code & 0xF : 0;
}

// The special character of a palette code, in the typing style; 0x5330 is the word "e".
eExpr* NewEditorSpecialChar(int code) {
  uint8_t colour = 0;
  const TextStyle style = StyleForTyping(colour);
  if (code == kCodeLetterE) return NewWord("e", 0, &style, colour);
  char kind = '-';
  switch (code & 0xFF) {
    case 0x02:
      kind = 't';
      break;
    case 0x11:
      kind = '|';
      break;
    case 0x12:
      kind = '/';
      break;
    case 0x13:
      kind = '\\';
      break;
    case 0x1F:
      kind = 'l';
      break;
    case 0x21:
      kind = 'h';
      break;
    default:
      break;
  }
  return NewSpecialChar(kind, &style, colour);
}

// A wildcard letter in a row of its own, in the typing style with the font left as it is.
eExpr* NewWildcardLetter(int code) {
  uint8_t colour = 0;
  TextStyle style = StyleForTyping(colour);
  style.setName("*");
  NodeOwner row(NewRow(1));
  row->setChild(0, CharFromTextChar(static_cast<uint8_t>(code & 0xFF), &style, colour));
  return row.release();
}

// The base of a script the keys insert: a placeholder for the selection to go into, or, at a
// caret, nothing, so that the caret goes to the script's first slot and what is typed next is
// raised (or lowered) as a script of the text before it.
eExpr* ScriptBase(bool atCaret) { return atCaret ? NewEmptyRow() : Placeholder(); }

// The box a palette or key code inserts in place of the selection (a code of EditorInsertBox's
// list); null for a code that inserts none.
eExpr* NewInsertedBox(int code, bool atCaret) {
  if (MatrixRowsOfCode(code) > 0 && MatrixColumnsOfCode(code) > 0)
    return NewMatrixOfPlaceholders(MatrixRowsOfCode(code), MatrixColumnsOfCode(code));
  if ((code & kCodeClassMask) == kClassSpecialChar) return NewEditorSpecialChar(code);
  if ((code & kCodeClassMask) == kClassWildcard) return NewWildcardLetter(code);
  if ((code & kCodeClassMask) == kClassFence)
    return NewFence(Placeholder(), FenceSubkindOfCode(code));
  if ((code & kCodeClassMask) == kClassAccent) return NewAccent(Placeholder(), code & 0xFF);
  if (ObjHandle decl = DeclarationOfNameCode(code)) return NewDeclaredNameBox(decl);
  if (eExpr* box = NewEditorTemplate(code)) return box;
  if (std::find(std::begin(kIntegralCodes), std::end(kIntegralCodes), code) !=
      std::end(kIntegralCodes))
    return NewIntegral(Placeholder(), Placeholder(), Placeholder(), code & 0xFF);
  switch (code) {
    case kCodeFraction:
    case kCodeFractionKey:
      return NewFraction(Placeholder(), Placeholder());
    case kCodeSmallFraction:
      return NewFraction(Placeholder(), Placeholder(), kSmallStackedFraction);
    case kCodeRadical:
      return NewRadical(Placeholder(), Placeholder());
    case kCodeSquareRoot:
      return NewRadical(Placeholder(), NewEmptyRow());
    case kCodeScriptBoth:
      return NewScript(ScriptBase(atCaret), Placeholder(), Placeholder(), 3);
    case kCodeSuperscript:
      return NewScript(ScriptBase(atCaret), NewEmptyRow(), Placeholder(), 3);
    case kCodeSubscript:
      return NewScript(ScriptBase(atCaret), Placeholder(), NewEmptyRow(), 3);
    case kCodeEightCellScript:
      return NewEightCellScript();
    case kCodeIntegralTemplate:
      return NewIntegral(IntegrandTemplate(), NewEmptyRow(), NewEmptyRow());
    default:
      return ScriptFromPaletteCode(code);
  }
}

bool InsertsBox(int code) {
  constexpr int kSimpleBoxCodes[] = {kCodeFraction,        kCodeFractionKey, kCodeSmallFraction,
                                     kCodeRadical,         kCodeSquareRoot,  kCodeScriptBoth,
                                     kCodeSuperscript,     kCodeSubscript,   kCodeEightCellScript,
                                     kCodeIntegralTemplate};
  auto listed = [code](const auto& list) {
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
  };
  return (MatrixRowsOfCode(code) > 0 && MatrixColumnsOfCode(code) > 0) ||
         (code & kCodeClassMask) == kClassSpecialChar ||
         (code & kCodeClassMask) == kClassWildcard || (code & kCodeClassMask) == kClassFence ||
         (code & kCodeClassMask) == kClassAccent || listed(kIntegralCodes) ||
         listed(kSimpleBoxCodes) ||
         (code >= kFirstScriptPaletteCode && code <= kLastScriptPaletteCode) ||
         IsEditorTemplate(code) || DeclarationOfNameCode(code);
}

// The placeholders take the style at each range, so the box is built inside the frame.
bool EditorInsertBox(int code) {
  if (!InsertsBox(code)) return false;
  RunEditorFrame(kAnyEdit, [code](const EditRange& range) {
    ResetPendingStyle();
    ReplaceSelection(NewInsertedBox(code, range.isCaret()), true);
  });
  return true;
}

// Runs an edit of the edited comment's text; once it is done the comment is laid out again when
// its text changed.
template <typename Edit>
void RunCommentEdit(Edit&& edit) {
  gTextChanged = false;
  edit();
  if (gTextChanged) {
    gTextChanged = false;
    View().ReLayoutObj(EditedComment());
    MarkNotebookChanged();
  }
  RefreshStyleReadout(Editor().bound);
}

CommentKeyResult EditorKey(int code) {
  switch (code) {
    case 0:
      return CommentKeyResult::kDone;
    case kCodeUndo:
      return CommentKeyResult::kEndEdit;
    case kCodeSelectProposition:
      return CommentKeyResult::kSelectComment;
    case kCodeNewStatement:
      return CommentKeyResult::kNewStatement;
    case kCodeSplitComment:
      return CommentKeyResult::kSplit;
    case kCodeFontSizeStyle:
      if (EditSelectionStyle() != kFontSizeStyleAccepted) return CommentKeyResult::kCancelled;
      ApplyDialogStyle();
      return CommentKeyResult::kDone;
    case kCodeApplyFontSizeStyle:
      ApplyDialogStyle();
      return CommentKeyResult::kDone;
    default:
      break;
  }
  if ((code & kCodeClassMask) == kClassCommentStyle) {
    ApplyStyleCommand(code);
    return CommentKeyResult::kDone;
  }
  if ((code & kCodeClassMask) == kClassCommentColour) {
    ApplyColourCommand(code);
    return CommentKeyResult::kDone;
  }
  if (EditorCommand(code) || EditorInsertBox(code)) return CommentKeyResult::kDone;
  if ((code & kCommandBit) != 0) return CommentKeyResult::kNotHandled;
  EditorTypeKey(static_cast<uint16_t>(code));
  return CommentKeyResult::kDone;
}

// The window a press comes from, for as long as the press is handled.
class PressWindowScope {
 public:
  explicit PressWindowScope(oWidget* window) : saved_(richtext::Layout().pressWindow) {
    richtext::Layout().pressWindow = window;
  }
  ~PressWindowScope() { richtext::Layout().pressWindow = saved_; }
  PressWindowScope(const PressWindowScope&) = delete;
  PressWindowScope& operator=(const PressWindowScope&) = delete;

 private:
  oWidget* saved_;
};

// Points are hit-tested against the comment's text drawn at origin, in the editor's modes.
void PointAtCommentText(const CommentSession& session, ZonePoint origin) {
  richtext::Layout().paneOrigin = origin;
  SetLayoutModes(session.state.frameMode, session.state.doubleMode, session.state.showRulers);
}

// Whether the comment stands in the current notebook.
bool InCurrentNotebook(ObjHandle comment) {
  if (gCurDoc == nullptr) return false;
  ObjHandle top = comment;
  while (ParentOf(top)) top = ParentOf(top);
  return top == gCurDoc->root;
}

// Whether the notebook shows the paragraphs' rulers.
bool RulersShown() { return gCurSettings != nullptr && gCurSettings->showRulers != 0; }

// The box laid out in the notebook's ruler mode at the port's text scale, all of it again when
// the mode or the scale changed since (a printed page measures text at the printer's scale).
void SizeCommentBox(eCommentBox& box, oMeasurePort& port) {
  const bool rulers = RulersShown();
  if (box.laidOutWithRulers != rulers || box.laidOutScale != port.textScale) {
    UnmarkTree(box);
    box.laidOutWithRulers = rulers;
    box.laidOutScale = port.textScale;
  }
  SizeEObjectInPort(box, port, false, false, rulers);
}

// A copy of the edited comment with the text that the last Undo of its typing took back, when
// Redo is still to bring that text back; none otherwise.
ObjHandle CommentWithTypingToRedo() {
  if (!CanStepCommentTyping(true)) return kNoObj;
  OwnedObj copy(DupObj(EditedComment()));
  NodeOwner box(CopyEObject(*Editor().snapshot.root));
  DestroyNode(SetCommentBox(copy.get(), static_cast<eCommentBox*>(box.release())));
  return copy.release();
}

}  // namespace

void BeginCommentEdit(ObjHandle comment) {
  CommentSession& session = EditedCommentSession();
  if (session.comment != comment) {
    EndCommentEdit();
    session.before = DupObj(comment);
    session.changed = false;
  }
  session.comment = comment;
  session.end = EndCommentEdit;
  if (Editor().bound != &session.state || session.state.root != &CommentBoxOf(comment)) {
    InitEditorState(session.state, &CommentBoxOf(comment));
    BindEditor(&session.state);
  }
  session.state.showRulers = RulersShown();
  Editor().onChange = [](eExpr&) {
    gTextChanged = true;
    EditedCommentSession().changed = true;
  };
  // The editor frees the box given up.
  Editor().onRootReplaced = [](eExpr& root) {
    static_cast<void>(SetCommentBox(EditedComment(), static_cast<eCommentBox*>(&root)));
  };
}

void BeginCommentEditAtEnd(ObjHandle comment) {
  BeginCommentEdit(comment);
  PlaceCommentCaret(CommentParagraphOf(comment).childCount);
}

void EndCommentEdit(EditJournal journal) {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return;
  // Typing that an Undo took back stays Redo's to bring back once the journal holds the edit.
  OwnedObj redone(journal == EditJournal::kOwnStep ? CommentWithTypingToRedo() : kNoObj);
  if (Editor().bound == &session.state) {
    BindEditor(nullptr);
    Editor().onChange = nullptr;
    Editor().onRootReplaced = nullptr;
  }
  DiscardTypingSnapshot();
  session.state.ranges.clear();
  session.state.root = nullptr;
  const ObjHandle comment = std::exchange(session.comment, kNoObj);
  OwnedObj before(std::exchange(session.before, kNoObj));
  const bool changed = std::exchange(session.changed, false);
  RefreshStyleReadout(nullptr);
  if (!changed || !before || journal == EditJournal::kNone || !InCurrentNotebook(comment)) return;
  const ObjHandle container = ParentOf(comment);
  const int index = IndexInParent(comment);
  if (journal == EditJournal::kOwnStep && !UndoStepHolds(container, index)) UndoReset();
  UndoSaveEdited(container, index, before.release());
  if (redone) UndoSaveRedo(container, index, redone.release());
}

void RestartCommentEditBaseline() {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return;
  DiscardTypingSnapshot();
  OwnedObj fresh(DupObj(session.comment));
  DisposeObjQuietly(std::exchange(session.before, fresh.release()));
  session.changed = false;
}

bool StepCommentTyping(bool redo) {
  if (!CanStepCommentTyping(redo)) return false;
  bool stepped = false;
  RunCommentEdit([&stepped, redo] { stepped = UndoTypingSnapshot(redo); });
  return stepped;
}

bool CanStepCommentTyping(bool redo) {
  const EditorContext& editor = Editor();
  return EditedComment() != kNoObj && editor.snapshot.root != nullptr &&
         editor.snapshot.state == &EditedCommentSession().state &&
         (!redo || editor.snapshot.undone);
}

CommentKeyResult CommentEditorKey(int code) {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return CommentKeyResult::kNotHandled;
  if (session.state.ranges.empty()) {
    eParagraph& paragraph = CommentParagraphOf(session.comment);
    AddRange(&paragraph, paragraph.childCount, paragraph.childCount);
  }
  if (code == kCodeDeleteBackwards && session.state.ranges.size() == 1 &&
      CaretAtCommentStart(CommentParagraphOf(session.comment), session.state.ranges[0]))
    return CommentKeyResult::kJoinPrevious;
  CommentKeyResult result = CommentKeyResult::kDone;
  RunCommentEdit([&result, code] { result = EditorKey(code); });
  return result;
}

void InsertIntoComment(const eExpr& node) {
  if (EditedComment() == kNoObj) return;
  RunCommentEdit([&node] {
    RunEditorFrame(kAnyEdit, [&node](const EditRange&) {
      ResetPendingStyle();
      ReplaceSelection(CopyEObject(node), false);
    });
  });
}

namespace {

// The matrix `level` matrices out from the range and the index of its cell that holds the range;
// null when there is none.
eMatrix* EnclosingMatrix(const EditRange& range, int32_t level, int32_t& cell) {
  for (eExpr* inner = range.node; inner != nullptr && inner->parent != nullptr;
       inner = inner->parent) {
    if (!inner->parent->isGrid() || level-- > 0) continue;
    cell = inner->index;
    return static_cast<eMatrix*>(inner->parent);
  }
  return nullptr;
}

}  // namespace

bool InsertCellNumberIntoComment(
    int32_t level, const std::function<int64_t(int32_t row, int32_t column)>& number) {
  if (EditedComment() == kNoObj) return false;
  const EditRange caret = EditedCommentCaret();
  const std::vector<EditRange>& ranges = EditedCommentSession().state.ranges;
  int32_t cell = 0;
  for (const EditRange& range : ranges.empty() ? std::vector<EditRange>{caret} : ranges)
    if (EnclosingMatrix(range, level, cell) == nullptr) return false;
  RunCommentEdit([level, &number] {
    RunEditorFrame(kAnyEdit, [level, &number](const EditRange& range) {
      int32_t k = 0;
      const eMatrix* matrix = EnclosingMatrix(range, level, k);
      if (matrix == nullptr) return;
      uint8_t colour = 0;
      const TextStyle style = StyleForTyping(colour);
      const std::string text = std::to_string(number(k / matrix->columns(), k % matrix->columns()));
      ResetPendingStyle();
      ReplaceSelection(NewWord(text, 0, &style, colour), true);
    });
  });
  return true;
}

void PasteTextIntoComment(std::string_view text) {
  if (EditedComment() == kNoObj) return;
  RunCommentEdit([text] {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<uint8_t>(text[i]);
      if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      // A line end parts the words on either side; other control bytes type nothing.
      if (byte == '\r' || byte == '\n') {
        EditorKey(kTypedCharClass | ' ');
      } else if (byte >= ' ' && byte != kDeleteByte) {
        EditorKey(kTypedCharClass | byte);
      }
    }
  });
}

bool SelectionInCommentText() {
  if (EditedComment() == kNoObj) return false;
  const eParagraph& paragraph = CommentParagraphOf(EditedComment());
  const std::vector<EditRange>& ranges = EditedCommentSession().state.ranges;
  return std::all_of(ranges.begin(), ranges.end(), [&paragraph](const EditRange& range) {
    return range.node == &paragraph || (range.node != nullptr && range.node->parent == &paragraph);
  });
}

EditRange EditedCommentCaret() {
  CommentSession& session = EditedCommentSession();
  if (!session.state.ranges.empty()) return session.state.ranges[0];
  eParagraph& paragraph = CommentParagraphOf(session.comment);
  return EditRange{&paragraph, paragraph.childCount, paragraph.childCount};
}

void PlaceCommentCaret(int32_t index) {
  PlaceCommentCaret(EditRange{&CommentParagraphOf(EditedComment()), index, index});
}

void PlaceCommentCaret(const EditRange& caret) {
  CommentSession& session = EditedCommentSession();
  session.state.ranges.clear();
  AddRangeRec(&caret);
  RefreshStyleReadout(&session.state);
}

bool ClickInCommentText(ZonePoint origin, ZonePoint point, oWidget* window) {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return false;
  PointAtCommentText(session, origin);
  // A press on a ruler band changes the ruler, which lays the comment out again.
  PressWindowScope press(window);
  bool onText = false;
  RunCommentEdit([point, &onText] {
    onText = BeginEditorDrag(point);
    if (onText) EndEditorDrag();
  });
  return onText;
}

void DragInCommentText(ZonePoint origin, ZonePoint point) {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return;
  PointAtCommentText(session, origin);
  TrackEditorDrag(point);
  session.state.ranges.clear();
  const EditRange range = DragRange();
  AddRangeRec(&range);
  RefreshStyleReadout(&session.state);
}

void MeasureCommentText(ObjHandle comment, oMeasurePort& port, int32_t& width, int32_t& height,
                        int32_t& baseline) {
  eCommentBox& box = CommentBoxOf(comment);
  SizeCommentBox(box, port);
  width = box.width();
  height = box.height();
  baseline = box.zone.baseline;
}

void DrawCommentText(ObjHandle comment, oGr& port, ZonePoint origin) {
  eCommentBox& box = CommentBoxOf(comment);
  SizeCommentBox(box, port);
  DrawEObjectInPort(box, port, false, false, box.laidOutWithRulers, origin.x, origin.y);
}

std::vector<EditorHilite> CommentEditorHilites(ZonePoint origin) {
  if (EditedComment() == kNoObj) return {};
  richtext::Layout().paneOrigin = origin;
  return EditorHiliteAreas();
}

}  // namespace zv
