#include "richtext/comment_session.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "core/view_services.h"
#include "ports/port.h"
#include "richtext/chars.h"
#include "richtext/comments.h"
#include "richtext/editor_drawing.h"
#include "richtext/editor_selection.h"
#include "richtext/editor_styles.h"
#include "richtext/layout.h"
#include "richtext/math_boxes.h"
#include "richtext/rows.h"
#include "richtext/style_table.h"

namespace zv {
namespace {

constexpr size_t kMaxBuiltWordBytes = 16;

// Command codes a comment's text knows (the numbers of the keystroke table and the menus).
constexpr int kCodeClassMask = 0xFF00;
constexpr int kClassCommentStyle = 0x6000;
constexpr int kClassCommentColour = 0x6700;
constexpr int kCodeUndo = 0x6111;
constexpr int kCodeSelectProposition = 0x6302;
constexpr int kCodeNewStatement = 0x6641;
constexpr int kCommandBit = 0x4000;
constexpr int kCodeFraction = 0x4301;
constexpr int kCodeSmallFraction = 0x4302;
constexpr int kCodeRadical = 0x4303;
constexpr int kCodeSquareRoot = 0x4304;
constexpr int kCodeFractionKey = 0x472F;
constexpr int kStyleIndexMask = 0x1F;

// Set by the editor's change report while a key runs; the comment is laid out again once the
// key is done, never in the middle of an edit.
bool gTextChanged = false;

void ApplyStyleCommand(int code) {
  SetPendingStyle(StyleRecord(code & kStyleIndexMask));
  RunEditorFrame(kAnyEdit, [](const EditRange& range) { ApplyStyleOverRange(range); });
}

void ApplyColourCommand(int code) {
  RunEditorFrame(kAnyEdit, [code](const EditRange& range) { SetEditorColour(range, code); });
}

// The box a palette or key code inserts in place of the selection (a code of InsertBox's list).
eExpr* NewInsertedBox(int code) {
  auto placeholder = [] { return NewPlaceholderRow(0, true); };
  switch (code) {
    case kCodeFraction:
    case kCodeFractionKey:
      return NewFraction(placeholder(), placeholder());
    case kCodeSmallFraction:
      return NewFraction(placeholder(), placeholder(), kSmallStackedFraction);
    case kCodeRadical:
      return NewRadical(placeholder(), placeholder());
    case kCodeSquareRoot:
      return NewRadical(placeholder(), NewEmptyRow());
    default:
      return nullptr;
  }
}

bool InsertBox(int code) {
  constexpr int kBoxCodes[] = {kCodeFraction, kCodeFractionKey, kCodeSmallFraction, kCodeRadical,
                               kCodeSquareRoot};
  if (std::find(std::begin(kBoxCodes), std::end(kBoxCodes), code) == std::end(kBoxCodes))
    return false;
  RunEditorFrame(kAnyEdit, [code](const EditRange&) {
    ResetPendingStyle();
    ReplaceSelection(NewInsertedBox(code), true);
  });
  return true;
}

CommentKeyResult RunEditorKey(int code) {
  switch (code) {
    case 0:
      return CommentKeyResult::kDone;
    case kCodeUndo:
      return CommentKeyResult::kEndEdit;
    case kCodeSelectProposition:
      return CommentKeyResult::kSelectComment;
    case kCodeNewStatement:
      return CommentKeyResult::kNewStatement;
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
  if (EditorCommand(code) || InsertBox(code)) return CommentKeyResult::kDone;
  if ((code & kCommandBit) != 0) return CommentKeyResult::kNotHandled;
  EditorTypeKey(static_cast<uint16_t>(code));
  return CommentKeyResult::kDone;
}

}  // namespace

CommentSession& EditedCommentSession() {
  static CommentSession session;
  return session;
}

eParagraph* CommentTextFromString(eParagraph* paragraph, std::string_view text,
                                  const TextStyle& style, uint8_t colour) {
  NodeOwner owned(paragraph);
  std::vector<eExpr*> pieces;
  std::string word;
  NodeOwner row;
  auto endWord = [&] {
    if (word.empty()) return;
    pieces.push_back(NewWord(word, 0, &style, colour));
    word.clear();
  };
  try {
    for (const char ch : text) {
      if (ch == ' ') {
        endWord();
        pieces.push_back(NewSpecialChar('s', &style, colour));
        continue;
      }
      if (word.size() > kMaxBuiltWordBytes) endWord();
      word.push_back(ch);
    }
    endWord();
  } catch (...) {
    for (eExpr* piece : pieces) DestroyNode(piece);
    throw;
  }
  row.reset(NewRow(static_cast<int32_t>(pieces.size())));
  for (size_t i = 0; i < pieces.size(); ++i) row->setChild(static_cast<int32_t>(i), pieces[i]);
  if (pieces.empty()) return static_cast<eParagraph*>(owned.release());
  const int32_t end = owned->childCount;
  eSequence* result =
      InsertIntoRow(static_cast<eSequence*>(owned.release()), end, end, row.release());
  return static_cast<eParagraph*>(result);
}

ObjHandle NewCommentFromString(std::string_view text, int32_t width, int32_t kind) {
  eParagraph* paragraph = NewParagraph(0, nullptr);
  if (width == 0)
    width = gCurSettings != nullptr ? gCurSettings->commentWidth : kDefaultCommentWidth;
  paragraph->width = width;
  paragraph = CommentTextFromString(paragraph, text, NoChangeStyle(), 0);
  return NewCommentObject(paragraph, kind, -1);
}

void BeginCommentEdit(ObjHandle comment) {
  CommentSession& session = EditedCommentSession();
  if (session.comment != comment) EndCommentEdit();
  session.comment = comment;
  if (Editor().bound != &session.state || session.state.root != &CommentBoxOf(comment)) {
    InitEditorState(session.state, &CommentBoxOf(comment));
    BindEditor(&session.state);
  }
  Editor().onChange = [](eExpr&) { gTextChanged = true; };
}

void BeginCommentEditAtEnd(ObjHandle comment) {
  BeginCommentEdit(comment);
  eParagraph& paragraph = CommentParagraphOf(comment);
  EditedCommentSession().state.ranges.clear();
  AddRange(&paragraph, paragraph.childCount, paragraph.childCount);
}

void EndCommentEdit() {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return;
  if (Editor().bound == &session.state) {
    BindEditor(nullptr);
    Editor().onChange = nullptr;
  }
  DiscardTypingSnapshot();
  session.state.ranges.clear();
  session.state.root = nullptr;
  session.comment = kNoObj;
}

CommentKeyResult CommentEditorKey(int code) {
  CommentSession& session = EditedCommentSession();
  if (session.comment == kNoObj) return CommentKeyResult::kNotHandled;
  if (session.state.ranges.empty()) {
    eParagraph& paragraph = CommentParagraphOf(session.comment);
    AddRange(&paragraph, paragraph.childCount, paragraph.childCount);
  }
  gTextChanged = false;
  const CommentKeyResult result = RunEditorKey(code);
  if (gTextChanged) {
    gTextChanged = false;
    View().ReLayoutObj(session.comment);
    MarkNotebookChanged();
  }
  return result;
}

void ClickInCommentText(ZonePoint origin, ZonePoint point) {
  if (EditedComment() == kNoObj) return;
  richtext::Layout().paneOrigin = origin;
  if (BeginEditorDrag(point)) EndEditorDrag();
}

void MeasureCommentText(ObjHandle comment, oMeasurePort& port, int32_t& width, int32_t& height,
                        int32_t& baseline) {
  eCommentBox& box = CommentBoxOf(comment);
  SizeEObjectInPort(box, port, false, false, false);
  width = box.width();
  height = box.height();
  baseline = box.zone.baseline;
}

void DrawCommentText(ObjHandle comment, oGr& port, ZonePoint origin) {
  eCommentBox& box = CommentBoxOf(comment);
  SizeEObjectInPort(box, port, false, false, false);
  DrawEObjectInPort(box, port, false, false, false, origin.x, origin.y);
}

std::vector<EditorHilite> CommentEditorHilites(ZonePoint origin) {
  if (EditedComment() == kNoObj) return {};
  richtext::Layout().paneOrigin = origin;
  return EditorHiliteAreas();
}

}  // namespace zv
