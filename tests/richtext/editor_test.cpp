// Editing rich text as the editor's commands do it: typing and deletion at word and row
// boundaries, caret moves and selections, the typing snapshot's undo, placeholders, the joining of
// words, interrupted edits, and random edit sequences. The tree is checked after every command.
#include <random>

#include "richtext/editor_drawing.h"
#include "richtext/integral_boxes.h"
#include "richtext/math_boxes.h"
#include "tests/richtext/richtext_fixture.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

using EditorTest = RichTextTest;

eRow* RowOfWords(std::initializer_list<std::string_view> words) {
  eRow* row = NewRow(static_cast<int32_t>(words.size()));
  int32_t i = 0;
  for (std::string_view w : words) row->setChild(i++, NewWord(w, 0, nullptr, 0));
  return row;
}

TEST_F(EditorTest, TypingJoinsOrSplitsWords) {
  struct Case {
    const char* text;
    int32_t child, caret;
    const char* keys;
    const char* words;
  } cases[] = {
      {"abc", 0, 1, "x", "axbc"},    {"ab", 0, 2, " ", "ab|_"},  {"12", 0, 2, "a", "12|a"},
      {"a", 0, 1, "+", "a|+"},       {"a", 0, 1, "+b", "a|+|b"}, {"ab cd", 2, 0, "x", "ab|_|xcd"},
      {"", -1, 0, "hello", "hello"},
  };
  for (const Case& c : cases) {
    Edit(c.text);
    Caret(c.child < 0 ? Root() : At(c.child), c.caret);
    Type(c.keys);
    EXPECT_EQ(Words(*Root()), c.words) << c.text << " + " << c.keys;
    DestroyNode(state_.root);
    state_.root = nullptr;
  }
}

TEST_F(EditorTest, LongWordsSplitWhereTheKeyGoes) {
  const std::string seventeen(17, 'a');
  InitEditorState(state_, RowOfWords({seventeen}));
  BindEditor(&state_);
  Caret(At(0), 17);
  Type("b");
  EXPECT_EQ(Words(*Root()), seventeen + "|b");
  EXPECT_EQ(Only(), (EditRange{At(1), 1, 1}));

  Caret(At(0), 5);
  Type("c");
  // The new word and the short "b" after it join at the end of the command (14 letters).
  EXPECT_EQ(Words(*Root()), "aaaaa|c" + std::string(12, 'a') + "b");
  EXPECT_EQ(Only(), (EditRange{At(1), 1, 1}));
}

TEST_F(EditorTest, DeletingAtWordAndRowBoundaries) {
  Edit("ab cd");
  Caret(At(2), 0);  // before "cd": the space goes and the words join
  Command(kCmdBackspace);
  EXPECT_EQ(Words(*Root()), "abcd");
  EXPECT_EQ(Only(), (EditRange{At(0), 2, 2}));

  Caret(At(0), 0);  // at the start of the text nothing happens
  Command(kCmdBackspace);
  EXPECT_EQ(Words(*Root()), "abcd");
  EXPECT_EQ(Only(), (EditRange{Root(), 0, 0}));

  Caret(At(0), 1);
  Command(kCmdClear);  // forward delete
  EXPECT_EQ(Words(*Root()), "acd");

  Caret(At(0), 1, 3);
  Command(kCmdDeleteKey);  // a selection goes whole
  EXPECT_EQ(Words(*Root()), "a");
  Caret(At(0), 1);
  Command(kCmdBackspace);  // the word's last character takes its slot with it
  EXPECT_EQ(Root()->childCount, 0);
  EXPECT_EQ(Only(), (EditRange{Root(), 0, 0}));
}

TEST_F(EditorTest, AWordThatOutgrowsItsRoomIsReplacedAndCaretsFollow) {
  InitEditorState(state_, RowOfWords({"0123456789"}));
  BindEditor(&state_);
  eWord* word = static_cast<eWord*>(At(0));
  ASSERT_EQ(word->capacity(), 11);
  Caret(word, 4);
  eWord* grown = word->replaceChars(10, 10, "x");
  EXPECT_NE(grown, word);
  EXPECT_EQ(grown->capacity(), 20);
  EXPECT_EQ(At(0), grown);
  EXPECT_EQ(Only(), (EditRange{grown, 4, 4}));
}

