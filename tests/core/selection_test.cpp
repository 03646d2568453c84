/*
 * Exercises selection in a notebook tree: how entries are added and dropped, how ranges within an
 * object are clamped and stored as codes, and how a selected part is copied out or replaced.
 * Select_Nowin either adds an entry or removes those that overlap the request, so the order of
 * calls decides the outcome. Entries refer to records without owning them, which is why several
 * tests free a record and then check that its entry goes. Extracted parts are new records for the
 * caller to free, while replacing takes over both the target and the value.
 */
#include "core/selection.h"

#include <optional>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/sel_parts.h"
#include "core/statement_record.h"
#include "tests/core/notebook_test_support.h"

namespace zv {
namespace {

using test::Append;
using test::Assume;
using test::Describe;

using SelectionTest = test::NotebookTest;

Selection& Sel() { return *CurrentSelection(); }

// Select_Nowin returns the new entry, or null when the request overlapped an entry and removed it
// instead. After a null result nothing is selected in its place, so selecting again is what adds
// the object.
TEST_F(SelectionTest, SelectingInsideOrAroundASelectedObjectUnselectsIt) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  ObjHandle sum = NewSum(NewName("x"), NewName("y"));
  SetChild(a, 0, sum);
  ObjHandle x = ChildAt(sum, 0);

