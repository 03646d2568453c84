#include "view/edit/key_handlers.h"

#include <cstring>

#include "base/host.h"
#include "core/alert_obj.h"
#include "core/brackets.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/name_unbinding.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/outline_edit.h"
#include "core/owned_obj.h"
#include "core/statement_record.h"
#include "core/symbol_letters.h"
#include "core/table_record.h"
#include "core/view_services.h"
#include "view/edit/code_maps.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/computed_insertions.h"
#include "view/edit/deletion.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/navigation.h"
#include "view/edit/operators.h"
#include "view/edit/router_state.h"
#include "view/edit/table_cells.h"
#include "view/edit/templates.h"
#include "view/edit/text_keys.h"
#include "view/palette/name_palette.h"

namespace zv {
namespace {

int Code() { return Router().currentKeyCode; }

bool IsWholeTextRun(const SelEntry& entry) {
  if (entry.range.kind != RangeKind::kRun) return false;
  int length = RangeLength(entry.obj);
  return RangeStart(entry.range, length) == 0 && RangeEnd(entry.range, length) == length;
}

}  // namespace

void KeyGeneric(ObjHandle, const SelEntry& entry) {
  if (IsDeletionCode(Code())) return DeleteToSlot(entry);
  KeyInsert(entry);
}

void KeyWildcard(ObjHandle, const SelEntry& entry) {
  if (IsDeletionCode(Code())) return DeleteToSlot(entry);
  if (Code() == ' ') return SpaceInText(entry);
  KeyInsert(entry);
}

void KeyTermList(ObjHandle, const SelEntry& entry) {
  if (IsDeletionCode(Code())) return DeleteTermRun(entry);
  KeyInsert(entry);
}

namespace {

// The template a keyword names, its first slot the bracketed `first` (taken).
ObjHandle NewKeywordTemplate(const FunctionTemplate& t, ObjHandle first) {
  OwnedObj owned(first);
  OwnedObj node(NewTemplateNode(t.type, t.slots, t.word));
  SetChild(node.get(), 0, owned.release());
  if (t.parenthesisedSecond) SetChild(node.get(), 1, NewUnary('(', NewQuestion()));
  return node.release();
}

// A name followed by an opening bracket: a declared function is applied to a parenthesised
// slot; a template name becomes its template.
bool NameBeforeBracket(const SelEntry& entry) {
  ObjHandle name = entry.obj;
  const int length = RangeLength(name);
  if (entry.range.kind != RangeKind::kRun || RangeStart(entry.range, length) != length)
    return false;
  ObjHandle decl = VarLookup(OwningContainer(name), name);
  if (decl && DeclKind(decl) == kKindFunction) {
    // The copy of the name polls: the bracket is made only once it is there.
    OwnedObj callee(DupObj(name));
    OwnedObj bracket(NewUnary('(', NewQuestion()));
    const ObjHandle slot = ChildAt(bracket.get(), 0);
    OwnedObj call(NewCall(callee.release(), bracket.release()));
    ReplaceObj(name, call.release());
    SelectWith(slot, kRangeWhole);
    return true;
  }
  const FunctionTemplate* t = FindFunctionTemplate(TextPayload(name));
  if (!t) return false;
  ObjHandle first = NewUnary('(', NewQuestion());
  ReplaceObj(name, NewKeywordTemplate(*t, first));
  SelectWith(ChildAt(first, 0), kRangeWhole);
  return true;
}

}  // namespace

ObjHandle KeywordCallAsTemplate(ObjHandle call) {
  const FunctionTemplate* t = KeywordTemplateOfCall(call);
  if (!t) return call;
  ObjHandle node = NewKeywordTemplate(*t, TakeChild(call, 1));
  ReplaceObj(call, node);
  SelectWith(node, kRangeCaretAfter);
  return node;
}

void KeyName(ObjHandle name, const SelEntry& entry) {
  int code = Code();
  if (IsLetterCode(code)) {
    const SelRange& r = entry.range;
    const int length = RangeLength(name);
    const int caret = RangeStart(r, length);
    if (r.kind == RangeKind::kRun && !r.edgeSpace && caret == RangeEnd(r, length) && caret > 0) {
      int symbol = LetterToSymbol(code);
      if (symbol != 0 && NameText(name)[caret - 1] == '\'') {
        SelEntry widened{name, RunRange(caret - 1, caret)};
        return KeyInText(widened, symbol, KeyInsert);
      }
    }
    return KeyInText(entry, code, KeyInsert);
  }
  if (IsDeletionCode(code)) return DeleteInText(entry);
  if (code == ' ') return SpaceInText(entry);
  if ((code == '(' || code == '[' || code == '{') && NameBeforeBracket(entry)) return;
  KeyInsert(entry);
}

namespace {

// The characters a number text takes: digits, one point, and after the first character an
// exponent mark and its sign. True when the key was typed into the text.
bool KeyNumberText(ObjHandle number, const SelEntry& entry, int code) {
  const char* text = TextPayload(number);
  if (IsDigitCode(code) || (code == '.' && !std::strchr(text, '.'))) {
    KeyInText(entry, code, KeyInsert);
    return true;
  }
  if (entry.range.kind == RangeKind::kRun && !entry.range.edgeSpace && !IsWholeTextRun(entry)) {
    bool hasExponent = std::strchr(text, kExponentMark) != nullptr;
    if ((code == 'E' || code == 'e') && !hasExponent) {
      KeyInText(entry, kCharExponent, KeyInsert);
      return true;
    }
    const int caret = RangeStart(entry.range, static_cast<int>(std::strlen(text)));
    if ((code == '+' || code == '-') && caret > 0 && text[caret - 1] == kExponentMark) {
      KeyInText(entry, code, KeyInsert);
      return true;
    }
  }
  return false;
}

// A second point typed right after a number's trailing point begins a range ("0..." is 0 to
// something): the trailing point was the range's, not the number's.
SelEntry RangeAfterWholeNumber(ObjHandle number, const SelEntry& entry) {
  const char* text = TextPayload(number);
  size_t length = std::strlen(text);
  if (entry.range.kind != RangeKind::kRun || length < 2 || text[length - 1] != '.' ||
      RangeStart(entry.range, static_cast<int>(length)) != static_cast<int>(length))
    return entry;
  char whole[kObjTextSize] = {};
  std::memcpy(whole, text, length - 1);
  BeginEdit(number);
  SetTextPayload(number, whole);
  View().ReLayoutObj(number);
  return {number, RangeAtEnd(number)};
}

// A table's cell editor: what the number takes leaves an edit to store; the other keys are the
// table's own.
void KeyTableCell(ObjHandle table, ObjHandle number, const SelEntry& entry, int code) {
  if (IsDeletionCode(code)) return TableCellDelete(table);
  if (KeyNumberText(number, entry, code)) {
    TableOf(table).flags |= kTableEditPending;
    return;
  }
  if (!TableCellKey(entry, code, KeyInsert)) Select_Nowin(number, entry.range);
}

}  // namespace

void KeyNumber(ObjHandle number, const SelEntry& entry) {
  int code = Code();
  if (ObjHandle table = TableOfCellEditor(number)) return KeyTableCell(table, number, entry, code);
  if (IsDeletionCode(code)) {
    DeleteInText(entry);
    if (IsLiveHandle(number) && TypeOf(number) == 'n' && TextPayload(number)[0] == kExponentMark) {
      char fixed[kMaxTextChars + 2] = "1";
      std::strncat(fixed, TextPayload(number), kMaxTextChars - 1);
      SetTextPayload(number, fixed);
      View().ReLayoutObj(number);
    }
    return;
  }
  if (KeyNumberText(number, entry, code)) return;
  if (code == ' ') return SpaceInText(entry);
  if (code == '.') return KeyInsert(RangeAfterWholeNumber(number, entry));
  KeyInsert(entry);
}

void KeyInteger(ObjHandle integer, const SelEntry& entry) {
  BeginEdit(integer);
  IntToNumberText(integer);
  KeyNumber(integer, entry);
}

void KeyReal(ObjHandle real, const SelEntry& entry) {
  int code = Code();
  if (!(IsDigitCode(code) || IsDeletionCode(code) || code == '.' || code == 'e' || code == 'E'))
    return KeyInsert(entry);
  BeginEdit(real);
  SelEntry converted = entry;
  if (std::optional<RangeCode> stored = EncodeRange(entry.range)) {
    RangeCode rangeCode = *stored;
    RealToNumberText(real, &rangeCode);
    converted.range = DecodeRange(real, rangeCode);
  } else {
    RealToNumberText(real, nullptr);
  }
  View().ReLayoutObj(real);
  KeyNumber(real, converted);
}

void KeyVariable(ObjHandle variable, const SelEntry& entry) {
  // Moving the selection off a name edits nothing: the statement stays what it was (a
  // conclusion stays a conclusion).
  if (Code() >= kCmdSelectIn && Code() <= kCmdSelectExpression) return KeyInsert(entry);
  ObjHandle decl = getvardef(variable);
  if (DeclNameText(decl)[0] == '\0') {
    ExposeObj(decl);
    SelectWith(DeclName(decl), kRangeWhole);
    FailWithObj(kErrBadDeclaration, decl);
  }
  BeginEdit(variable);
  UnbindVar(variable);
  if (TypeOf(variable) == '?') return KeyQuestion(variable, entry);
  KeyName(variable, entry);
}

void KeyMatrix(ObjHandle matrix, const SelEntry& entry) {
  if (IsDeletionCode(Code())) return DeleteMatrixPart(entry);
  if (entry.range.kind != RangeKind::kBlock) return KeyGeneric(matrix, entry);
  if (!MatrixBlockKey(entry)) KeyInsert(entry);
}

void KeyProposition(ObjHandle prop, const SelEntry& entry) {
  int code = Code();
  switch (code) {
    case kCmdSelectProposition:
      return SelectProposition(prop);
    case kCmdSelectIn:
      return SelectIn(entry, false);
    case kCmdSelectHome:
      return SelectIn(entry, true);
    case kCmdSelectOut:
      return SelectOut(entry);
    case kCmdIndentLeft:
      return IndentLeft(entry);
    case kCmdIndentRight:
      return IndentRight(entry);
    default:
      break;
  }
  if (IsDeletionCode(code)) return DeletePropositions(entry);
  if (KeyNavigate(code, prop, entry.range)) return;
  // A key typed over a statement, or over a declaration (which holds no formula to type into),
  // starts a new statement after it, which takes this key and the ones after it.
  const bool declaration = TypeOf(prop) == 'V' || TypeOf(prop) == 'I';
  if (IsStatement(prop) || declaration) {
    ObjHandle expr = declaration ? kNoObj : ChildAt(prop, 0);
    if (expr && TypeOf(expr) == '?') return KeyQuestion(expr, {expr, kRangeWhole});
    ObjHandle slot = NewQuestion();
    InsertPropAfter(NewAssumption(slot), prop);
    JournalPropInserted(ParentOf(slot));
    return KeyQuestion(slot, {slot, kRangeWhole});
  }
  // A comment opens its editor at its end and takes the key there (only for the user's keys).
  if (TypeOf(prop) == 'Q') {
    if (Router().userEditing && Comments().BeginCommentEditAtEnd(prop)) Comments().KeyComment(code);
    return;
  }
  Reselect(entry);
}

void KeyUnknown(ObjHandle, const SelEntry& entry) {
  EditBeep();
  Reselect(entry);
}

namespace {

// The slot is the parenthesised denominator of a quotient whose numerator is a parenthesised
// derivative operator with an empty operand: what typing the partial sign over a fraction left.
bool IsEmptyDerivativeDenominator(ObjHandle slot) {
  ObjHandle paren = ParentOf(slot);
  if (!paren || TypeOf(paren) != '(') return false;
  ObjHandle quotient = ParentOf(paren);
  if (!quotient || TypeOf(quotient) != '/' || IndexInParent(paren) != 1 || !ParentOf(quotient))
    return false;
  ObjHandle numerator = ChildAt(quotient, 0);
  if (!numerator || TypeOf(numerator) != '(' || ChildCount(numerator) < 1) return false;
  ObjHandle op = ChildAt(numerator, 0);
  return TypeOf(op) == 'p' && ChildCount(op) >= 1 && TypeOf(ChildAt(op, 0)) == '?';
}

}  // namespace

bool IsDeletionCode(int code) { return code == kCmdDelete || code == kCmdClear || code == kCmdCut; }

void KeyObj(const SelEntry& entry) {
  if (!IsLiveEntry(entry) || !IsObjTypeChar(static_cast<unsigned char>(TypeOf(entry.obj)))) return;
  KeyOps()(entry.obj, entry);
}

void KeyQuestion(ObjHandle slot, const SelEntry& entry) {
  int code = Code();
  if (IsDeletionCode(code) || code == kCharBackspace) return DeleteQuestion(entry);
  if (IsWholeRange(entry.range) && CombineRelation(entry, code)) return;
  bool afterQuestionMark = entry.range == RunRange(0, 1);
  // A point typed into an empty slot begins a number; after a typed "?" it is the range's
  // point, as after any other operand ("?...x").
  if (code == '.' && !afterQuestionMark) {
    ObjHandle number = NewNumberText("0.");
    ReplaceObj(slot, number);
    return SelectWith(number, RunRange(2, 2));
  }
  if (code == '?') return SelectWith(slot, RunRange(0, 1));
  if (code >= 'a' && code <= 'z' && afterQuestionMark) {
    ObjHandle wildcard = NewWildcard(static_cast<char>(code));
    ReplaceObj(slot, wildcard);
    return SelectWith(wildcard, RangeAtEnd(wildcard));
  }
  SelEntry next = entry;
  if (afterQuestionMark) {
    next.range = kRangeCaretAfter;
    if (code == 0xA4 && IsEmptyDerivativeDenominator(slot)) {
      ObjHandle quotient = ParentOf(ParentOf(slot));
      OwnedObj taken(SwapInParent(slot, NewQuestion()));
      ReplaceObj(quotient, taken.release());
      next.obj = slot;
    }
  }
  KeyInsert(next);
}

namespace {

// A button of the name palette: a declared function is applied to the selected part (or to an
// empty slot); any other name is typed in place of the selection, the caret after it.
void InsertDeclaredName(const SelEntry& entry) {
  const DeclaredNameKey key = GetNameFromKeyNum(CurrentRoot(), Code());
  if (!key.name) {
    EditBeep();
    return Reselect(entry);
  }
  if (key.isFunction && WrapInTemplate(entry)) return;
  OwnedObj name(DupObj(key.name));
  const int length = RangeLength(name.get());
  ObjHandle select = name.get();
  InsertAtSel(name.release(), entry, select, RunRange(length, length));
}

}  // namespace

void KeyInsert(const SelEntry& entry) {
  const int code = Code();
  if ((code & 0xF000) == 0x4000 && WrapInTemplate(entry)) return;
  switch (CodeClass(code)) {
    case kClassNamePalette:
      return InsertDeclaredName(entry);
    case kClassWildcard:
      return WildcardKey(entry);
    case kClassMatrix:
      return InsertMatrixTemplate(entry);
    default:
      break;
  }
  if (code <= 0xFF) {
    const char text[2] = {static_cast<char>(code), '\0'};
    switch (TypedCharClass(code)) {
      case kCharLetter: {
        ObjHandle name = NewName(text);
        return InsertAtSel(name, entry, name, RunRange(1, 1));
      }
      case kCharDigit: {
        ObjHandle number = NewNumberText(text);
        return InsertAtSel(number, entry, number, RunRange(1, 1));
      }
      case kCharOperator:
        return TypeOperator(entry);
      case kCharCloser:
        return TypeCloser(entry);
      default:
        break;
    }
    if (code == '?') {
      ObjHandle slot = NewQuestion();
      return InsertAtSel(slot, entry, slot, RunRange(0, 1));
    }
  }
  switch (code) {
    case kCmdSelectProposition:
      return SelectProposition(entry.obj);
    case kCmdSelectHome:
      return SelectIn(entry, true);
    case kCmdSelectIn:
      return SelectIn(entry, false);
    case kCmdSelectOut:
      return SelectOut(entry);
    case kCmdSelectExpression:
      return SelectExpression(entry.obj);
    case kCmdIndentLeft:
      return IndentLeft(entry);
    case kCmdIndentRight:
      return IndentRight(entry);
    case kCmdNewMatrixColumn:
      if (!AddMatrixRowOrColumn(entry)) Reselect(entry);
      return;
    case kCmdNewMatrixRow:
      if (AddMatrixRowOrColumn(entry)) return;
      break;
    case kCmdRandomNumber:
      return RandomNumberKey(entry);
    case kCmdGenerateIndexNumber:
      return InsertIndexNumber(entry);
    default:
      if (code >= kCmdComputedFirst && code <= kCmdComputedLast)
        return ComputedInsertionKey(entry, code);
      break;
  }
  if (!KeyNavigate(code, entry.obj, entry.range)) Reselect(entry);
}

}  // namespace zv