TEST_F(EditorTest, RowsAreRebuiltWhenTheirChildCountChanges) {
  Edit("ab cd");
  Caret(Root(), 2);
  eExpr* old = Root();
  eSequence* same = static_cast<eSequence*>(old)->resize(1, 1, 0);
  EXPECT_NE(same, old);
  EXPECT_EQ(Root(), same);
  EXPECT_EQ(Words(*same), "ab|_|cd");
  EXPECT_EQ(Only(), (EditRange{same, 2, 2}));  // the caret followed

  const int64_t nodes = LiveNodeCount();
  eRow* empty = NewEmptyRow();
  eSequence* filled = InsertIntoRow(empty, 0, 0, RowOf("x y"));
  EXPECT_EQ(Words(*filled), "x|_|y");
  EXPECT_EQ(LiveNodeCount(), nodes + 4);  // the inserted row and the empty one are gone
  DestroyNode(filled);
}

TEST_F(EditorTest, CaretMoves) {
  Edit("abc de");
  struct Case {
    int32_t child, start, end;
    bool shift;
    int command;
    EditRange expected;  // node given as a child index in .start of a helper below
  };
  auto run = [this](eExpr* node, int32_t s, int32_t e, bool shift, int command) {
    Caret(node, s, e);
    ShiftDown() = shift;
    Command(command);
    ShiftDown() = false;
    return Only();
  };
  EXPECT_EQ(run(At(0), 1, 1, false, kCmdCaretRight), (EditRange{At(0), 2, 2}));
  EXPECT_EQ(run(At(0), 3, 3, false, kCmdCaretRight),
            (EditRange{Root(), 2, 2}));  // steps over the space
  EXPECT_EQ(run(At(0), 1, 1, true, kCmdCaretRight), (EditRange{At(0), 1, 2}));
  EXPECT_EQ(run(At(0), 1, 3, false, kCmdCaretLeft), (EditRange{At(0), 1, 1}));
  EXPECT_EQ(run(At(2), 0, 0, false, kCmdCaretLeft), (EditRange{Root(), 1, 1}));
  EXPECT_EQ(run(Root(), 2, 2, false, kCmdCaretRight),
            (EditRange{At(2), 1, 1}));  // into a word: after its first
  EXPECT_EQ(run(Root(), 2, 2, false, kCmdCaretLeft), (EditRange{Root(), 1, 1}));
  EXPECT_EQ(run(Root(), 0, 0, false, kCmdCaretLeft), (EditRange{Root(), 0, 0}));  // the start stays
  EXPECT_EQ(run(At(0), 1, 1, false, kCmdCaretUp), (EditRange{At(0), 1, 1}));
  EXPECT_EQ(run(At(0), 1, 1, false, kCmdExitToEnd), (EditRange{Root(), 3, 3}));
  // Shift+Right at the end of a word selects the row's next child whole.
  const EditRange extended = run(At(0), 2, 3, true, kCmdCaretRight);
  EXPECT_EQ(extended.node, Root());
  EXPECT_EQ(extended.start, 1);
  EXPECT_EQ(extended.end, 2);
}