  ASSERT_NE(Select_Nowin(sum, kRangeWhole), nullptr);
  EXPECT_EQ(Select_Nowin(x, kRangeCaretAfter), nullptr);  // inside: the sum's entry goes
  EXPECT_EQ(SelectionCount(Sel()), 0);
  Select_Nowin(x, kRangeWhole);
  EXPECT_EQ(Select_Nowin(sum, RunRange(0, 1)), nullptr);  // around: the term's entry goes
  EXPECT_EQ(SelectionCount(Sel()), 0);
  Select_Nowin(x, kRangeWhole);
  Select_Nowin(x, kRangeCaretBefore);  // the same object with another range
  EXPECT_EQ(SelectionCount(Sel()), 0);
  EXPECT_EQ(Select_Nowin(kNoObj, kRangeWhole), nullptr);
}

// The block of p holds the deeper row q and the inline row r, and ends at s, which stands at p's
// own level. Covering runs one way: a row under p does not cover p.
TEST_F(SelectionTest, APropositionCoversTheRowsOfItsOutlineBlock) {
  ObjHandle p = Assume("p"), under = Assume("q", 1), beside = Assume("r", kOutlineInline);
  ObjHandle next = Assume("s");
  Append(Root(), {p, under, beside, next});
  EXPECT_TRUE(SelCovers(p, ChildAt(under, 0)));
  EXPECT_TRUE(SelCovers(p, beside));
  EXPECT_FALSE(SelCovers(p, next));
  EXPECT_FALSE(SelCovers(under, p));

  Select_Nowin(ChildAt(under, 0), kRangeWhole);
  Select_Nowin(next, kRangeWhole);
  Select_Nowin(p, kRangeWhole);  // removes the row under p, keeps s
  ASSERT_EQ(SelectionCount(Sel()), 1);
  EXPECT_EQ(Sel().entries[0].obj, next);
  // No row of the block is selected any more, so this second call adds p, which gives the next
  // call an entry to remove.
  Select_Nowin(p, kRangeWhole);
  Select_Nowin(beside, kRangeWhole);  // a row in p's block: p's entry goes
  ASSERT_EQ(SelectionCount(Sel()), 1);
  EXPECT_EQ(Sel().entries[0].obj, next);
}

TEST_F(SelectionTest, TheTwoHundredFiftyFirstEntryRaises797AndChangesNothing) {
  ObjHandle a = Assume("a");
  Append(Root(), {a});
  // One child more than the selection can hold, so the last one is the entry that must be refused.
  ObjHandle sum = NewNary('+', kMaxSelEntries + 1);
  for (int i = 0; i <= kMaxSelEntries; ++i) SetChild(sum, i, NewInt(i));
  SetChild(a, 0, sum);
  for (int i = 0; i < kMaxSelEntries - 1; ++i) Select_Nowin(ChildAt(sum, i), kRangeWhole);
  EXPECT_NE(Select_Nowin(ChildAt(sum, kMaxSelEntries - 1), kRangeWhole), nullptr);
  EXPECT_EQ(SelectionCount(Sel()), kMaxSelEntries);
  EXPECT_EQ(RunGuarded([&] { Select_Nowin(ChildAt(sum, kMaxSelEntries), kRangeWhole); }),
            kErrTooManySelections);
  EXPECT_EQ(SelectionCount(Sel()), kMaxSelEntries);
  // The array has a slot past the last permitted entry, and it must still be null after the
  // refused call.
  EXPECT_FALSE(Sel().entries[kMaxSelEntries].obj);
  // Unselecting keeps the order of the others.
  Unselect_nowin(ChildAt(sum, 3));
  // The later entries move down by one: the entry for child 4 now stands at index 3.
  EXPECT_EQ(Sel().entries[3].obj, ChildAt(sum, 4));
  EXPECT_EQ(SelectionCount(Sel()), kMaxSelEntries - 1);
}

TEST_F(SelectionTest, AFreedRecordIsDetectedByItsHandleGeneration) {
  ObjHandle a = Assume("a"), b = Assume("b");
  Append(Root(), {a, b});
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  Select_Nowin(ChildAt(b, 0), kRangeWhole);
  Selection saved;
  // Moves the entries into saved and leaves the current selection empty.
  TakeSelection(saved);
  EXPECT_EQ(SelectionCount(Sel()), 0);
  ObjHandle freed = ChildAt(a, 0);
  SetChild(a, 0, NewName("c"));  // frees the old name; its master pointer is reused next
  ObjHandle reused = NewName("d");
  EXPECT_FALSE(IsLiveEntry(saved.entries[0]));
  // Both handles may share a master pointer, yet they differ by generation; comparing the pointer
  // alone would take the new name for the selected one.
  EXPECT_NE(reused, freed);
  EXPECT_TRUE(IsLiveEntry(saved.entries[1]));
  // Restoring filters out the dead entry, so one of the two saved entries comes back.
  SetSelection(saved);
  ASSERT_EQ(SelectionCount(Sel()), 1);
  EXPECT_EQ(Sel().entries[0].obj, ChildAt(b, 0));
  DisposeObj(reused);

  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  SetChild(a, 0, NewName("e"));
  SelDropFreed();
  ASSERT_EQ(SelectionCount(Sel()), 1);
  EXPECT_EQ(Sel().entries[0].obj, ChildAt(b, 0));

  // Selecting, unselecting and dropping hidden entries never read a freed record.
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  // Frees the name just selected. The next selection discards its stale entry while adding the new
  // name, so the count is 2, for b and f, and not 3.
  SetChild(a, 0, NewName("f"));
  EXPECT_NE(Select_Nowin(ChildAt(a, 0), kRangeWhole), nullptr);
  EXPECT_EQ(SelectionCount(Sel()), 2);
  SetChild(a, 0, NewName("g"));
  // Removes b's entry and, in the same call, the stale one left by freeing f, which brings the
  // count from 2 to 0.
  Unselect_nowin(ChildAt(b, 0));
  EXPECT_EQ(SelectionCount(Sel()), 0);
}

TEST_F(SelectionTest, HiddenEntriesAreDropped) {
  ObjHandle p = Assume("p"), q = Assume("q", 1);
  Append(Root(), {p, q});
  Select_Nowin(ChildAt(q, 0), kRangeWhole);
  Select_Nowin(ChildAt(p, 0), kRangeWhole);
  // The flag goes on the proposition, while the entry is for the name inside it: being hidden is
  // decided by what encloses the selected object.
  Hdr(q).flags |= kObjHidden;
  SelDropHidden();
  ASSERT_EQ(SelectionCount(Sel()), 1);
  EXPECT_EQ(Sel().entries[0].obj, ChildAt(p, 0));
}

TEST_F(SelectionTest, GetSelPropOfADetachedObjectStops) {
  ObjHandle loose = NewName("x");
  SelEntry entry{loose, kRangeWhole};
  // The exit arrives as an exception under test, so the loose name can still be freed below; the
  // entry does not own it.
  EXPECT_THROW(GetSelProp(entry), test::ProcessExit);
  EXPECT_EQ(LastAssertion(), "GetSelProp detached");
  DisposeObj(loose);
}

using RangeTest = test::ObjectTest;

// The end is clamped to 0..length and the start to 0..end, so a reversed run 4..2 collapses to
// 2..2 and 7..9 on length 5 becomes 5..5. A block has no start or end in a plain list and counts
// as the whole.
TEST_F(RangeTest, RangeStartAndEndClampToTheLength) {
  struct Case {
    SelRange range;
    int start, end;
  } cases[] = {
      {kRangeWhole, 0, 5},          {kRangeWholeOut, 0, 5},         {kRangeCaretBefore, 0, 0},
      {kRangeCaretAfter, 5, 5},     {RunRange(1, 3), 1, 3},         {RunRange(2, 40), 2, 5},
      {RunRange(7, 9), 5, 5},       {RunRange(-3, 2), 0, 2},        {RunRange(4, 2), 2, 2},
      {RunRange(5, 5, true), 5, 5}, {BlockRange(0, 0, 1, 1), 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RangeStart(c.range, 5), c.start) << c.range.start << ".." << c.range.end;
    EXPECT_EQ(RangeEnd(c.range, 5), c.end) << c.range.start << ".." << c.range.end;
  }
}

TEST_F(RangeTest, CaretsAtTheEndsByKindOfObject) {
  ObjHandle sum = NewSum3(NewName("a"), NewName("b"), NewName("c"));
  ObjHandle text = NewNumberText("1234");
  ObjHandle quotient = NewQuotient(NewName("a"), NewName("b"));
  // A run is stored as start * 65536 + end, so the caret after three terms is 3 * 65537 = 196611,
  // and after four characters 4 * 65537 = 262148. A quotient takes no runs and gets the code for
  // the caret after the whole object.
  EXPECT_EQ(EncodeRange(RangeAtEnd(sum)), 196611);
  EXPECT_EQ(EncodeRange(RangeAtEnd(text)), 262148);
  EXPECT_EQ(EncodeRange(RangeAtEnd(quotient)), -4);
  EXPECT_EQ(RangeAtStart(sum), RunRange(0, 0));
  EXPECT_EQ(RangeAtStart(quotient), kRangeCaretBefore);
  for (ObjHandle obj : {sum, text, quotient}) DisposeObj(obj);
}

TEST_F(RangeTest, StoredCodesRoundTripAndRefuseWhatTheyCannotHold) {
  ObjHandle matrix = NewMatrixObj(300, 300);
  ObjHandle name = NewName("abc");
  ObjHandle power = NewPower(NewName("a"), NewTwo());
  // A block from row 128 makes a negative code, and stays a block.
  SelRange block = BlockRange(130, 2, 140, 5);
  // The four bounds take a byte each with the first row on top, so row 130 sets the sign bit. A
  // negative code can therefore be a block, and only the small negative values are set apart for
  // the special forms.
  std::optional<RangeCode> code = EncodeRange(block);
  ASSERT_TRUE(code.has_value());
  EXPECT_LT(*code, 0);
  EXPECT_EQ(DecodeRange(matrix, *code), block);
  // More than 255 rows or columns cannot be stored: refused, not read back as the whole matrix.
  EXPECT_EQ(EncodeRange(BlockRange(0, 0, 256, 1)), std::nullopt);
  // The bytes FF FF FF FA make the 32-bit value -6, which belongs to the reserved codes tested
  // below.
  EXPECT_EQ(EncodeRange(BlockRange(255, 255, 255, 250)), std::nullopt);  // would read as -6
  // The end of a run has 15 bits, up to 32767, because bit 0x8000 holds the run's third argument.
  EXPECT_EQ(EncodeRange(RunRange(0, 40000)), std::nullopt);
  // The other forms.
  EXPECT_EQ(DecodeRange(name, *EncodeRange(RunRange(1, 2, true))), RunRange(1, 2, true));
  EXPECT_EQ(*EncodeRange(RunRange(1, 2, true)), 65536 + 0x8000 + 2);
  for (SelRange r : {kRangeWhole, kRangeWholeOut, kRangeCaretBefore, kRangeCaretAfter})
    EXPECT_EQ(DecodeRange(power, *EncodeRange(r)), r);
  // These codes name no form and decode to the whole object for a matrix and for a name alike.
  for (RangeCode never = -8; never <= -5; ++never) {
    EXPECT_EQ(DecodeRange(matrix, never), kRangeWhole);
    EXPECT_EQ(DecodeRange(name, never), kRangeWhole);
  }
  EXPECT_EQ(DecodeRange(power, 65537), kRangeWhole);  // a run of a type that takes none
  EXPECT_EQ(DecodeRange(name, -65536), kRangeWhole);
  // Cells decode clamped to the matrix.
  ObjHandle small = NewMatrixObj(3, 3);
  // Cells list the column before the row, the reverse of BlockRange: row 2 and column 1 come out
  // as 1, 2, and the ends 9 and 7 are both cut to 3.
  EXPECT_EQ(RangeToCells(small, BlockRange(2, 1, 9, 7)), (CellRange{1, 2, 3, 3}));
  // A caret beside a matrix becomes an empty span of columns over all its rows, at column 3 after
  // it and at column 0 before it.
  EXPECT_EQ(RangeToCells(small, kRangeCaretAfter), (CellRange{3, 0, 3, 3}));
  EXPECT_EQ(RangeToCells(small, kRangeCaretBefore), (CellRange{0, 0, 0, 3}));
  EXPECT_EQ(RangeToCells(small, kRangeWholeOut), (CellRange{0, 0, 3, 3}));
  for (ObjHandle obj : {matrix, name, power, small}) DisposeObj(obj);
}

using SelPartsTest = test::NotebookTest;

// The second argument tells computing from copying. Copying takes the characters 1..3 of 12345 as
// the text 23, while computing cannot use part of a number and takes the whole integer. Carets
// give no object in either mode.
TEST_F(SelPartsTest, CopyingCharactersOfAnIntegerGivesANumberText) {
  ObjHandle n = NewInt(12345);
  SelEntry entry{n, RunRange(1, 3)};
  ObjHandle copied = ExtractSelPart(entry, false);
  EXPECT_EQ(Describe(copied), "n23");
  ObjHandle computed = ExtractSelPart(entry, true);
  EXPECT_EQ(Describe(computed), "i12345");
  EXPECT_EQ(ExtractSelPart({n, kRangeCaretAfter}, false), kNoObj);
  EXPECT_EQ(ExtractSelPart({n, kRangeCaretBefore}, true), kNoObj);
  EXPECT_EQ(ExtractSelPart({n, RunRange(2, 2)}, false), kNoObj);  // an empty run copies nothing
  for (ObjHandle obj : {n, copied, computed}) DisposeObj(obj);
}

TEST_F(SelPartsTest, ExtractTakesRunsBlocksAndTextByKind) {
  ObjHandle sum = NewSum3(NewName("a"), NewName("b"), NewName("c"));
  ObjHandle name = NewName("alpha");
  ObjHandle matrix = NewMatrixObj(2, 2);
  // Cells are numbered row by row, so the matrix is 1 2 over 3 4 and a block of its second column
  // yields 2 and 4.
  for (int k = 0; k < 4; ++k) SetChild(matrix, k, NewInt(k + 1));
  struct Case {
    SelEntry entry;
    bool computing;
    const char* copy;
  } cases[] = {
      {{sum, RunRange(1, 3)}, false, "+('b,'c)"},
      {{sum, RunRange(1, 2)}, false, "'b"},
      {{sum, RunRange(2, 90)}, true, "'c"},
      {{sum, kRangeWholeOut}, false, "+('a,'b,'c)"},
      {{name, RunRange(1, 3)}, false, "'lp"},
      {{name, RunRange(1, 3)}, true, "'alpha"},
      {{name, RunRange(3, 9, true)}, false, "'ha"},
      {{matrix, BlockRange(0, 1, 5, 2)}, false, "m2x1(i2,i4)"},
      {{matrix, BlockRange(1, 1, 1, 2)}, false, "null"},
      {{matrix, RunRange(0, 1)}, false, "m2x2(i1,i2,i3,i4)"},
  };
  // A run of one term gives the term itself, not a sum of one. A block with no rows gives no
  // object, and a run on a matrix, which takes blocks instead, gives the whole matrix.
  for (const Case& c : cases) {
    ObjHandle part = ExtractSelPart(c.entry, c.computing);
    EXPECT_EQ(Describe(part), c.copy);
    DisposeObj(part);
  }
  for (ObjHandle obj : {sum, name, matrix}) DisposeObj(obj);
}

TEST_F(SelPartsTest, ADeclaredNameIsCutAsTextAndBoundAgainWhereItStands) {
  ObjHandle decl = NewDeclarationByName("xy", kKindVariable, Root());
  ObjHandle shortDecl = NewDeclarationByName("y", kKindVariable, Root());
  ObjHandle a = NewAssumption(NewBoundVar(decl));
  Append(Root(), {a});
  // Cutting "xy" to "y" must not keep the binding to xy: the shortened name is looked up again and
  // finds the declaration of y. Computing below keeps the whole name and its binding.
  ObjHandle y = ExtractSelPart({ChildAt(a, 0), RunRange(1, 2)}, false);
  ASSERT_EQ(TypeOf(y), 'v');
  EXPECT_EQ(getvardef(y), shortDecl);
  ObjHandle whole = ExtractSelPart({ChildAt(a, 0), RunRange(1, 2)}, true);
  EXPECT_EQ(getvardef(whole), decl);
  DisposeObj(y);
  DisposeObj(whole);
}

TEST_F(SelPartsTest, DLinearCheckComesFromTheEngine) {
  // Accepts just the runs that end at 2, so the outcome below shows whether the engine was asked:
  // 0..1 is refused and 0..2 passes.
  struct NoSplit : EngineServices {
    bool CheckDLinearRange(ObjHandle, int, int end) override { return end == 2; }
  } engine;
  // The engine is a local object, so the previous one must be put back before this test returns.
  EngineServices* previous = InstallEngineServices(&engine);
  ObjHandle product = NewProduct3(NewName("a"), NewName("b"), NewName("c"));
  EXPECT_EQ(RunGuarded([&] { ExtractSelPart({product, RunRange(0, 1)}, true); }), kErrDLinearRun);
  ObjHandle copy = ExtractSelPart({product, RunRange(0, 1)}, false);  // copying never checks
  EXPECT_EQ(Describe(copy), "'a");
  DisposeObj(copy);
  copy = ExtractSelPart({product, RunRange(0, 2)}, true);
  EXPECT_EQ(Describe(copy), "*('a,'b)");
  DisposeObj(copy);
  DisposeObj(product);
  InstallEngineServices(previous);
}

TEST_F(SelPartsTest, ReplaceInsertsIntoRunsAndMultipliesAtCarets) {
  // The result is assigned back because the call may return a different object, as it does when
  // the whole list is replaced; the handle passed in must not be used after that.
  ObjHandle sum = NewSum(NewName("a"), NewName("b"));
  sum = ReplaceSelPart(sum, RunRange(2, 2), NewName("c"));  // 2 x 65537: insert as child 2
  EXPECT_EQ(Describe(sum), "+('a,'b,'c)");
  sum = ReplaceSelPart(sum, RunRange(0, 2), NewName("d"));
  EXPECT_EQ(Describe(sum), "+('d,'c)");
  sum = ReplaceSelPart(sum, RunRange(1, 1), NewName("e"));  // into the middle
  EXPECT_EQ(Describe(sum), "+('d,'e,'c)");
  ObjHandle whole = ReplaceSelPart(sum, RunRange(0, 3), NewName("w"));  // the whole list
  EXPECT_EQ(Describe(whole), "'w");
  ObjHandle fraction = NewQuotient(NewName("x"), NewName("y"));
  // A quotient has no list to insert into, so a caret after it builds a product with the value on
  // the right, and a caret before puts the value on the left.
  ObjHandle after = ReplaceSelPart(fraction, kRangeCaretAfter, NewName("z"));
  EXPECT_EQ(Describe(after), "*(/('x,'y),'z)");
  ObjHandle before = ReplaceSelPart(whole, kRangeCaretBefore, NewName("v"));
  EXPECT_EQ(Describe(before), "*('v,'w)");
  ObjHandle inLeaf = ReplaceSelPart(before, kRangeWhole, NewInt(7));
  EXPECT_EQ(Describe(inLeaf), "i7");
  // Just these two trees are left to free; the others were consumed by the calls above.
  DisposeObj(after);
  DisposeObj(inLeaf);
}

TEST_F(SelPartsTest, ReplaceFillsAMatrixBlockOrOpensColumns) {
  ObjHandle matrix = NewMatrixObj(2, 3);
  for (int k = 0; k < 6; ++k) SetChild(matrix, k, NewInt(k));
  ObjHandle pair = NewMatrixObj(1, 2);
  SetChild(pair, 0, NewName("p"));
  SetChild(pair, 1, NewName("q"));
  // A caret before the third column spanning both rows: two columns open there.
  EXPECT_EQ(ReplaceSelPart(matrix, BlockRange(0, 2, 2, 2), pair), matrix);
  EXPECT_EQ(Describe(matrix), "m2x5(i0,i1,'p,'q,i2,i3,i4,'p,'q,i5)");
  // A caret between rows 0 and 1 over column 0 only: the opened row's other cells hold '?'.
  ReplaceSelPart(matrix, BlockRange(1, 0, 1, 1), NewName("r"));
  EXPECT_EQ(Describe(matrix), "m3x5(i0,i1,'p,'q,i2,'r,?,?,?,?,i3,i4,'p,'q,i5)");
  // The whole matrix is replaced.
  ObjHandle whole = ReplaceSelPart(matrix, BlockRange(0, 0, 3, 5), NewName("s"));
  EXPECT_EQ(Describe(whole), "'s");
  DisposeObj(whole);
}

TEST_F(SelPartsTest, AFailedMatrixFillLeavesTheMatrixAsItWas) {
  // A type whose copying always fails, placed in the second cell of the value, makes the fill
  // break off after the first cell has been copied.
  DupOps().Register('E', [](ObjHandle) -> ObjHandle { Fail(kErrUserInterrupt); });
  DisposeOps().Register('E', DisposeDeep);
  ObjHandle matrix = NewMatrixObj(2, 3);
  for (int k = 0; k < 6; ++k) SetChild(matrix, k, NewInt(k));
  ObjHandle value = NewMatrixObj(1, 2);
  SetChild(value, 0, NewName("ok"));
  SetChild(value, 1, NewObj('E', 0));
  // Counted once both matrices exist. The difference of 3 is the value matrix, its name and its
  // failing object, so copies made before the failure must be gone as well.
  uint32_t live = GetObjPoolStats().liveHandles;
  EXPECT_EQ(RunGuarded([&] { ReplaceSelPart(matrix, BlockRange(0, 0, 2, 2), value); }),
            kErrUserInterrupt);  // the second cell copies the failing one
  EXPECT_EQ(Describe(matrix), "m2x3(i0,i1,i2,i3,i4,i5)");
  EXPECT_EQ(GetObjPoolStats().liveHandles, live - 3);  // the value's records are freed
  DisposeObj(matrix);
  // The tables are shared beyond this test, so the type is taken out again, after the last record
  // that needed it has been freed.
  DupOps().Register('E', nullptr);
  DisposeOps().Register('E', nullptr);
}

TEST_F(SelPartsTest, CutTextRangeClampsAndFreesAnEmptyLeaf) {
  ObjHandle name = NewName("abcdef");
  EXPECT_EQ(CutTextRange(name, -4, 3), name);
  EXPECT_EQ(Describe(name), "'abc");
  EXPECT_EQ(CutTextRange(name, 2, 99), name);
  EXPECT_EQ(Describe(name), "'c");
  uint32_t live = GetObjPoolStats().liveHandles;
  EXPECT_EQ(CutTextRange(name, 1, 1), kNoObj);
  EXPECT_EQ(GetObjPoolStats().liveHandles, live - 1);
}

}  // namespace
}  // namespace zv
