// The grab steps of the graphing macros name what the selection says, keep the name when an edit
// of the selection is recomputed into the conclusion, and take their subscripts from the
// notebook's macro name counter.
#include "derive/graph_macro_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class GraphMacroStepsTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    NewDeclarationByName("x", kKindVariable, Root());
  }
  // Grab step id on the whole relation of statement.
  void Grab(ObjHandle statement, int id) {
    ClearSelection();
    Select(ChildAt(statement, 0));
    GrabSelection(id);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < PropCount(); ++i)
      if (TypeOf(PropAt(i)) == 'A' || TypeOf(PropAt(i)) == 'C') texts.push_back(Text(PropAt(i)));
    return texts;
  }
};

TEST_F(GraphMacroStepsTest, GrabbedPartsKeepTheirNamesWhenTheirSourceIsEdited) {
  ObjHandle equation = Assume("'x^2='x+2");
  ObjHandle relation = Assume("'x<3");
  ASSERT_EQ(TakeMacroNameIndex(2), 1);
  Grab(equation, kComputationGrabLeftSide);
  Grab(equation, kComputationGrabRightSide);
  ASSERT_EQ(TakeMacroNameIndex(2), 3);
  Grab(relation, kComputationGrabExpression);
  Grab(relation, kComputationGrabExpression2);
  // y and GrabExp are declared where the selection stands.
  EXPECT_TRUE(FindDeclByName(Root(), "y"));
  EXPECT_TRUE(FindDeclByName(Root(), "GrabExp"));
  // Each conclusion stands under its source; the new names are not encoded in this notebook.
  const std::vector<std::string> made{"x^2=x+2", "'y_1=x^2",         "'y_2=x+2",
                                      "x<3",     "'GrabExp_3=(x<3)", "'GrabExp_4=(x<3)"};
  EXPECT_EQ(Texts(), made);

  // Another macro takes the counter on meanwhile: the recompute keeps the recorded subscripts.
  TakeMacroNameIndex(2);
  Edit(equation, "'x^2='x+5");
  Edit(relation, "'x<-1");
  ASSERT_EQ(Recompute(), 0);
  const std::vector<std::string> edited{"x^2=x+5", "'y_1=x^2",          "'y_2=x+5",
                                        "x<-1",    "'GrabExp_3=(x<-1)", "'GrabExp_4=(x<-1)"};
  EXPECT_EQ(Texts(), edited);
}

TEST_F(GraphMacroStepsTest, TheCounterAdvancesByTheNamesTakenAndStartsAgainPastTheFileLimit) {
  struct Case {
    int counter, names, first, after;
  };
  const Case cases[] = {
      {-1, 1, 1, 1},         {0, 2, 1, 2},    {5, 2, 6, 7},
      {1021, 2, 1022, 1023}, {1022, 2, 1, 2}, {1023, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Doc().settings.macroNameCounter = c.counter;
    EXPECT_EQ(TakeMacroNameIndex(c.names), c.first) << c.counter;
    EXPECT_EQ(Doc().settings.macroNameCounter, c.after) << c.counter;
  }
}

}  // namespace
}  // namespace zv::test
