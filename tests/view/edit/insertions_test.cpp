// Index numbers, random numbers and the computations sent by key.
#include <cstring>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "tests/view/edit/typing_fixture.h"
#include "view/edit/command_codes.h"
#include "view/edit/computed_insertions.h"
#include "view/edit/router.h"
#include "view/edit/templates.h"

namespace zv::test {
namespace {

bool RowPlusColumnFromOne(InsertIndexRequest& request) {
  request.mode = 2;
  std::strcpy(request.start, "1");
  request.matrixLevel = 0;
  return true;
}

TEST_F(TypingTest, IndexNumbersComeFromTheCellsPosition) {
  ObjHandle matrix = NewMatrixObj(3, 3);
  for (int i = 0; i < 9; ++i) SetChild(matrix, i, NewQuestion());
  AddStatement(matrix);
  Select_Nowin(ChildAt(matrix, 4), kRangeWhole);
  SetInsertIndexDialog(RowPlusColumnFromOne);
  DoCommand(kCmdGenerateIndexNumber);
  SetInsertIndexDialog(nullptr);
  EXPECT_EQ(Tree(), "A:(m 3x3 ? ? ? ? 3 ? ? ? ?)");
  // Outside a matrix there is nothing to number (650), and the document stays as it was.
  AddStatement(NewName("x"));
  ClearSelection();
  Select_Nowin(ChildAt(ChildAt(Root(), FirstProp(Root()) + 1), 0), kRangeWhole);
  SetInsertIndexDialog(RowPlusColumnFromOne);
  DoCommand(kCmdGenerateIndexNumber);
  SetInsertIndexDialog(nullptr);
  ASSERT_EQ(host_.boxes.size(), 1u);
  EXPECT_NE(host_.boxes[0].text.find("inside a matrix"), std::string::npos);
  // Without the dialog the command is cancelled.
  DoCommand(kCmdGenerateIndexNumber);
  EXPECT_EQ(Tree(), "A:(m 3x3 ? ? ? ? 3 ? ? ? ?); A:x");
}

TEST_F(TypingTest, RandomNumbersComeFromThePoolSlot) {
  const double first = EntropySlotValue(0);
  Type("{Stmt}");
  DoCommand(kCmdRandomNumber);
  ObjHandle prop = ChildAt(Root(), FirstProp(Root()));
  EXPECT_DOUBLE_EQ(GetRealValue(ChildAt(prop, 0)), first);
  EXPECT_NE(EntropySlotValue(0), first);
}

TEST_F(TypingTest, RoundingByKeyAddsAnAssumptionBelowAndAsksForCalculate) {
  // The built-in's name as the engine's theory would give it.
  static BuiltinNaming engine;
  engine =
      InstallBuiltinNaming({[](int id) { return id == 38 ? NewName("round") : engine.nameFor(id); },
                            [](ObjHandle obj) { return engine.idOf(obj); }});
  ObjHandle x = NewName("x");
  AddStatement(x);
  AddStatement(NewName("z"));
  Select_Nowin(x, kRangeWhole);
  DoCommand(0x8001);
  EXPECT_EQ(Tree(), "A:x; A:(; round x); A:z");
  EXPECT_EQ(Sel(), "(A (; round x)) W");
  EXPECT_EQ(host_.beeps, 1);  // no derivation layer runs Calculate here
  InstallBuiltinNaming(engine);
}

}  // namespace
}  // namespace zv::test