// The arrows take a box's slots in the order they stand on the page: a root's index stands left
// of its radicand, an integral's limits left of its integrand; from the slot at the box's edge
// the caret leaves the box.
TEST_F(EditorTest, ArrowsTakeABoxsSlotsInTheOrderTheyStandOnThePage) {
  Edit("a");
  Caret(Root(), 1);
  RunEditorFrame(kAnyEdit, [](const EditRange&) {
    ReplaceSelection(NewRadical(RowOf("2"), NewEmptyRow()), false);
  });
  RunEditorFrame(kAnyEdit, [](const EditRange&) {
    ReplaceSelection(NewIntegral(RowOf("f"), RowOf("0"), RowOf("1")), false);
  });
  ASSERT_EQ(Words(*Root()), "a|#|#");
  eExpr* root = At(1);
  eExpr* integral = At(2);
  auto run = [this](eExpr* node, int32_t at, int command) {
    Caret(node, at);
    Command(command);
    return Only();
  };
  // Out of the radicand to the right; into it, then its index, from the right.
  EXPECT_EQ(run(root->child(0)->child(0), 1, kCmdCaretRight), (EditRange{Root(), 2, 2}));
  EXPECT_TRUE(IsAncestorOrSelf(root->child(0), run(Root(), 2, kCmdCaretLeft).node));
  EXPECT_EQ(run(root->child(0), 0, kCmdCaretLeft), (EditRange{root->child(1), 0, 0}));
  EXPECT_EQ(run(root->child(1), 0, kCmdCaretLeft), (EditRange{Root(), 1, 1}));
  EXPECT_EQ(run(root->child(1), 0, kCmdCaretRight), (EditRange{root->child(0), 0, 0}));
  // Lower limit, upper limit, integrand, then out.
  EXPECT_TRUE(IsAncestorOrSelf(integral->child(1), run(Root(), 2, kCmdCaretRight).node));
  EXPECT_EQ(run(integral->child(1), 1, kCmdCaretRight), (EditRange{integral->child(2), 0, 0}));
  EXPECT_EQ(run(integral->child(2), 1, kCmdCaretRight), (EditRange{integral->child(0), 0, 0}));
  EXPECT_EQ(run(integral->child(0), 1, kCmdCaretRight), (EditRange{Root(), 3, 3}));
  EXPECT_TRUE(IsAncestorOrSelf(integral->child(0), run(Root(), 3, kCmdCaretLeft).node));
}

TEST_F(EditorTest, SelectInOutAndFirst) {
  Edit("ab cd");
  state_.ranges.clear();
  AddRange(At(0), 1, 1);
  AddRange(At(2), 0, 0);
  Command(kCmdSelectOut);  // both become the row's range: the second cancels the first
  EXPECT_TRUE(state_.ranges.empty());

  Caret(Root(), 0, 3);
  Command(kCmdSelectIn);
  ASSERT_EQ(state_.ranges.size(), 2u);  // the two words whole; the space gives nothing
  EXPECT_EQ(state_.ranges[0], (EditRange{At(0), 0, 2}));
  EXPECT_EQ(state_.ranges[1], (EditRange{At(2), 0, 2}));

  Caret(At(0), 0, 2);
  Command(kCmdSelectOut);
  EXPECT_EQ(Only(), (EditRange{Root(), 0, 3}));
  Caret(Root(), 2, 3);
  Command(kCmdSelectFirst);
  EXPECT_EQ(Only(), (EditRange{At(2), 0, 2}));
}

TEST_F(EditorTest, UndoRestoresTheTreeBeforeARunOfOneKind) {
  Edit("ab");
  Caret(At(0), 2);
  const std::string before = DumpTree(*Root());
  Type("cdefg");
  const std::string typed = DumpTree(*Root());
  ASSERT_TRUE(UndoTypingSnapshot());
  EXPECT_EQ(DumpTree(*Root()), before);
  EXPECT_EQ(Only(), (EditRange{At(0), 2, 2}));
  ASSERT_EQ(CheckEditor(state_), "");
  ASSERT_TRUE(UndoTypingSnapshot());  // a second undo redoes
  EXPECT_EQ(DumpTree(*Root()), typed);

  Caret(At(0), 7);
  Type("h");
  const std::string beforeBackspace = DumpTree(*Root());
  Command(kCmdBackspace);
  ASSERT_TRUE(UndoTypingSnapshot());
  EXPECT_EQ(DumpTree(*Root()), beforeBackspace);
}

TEST_F(EditorTest, TemplateTakesTheSelectionIntoItsFirstPlaceholder) {
  Edit("x");
  Caret(At(0), 0, 1);
  RunEditorFrame(kAnyEdit, [](const EditRange&) { ReplaceSelection(RowOf("?+?"), true); });
  // "+" and "?" stay words of their own, as a saved notebook gives them back; the placeholder is
  // selected.
  EXPECT_EQ(Words(*Root()), "x|+|?");
  EXPECT_EQ(Only(), (EditRange{At(2), 0, 1}));
  EXPECT_EQ(CheckEditor(state_), "");
}

