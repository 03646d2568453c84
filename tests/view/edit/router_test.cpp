// The router: Undo after one command, many entries at once, failures that leave the document as
// it was, edits inside conclusions, records the editor cannot edit, the reader's headless
// typing, and the computations handed to the engine.
#include "view/edit/router.h"

#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/numbers.h"
#include "core/symbol_letters.h"
#include "core/undo_journal.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/code_maps.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/operators.h"
#include "view/edit/router_state.h"
#include "view/select/highlight.h"
#include "tests/support/test_comment.h"

namespace zv::test {
namespace {

TEST_F(TypingTest, UndoReversesExactlyOneCommand) {
  Type("x+y");
  Type("{Undo}");
  EXPECT_EQ(Tree(), "A:(+ x ?)");
  Type("{Redo}");
  EXPECT_EQ(Tree(), "A:(+ x y)");
  Type("{Undo}");
  EXPECT_EQ(Tree(), "A:(+ x ?)");
}

TEST_F(TypingTest, FiveEntriesGiveOneRelayoutAndOneFullInvalidation) {
  ObjHandle slots[5];
  for (ObjHandle& slot : slots) {
    slot = NewQuestion();
    AddStatement(slot);
  }
  for (ObjHandle slot : slots) Select_Nowin(slot, kRangeWhole);
  services_.relayouts = services_.fullInvalidations = 0;
  Type("a");
  EXPECT_EQ(Tree(), "A:a; A:a; A:a; A:a; A:a");
  EXPECT_EQ(services_.relayouts, 1);
  EXPECT_EQ(services_.fullInvalidations, 1);
  // The many-entry edit is one step: Undo takes back all five, Redo makes them again.
  Type("{Undo}");
  EXPECT_EQ(Tree(), "A:?; A:?; A:?; A:?; A:?");
  Type("{Redo}");
  EXPECT_EQ(Tree(), "A:a; A:a; A:a; A:a; A:a");
}

TEST_F(TypingTest, AFailureLeavesTheDocumentAsItWas) {
  const std::string full(31, 'a');
  ObjHandle x = NewName("x");
  ObjHandle name = NewName(full.c_str());
  AddStatement(NewSum(x, name));
  // The first entry is edited, then the second refuses its 32nd character.
  Select_Nowin(x, RunRange(1, 1));
  Select_Nowin(name, RunRange(31, 31));
  Type("z");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(Tree(), "A:(+ x " + full + ")");
  EXPECT_EQ(Sel(), "x [1,1]; " + full + " [31,31]");
  EXPECT_FALSE(Router().journalOpen);
  EXPECT_TRUE(Router().userEditing);
  EXPECT_FALSE(Router().readingNotebook);
  EXPECT_EQ(Router().commandDepth, 0);
  Type("{SelOut}");  // the router still runs commands
  EXPECT_EQ(host_.boxes.size(), 1u);
}

TEST_F(TypingTest, AFailureOnTheLastOfManyEntriesPutsThemAllBack) {
  const std::string full(31, 'a');
  ObjHandle slots[3];
  for (ObjHandle& slot : slots) AddStatement(slot = NewQuestion());
  ObjHandle name = NewName(full.c_str());
  AddStatement(name);
  for (ObjHandle slot : slots) Select_Nowin(slot, kRangeWhole);
  Select_Nowin(name, RunRange(31, 31));
  Type("z");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(Tree(), "A:?; A:?; A:?; A:" + full);
  EXPECT_EQ(Sel(), "? W; ? W; ? W; " + full + " [31,31]");
  EXPECT_EQ(UndoEntryCount(), 0);
}

TEST_F(TypingTest, DeletingTwoAdjacentSlotsIsRefusedFirst) {
  ObjHandle a = NewQuestion(), b = NewQuestion();
  AddStatement(NewSum(a, b));
  Select_Nowin(a, kRangeWhole);
  Select_Nowin(b, kRangeWhole);
  Type("{Del}");
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_NE(host_.boxes[0].text.find("question marks"), std::string::npos);
  EXPECT_EQ(Tree(), "A:(+ ? ?)");
}

TEST_F(TypingTest, EditingInsideAConclusionMakesANewAssumption) {
  // Conclusions are the derivation layer's records; here they are kept like assumptions.
  if (DisposeOps().Find('C') == nullptr) DisposeOps().Register('C', DisposeOps().Find('A'));
  if (DupOps().Find('C') == nullptr) DupOps().Register('C', DupOps().Find('A'));
  ObjHandle y = NewName("y");
  AddStatement(NewEquation(NewName("x"), y), 'C');
  Select_Nowin(y, RunRange(1, 1));
  Type("z");
  EXPECT_EQ(Tree(), "C:(= x y); A:(= x yz)");
  EXPECT_EQ(Sel(), "yz [2,2]");
}

TEST_F(TypingTest, TypingIntoARecordTheEditorCannotEditBeeps) {
  // A record type no part of the program edits (freed as a plain record here).
  DisposeOps().Register('b', DisposeDeep);
  ObjHandle odd = NewObj('b', 0);
  AddStatement(odd);
  Select_Nowin(odd, kRangeWhole);
  Type("x");
  EXPECT_EQ(host_.beeps, 1);
  EXPECT_EQ(view_->doc->selection.entries[0].obj, odd);
  SetChild(ParentOf(odd), 0, NewQuestion());
  DisposeOps().Register('b', nullptr);
}

TEST_F(TypingTest, AnOperatorOnADetachedExpressionNeverLeavesIt) {
  const uint32_t live = GetObjPoolStats().liveHandles;
  ObjHandle x = NewName("x");
  PendingOperator() = {'+', false};
  int failure = RunGuarded([&] {
    InsertOperator({x, RunRange(1, 1)}, NewQuestion(), true, kNoObj, kRangeWhole);
  });
  EXPECT_EQ(failure, 617);
  EXPECT_EQ(TypeOf(x), '\'');
  DisposeObj(x);
  EXPECT_EQ(GetObjPoolStats().liveHandles, live);
}

TEST_F(TypingTest, TheReaderTypesHeadlessWithoutJournal) {
  {
    ReadingNotebookScope reading;
    for (char c : std::string("a+b")) KeyToSelection(static_cast<unsigned char>(c));
    EXPECT_TRUE(Router().readingNotebook);
    EXPECT_FALSE(Router().userEditing);
  }
  EXPECT_FALSE(Router().readingNotebook);
  EXPECT_TRUE(Router().userEditing);
  EXPECT_EQ(Tree(), "A:(+ a b)");
  EXPECT_EQ(UndoEntryCount(), 0);
}

TEST_F(TypingTest, HighlightIsShownAgainOnEveryWayOut) {
  Type("x");
  DoCommand(kCmdExit);  // the file step ends the command at once
  EXPECT_EQ(host_.windowCloses, 1);
  DoCommand(kCmdCopy);  // the shell's command: the router claims it and changes nothing
  EXPECT_EQ(Tree(), "A:x");
  EXPECT_EQ(HiliteOf(gCurView).hidden, 0);
  EXPECT_EQ(Router().commandDepth, 0);
}

TEST_F(TypingTest, CutDeletesCopyAndShellCodesTypeNothingAndClearNeverScrolls) {
  Type("x{SelOut}");
  for (int code : {kCmdCopy, kCmdPaste, kCmdSaveNotebook, kCmdGetInfo, kCmdGraphCurve}) {
    DoCommand(code);
    EXPECT_EQ(Tree(), "A:x") << code;
  }
  // The shell copies before it sends Cut; the router deletes.
  DoCommand(kCmdCut);
  EXPECT_EQ(Tree(), "A:?");
  services_.scrolls = 0;
  Type("{Clear}");
  EXPECT_EQ(services_.scrolls, 0);
  Type("y");
  EXPECT_EQ(services_.scrolls, 1);
}

TEST_F(TypingTest, WithoutACurrentNotebookNothingIsTyped) {
  ClearCurrentNotebook();
  DoCommand(kCmdOpenNotebook);
  DoCommand(kCmdUndo);
  DoCommand('x');
  view_->activate();
  EXPECT_EQ(Tree(), "");
}

TEST(CodeMapsTest, PaletteCodesAndTypedCharacters) {
  EXPECT_EQ(MapPaletteCode(0x4741), 0x0F41);
  EXPECT_EQ(MapPaletteCode(0x4202), 0x0F5E);
  EXPECT_EQ(MapPaletteCode(0xC202), 0x0F5E);
  EXPECT_EQ(MapPaletteCode(0x4800), 0x4800);
  EXPECT_EQ(MapCodeToChar(0x0F5E), '^');
  EXPECT_EQ(MapCodeToChar(0x5327), 0x40);
  EXPECT_EQ(MapCodeToChar(0x1261), 0x8C);
  EXPECT_EQ(MapCodeToChar(0x1201), 0x1201);
  EXPECT_FALSE(IsTypingCode(kCmdCut));
  EXPECT_TRUE(IsTypingCode('x'));
  EXPECT_EQ(TypedCharClass('('), kCharOperator);
  EXPECT_EQ(TypedCharClass(')'), kCharCloser);
  EXPECT_EQ(TypedCharClass(0x1234), kCharOther);
  EXPECT_EQ(SymbolToLetter(0x8C), 'a');
  EXPECT_EQ(LetterToSymbol('\''), '\'');
}

// A symbol written in a name as an apostrophe and a letter is typed back only when that letter is
// a letter key; every other symbol is written as it is, and typing takes it into the name.
TEST(CodeMapsTest, SymbolsAreWrittenAsTheKeysThatTypeThem) {
  for (int symbol = 0x80; symbol <= 0xFF; ++symbol) {
    const int letter = SymbolToLetter(symbol);
    if (letter == 0) continue;
    const int typed = SymbolToTypedLetter(symbol);
    EXPECT_EQ(typed, IsLetterCode(letter) ? letter : 0) << symbol;
    if (typed != 0) {
      EXPECT_EQ(LetterToSymbol(typed), symbol) << symbol;
    } else {
      EXPECT_TRUE(IsLetterCode(symbol)) << symbol;
    }
  }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// An engine whose Apply filter can fail and which records the computations it is asked for.
class ScriptedEngine : public EngineServices {
 public:
  void ApplyKey(int) override {
    if (failApply) Fail(kErrUserInterrupt);
  }
  void FinishApply() override { ++finishes; }
  bool ApplyComputation(int id) override {
    computations.push_back(id);
    return true;
  }
  bool failApply = false;
  int finishes = 0;
  std::vector<int> computations;
};

class RouterEngineTest : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    previous_ = InstallEngineServices(&engine_);
  }
  void TearDown() override {
    InstallEngineServices(previous_);
    TypingTest::TearDown();
  }
  ScriptedEngine engine_;
  EngineServices* previous_ = nullptr;
};

TEST_F(RouterEngineTest, ComputationsGoToTheEngineAndAFailingApplyFilterStopsTheCommand) {
  Type("x");
  DoCommand(0x7001);  // Simplify
  DoCommand(0x7010);  // Substitute
  DoCommand(0x7008);  // no computation: typed on as a code nobody takes
  EXPECT_EQ(engine_.computations, (std::vector<int>{1, 16}));
  EXPECT_EQ(host_.beeps, 0);
  engine_.failApply = true;
  Type("y");
  engine_.failApply = false;
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_EQ(engine_.finishes, 1);
  EXPECT_EQ(Tree(), "A:x");
}

TEST_F(TypingTest, ComputationsBeepUntilTheDerivationLayerIsInstalled) {
  Type("x");
  DoCommand(0x7001);
  EXPECT_EQ(host_.beeps, 1);
  EXPECT_EQ(Tree(), "A:x");
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// A comment editor that records what reaches it.
class RecordingComments : public CommentEditing {
 public:
  bool Active() override { return active; }
  void KeyComment(int code) override { keys.push_back(code); }
  void NewCommentCommand(ObjHandle, int indent, int) override {
    active = true;
    newComments.push_back(indent);
  }
  bool BeginCommentEditAtEnd(ObjHandle) override { return active = true; }
  bool active = false;
  std::vector<int> keys;
  std::vector<int> newComments;
};

class CommentRouterTest : public TypingTest {
 protected:
  void SetUp() override {
    TypingTest::SetUp();
    previous_ = InstallCommentEditing(&comments_);
  }
  void TearDown() override {
    InstallCommentEditing(previous_);
    TypingTest::TearDown();
  }
  RecordingComments comments_;
  CommentEditing* previous_ = nullptr;
};

TEST_F(CommentRouterTest, ALetterOnASelectedCommentIsTypedAtItsEndAndLaterKeysGoToTheEditor) {
  // A comment's record as far as the router sees it (its contents are the comment editor's).
  ObjHandle comment = NewTestComment();
  AppendProp(comment, Root());
  Select_Nowin(comment, kRangeWhole);
  Type("x");
  Type("y");
  EXPECT_EQ(comments_.keys, (std::vector<int>{'x', 'y'}));
  EXPECT_EQ(Tree(), "Q:");
  ClearSelection();
  DeleteChildRange(Root(), IndexInParent(comment), IndexInParent(comment) + 1);
}

TEST_F(CommentRouterTest, WithTextCommentAsTheReturnRoleTypingStartsAComment) {
  view_->doc->settings.keyRoles[0] = kCmdTextComment;
  Type("x");
  EXPECT_EQ(comments_.newComments, (std::vector<int>{0}));
  EXPECT_EQ(comments_.keys, (std::vector<int>{'x'}));
  EXPECT_EQ(Tree(), "");
}

}  // namespace
}  // namespace zv::test