TEST_F(EditorTest, NeighbouringWordsJoinAfterACommand) {
  InitEditorState(state_, RowOfWords({"a", "b"}));
  BindEditor(&state_);
  Caret(At(1), 1);
  Command(kCmdCaretUp);
  EXPECT_EQ(Words(*Root()), "ab");
  EXPECT_EQ(Only(), (EditRange{At(0), 2, 2}));
}

TEST_F(EditorTest, DraggingSelectsAndClampsToTheText) {
  Edit("ab cd ef");
  LayOut();
  Layout().paneOrigin = ZonePoint{0, 0};
  const int32_t y = Root()->zone.axis;
  ASSERT_TRUE(BeginEditorDrag(ZonePoint{1, y}));
  EXPECT_EQ(DragRange().node, At(0));
  TrackEditorDrag(ZonePoint{At(0)->zone.right - 1, y});  // within the word
  EXPECT_EQ(DragRange(), (EditRange{At(0), 0, 2}));
  TrackEditorDrag(ZonePoint{Root()->zone.right + 50, y});  // beyond the text: to its end
  EXPECT_EQ(DragRange().node, Root());
  EXPECT_EQ(DragRange().start, 0);
  EXPECT_EQ(DragRange().end, 5);
  EndEditorDrag();
  EXPECT_EQ(Only().end, 5);
  EXPECT_EQ(CheckEditor(state_), "");
}

TEST_F(EditorTest, CaretAndSelectionAreDrawnOverTheText) {
  Edit("ab cd");
  LayOut();
  Layout().paneOrigin = ZonePoint{0, 0};
  BitmapPort& port = Port(Zone{0, 0, 60, 30, 0, 0});
  Caret(At(0), 1);
  DrawEditorHilites(port, true, true);
  EXPECT_EQ(InkCount(port), At(0)->height());  // a one-pixel column as tall as the word
  DrawEditorHilites(port, true, true);
  EXPECT_EQ(InkCount(port), 0);  // inverted back
  DrawEditorHilites(port, false, true);
  EXPECT_EQ(InkCount(port), 0);  // caret phase off
  Caret(Root(), 0, 3);
  DrawEditorHilites(port, true, true);
  EXPECT_EQ(InkCount(port), Root()->width() * Root()->height());
}

TEST_F(EditorTest, DoubleByteKeysKeepEvenPositions) {
  InitEditorState(state_, NewEmptyRow());
  BindEditor(&state_);
  Caret(Root(), 0);
  EditorAddKey(0x82A0);
  EditorAddKey(0x82A2);
  ASSERT_EQ(CheckEditor(state_), "");
  ASSERT_EQ(Root()->childCount, 1);
  ASSERT_TRUE(static_cast<eWord*>(At(0))->isWide());
  EXPECT_EQ(static_cast<eWord*>(At(0))->length(), 4);
  EXPECT_EQ(Only(), (EditRange{At(0), 4, 4}));
  Command(kCmdCaretLeft);
  EXPECT_EQ(Only(), (EditRange{At(0), 2, 2}));
  EditorAddKey(0x82A4);  // into the wide word itself
  EXPECT_EQ(static_cast<eWord*>(At(0))->text(), "\x82\xA0\x82\xA4\x82\xA2");
  EXPECT_EQ(Only(), (EditRange{At(0), 4, 4}));
  Command(kCmdBackspace);
  EXPECT_EQ(static_cast<eWord*>(At(0))->length(), 4);
  EXPECT_EQ(Only(), (EditRange{At(0), 2, 2}));
}

// A keystroke lays out again only its own paragraph's path: the other paragraphs keep their layout.
TEST_F(EditorTest, AKeystrokeRelaysOutOnlyItsParagraph) {
  eRow* comment = NewRow(20);
  for (int i = 0; i < 20; ++i)
    comment->setChild(i, RowOf("one two three four five six seven eight"));
  InitEditorState(state_, comment);
  BindEditor(&state_);
  LayOut();
  const int32_t paragraphNodes = 1 + Root()->child(9)->childCount;
  for (const char* keys : {"x", " ", "+"}) {
    Caret(Root()->child(9)->child(2), 1);
    Type(keys);
    Layout().nodesLaidOut = 0;
    SizeEObjectInPort(*Root(), *port_, false, false, false);
    EXPECT_LE(Layout().nodesLaidOut, paragraphNodes + 1) << keys;
    for (int i = 0; i < 20; ++i) {
      if (i != 9) {
        EXPECT_TRUE(Root()->child(i)->laidOut()) << i;
      }
    }
  }
}

TEST_F(EditorTest, AnInterruptedEditLeavesThePreviousTree) {
  Edit("ab cd ef");
  Caret(At(2), 1, 2);
  const std::string before = DumpTree(*Root());
  const int64_t nodes = LiveNodeCount();
  bool completed = false;
  const uint32_t runs = InjectInterrupts(
      [] {
        RunEditorFrame(kAnyEdit, [](const EditRange&) { ReplaceSelection(RowOf("(?)"), true); });
      },
      [&](const InjectionRun& run) {
        EXPECT_EQ(CheckEditor(state_), "") << run.poll;
        if (run.failure == 0) {
          completed = true;
          return true;
        }
        EXPECT_EQ(DumpTree(*Root()), before) << run.poll;
        EXPECT_EQ(Only(), (EditRange{At(2), 1, 2})) << run.poll;
        DiscardTypingSnapshot();
        EXPECT_EQ(LiveNodeCount(), nodes) << run.poll;
        return true;
      });
  EXPECT_GT(runs, 0u);
  EXPECT_TRUE(completed);
  EXPECT_EQ(Words(*Root()), "ab|_|c|(|d|)|_|ef");
}

// Random edits keep every invariant, and an undo right after an edit of kind "any change" gives
// back exactly the tree before it.
TEST_F(EditorTest, RandomEditsKeepTheTreeSoundAndUndoIsExact) {
  std::mt19937 random(39);
  Edit("one two 3 four+five");
  const char keys[] = "ab1 +?x.";
  for (int step = 0; step < 400; ++step) {
    // A random caret or selection in a random word or in the row.
    const int32_t count = Root()->childCount;
    eExpr* node = Root();
    int32_t limit = count;
    if (count > 0 && random() % 2 == 0) {
      eExpr* c = At(static_cast<int32_t>(random() % static_cast<uint32_t>(count)));
      if (c->isWord()) {
        node = c;
        limit = static_cast<eWord*>(c)->length();
      }
    }
    const auto a = static_cast<int32_t>(random() % static_cast<uint32_t>(limit + 1));
    const auto b =
        random() % 3 == 0 ? static_cast<int32_t>(random() % static_cast<uint32_t>(limit + 1)) : a;
    Caret(node, std::min(a, b), std::max(a, b));
    const std::string before = DumpTree(*Root());
    switch (random() % 6) {
      case 0:
        Type(std::string(1, keys[random() % (sizeof keys - 1)]));
        break;
      case 1:
        Command(kCmdBackspace);
        break;
      case 2:
        Command(kCmdClear);
        break;
      case 3:
        Command(random() % 2 ? kCmdCaretLeft : kCmdCaretRight);
        break;
      case 4:
        Command(kCmdTab);
        break;
      default:
        RunEditorFrame(kAnyEdit, [](const EditRange&) { ReplaceSelection(RowOf("?/?"), true); });
        ASSERT_EQ(CheckEditor(state_), "");
        ASSERT_TRUE(UndoTypingSnapshot());
        ASSERT_EQ(CheckEditor(state_), "");
        ASSERT_EQ(DumpTree(*Root()), before) << step;
        ASSERT_TRUE(UndoTypingSnapshot());
        ASSERT_EQ(CheckEditor(state_), "");
    }
    if (state_.ranges.empty()) Caret(Root(), 0);
    if (Root()->childCount > 300) {
      Caret(Root(), 0, Root()->childCount);
      Command(kCmdClear);
    }
  }
}

}  // namespace
}  // namespace zv::test
