// The variables of a new graph when the selection does not name them (the Graph Variables
// question, answered by the scripted host), the ranges from declared bounds, and tags: the title
// tag added from its command (golden image "tag"), and a tag that has no comment to place.
#include "graphs/graph_variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "algebra/name_list.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "derive/encode.h"
#include "derive/working_statements.h"
#include "exprtext/expr_text.h"
#include "graphs/default_ranges.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/tag_plots.h"
#include "graphs/title_tag.h"
#include "richtext/comments.h"
#include "tests/graphs/graph_fixture.h"

namespace zv::test {
namespace {

using GraphVariablesTest = GraphTest;

// Two rows needing one dependent: whichever row the user checks stands, the other gives way.
// Three rows needing one: the rows after the toggled one give way first.
TEST(GraphVarChecksTest, TheNeededNumberStaysCheckedAndTheToggledRowGivesWayLast) {
  const struct {
    std::vector<bool> before;
    int toggled, needed;
    std::vector<bool> after;
  } cases[] = {
      {{true, true}, 0, 1, {true, false}},    // row 0 checked: row 1 unchecks
      {{false, false}, 0, 1, {false, true}},  // row 0 unchecked: row 1 checks
      {{true, true}, 1, 1, {false, true}},
      {{true, true, true}, 2, 1, {false, false, true}},
      {{false, false, false}, 0, 2, {false, true, true}},
      {{false, true, false}, 1, 1, {false, true, false}},  // already balanced
      {{true, true}, 0, 7, {true, true}},                  // more than the rows: all
      {{true, false}, 0, -1, {false, false}},              // fewer than none: none
  };
  for (const auto& c : cases) {
    bool checks[kMaxGraphVarRows] = {};
    const int rows = static_cast<int>(c.before.size());
    for (int i = 0; i < rows; ++i) checks[i] = c.before[static_cast<size_t>(i)];
    BalanceGraphVarChecks(checks, rows, c.toggled, c.needed);
    EXPECT_EQ(std::vector<bool>(checks, checks + rows), c.after)
        << "toggled " << c.toggled << " needed " << c.needed;
  }
}

// The rows each kind asks about: letters, dependent by default, and the dependent count needed.
TEST(GraphVarChecksTest, RowsOfTheKinds) {
  const struct {
    GraphKind kind;
    std::string letters, dependent;
    int needed;
  } cases[] = {
      {kKindCurve, "xy", "01", 1},        {kKindPolarCurve, "r\xCF", "10", 1},
      {kKindParametric, "xyt", "110", 2}, {kKindContour, "xyA", "001", 1},
      {kKindDensity, "xyD", "001", 1},    {kKindSurface, "xyz", "001", 1},
      {kKindScatter, "xyn", "110", 2},
      {kKindSpherical, "r\xCF\xC6", "100", 1}, {kKindCylindrical, "r\xCFz", "100", 1},
      {kKindVectorField3D, "xyzF", "0001", 1}, {kKindComplexColour, "RIyx", "0011", 2},
  };
  for (const auto& c : cases) {
    const GraphVariableNeeds needs = CountGraphVariables(c.kind);
    const AxisLetters rows = SelectAxisLetters(c.kind);
    std::string letters, dependent;
    for (int i = 0; i < needs.Rows(); ++i) {
      letters += rows.letters[i];
      dependent += rows.dependent[i] ? '1' : '0';
    }
    EXPECT_EQ(letters, c.letters) << c.kind;
    EXPECT_EQ(dependent, c.dependent) << c.kind;
    EXPECT_EQ(needs.dependent, c.needed) << c.kind;
  }
}

TEST_F(GraphVariablesTest, RangesFromDeclaredBounds) {
  const struct {
    const char *lower, *upper, *range;
  } cases[] = {
      {nullptr, nullptr, "-3:3"},    {"2", nullptr, "2:4"}, {"0", nullptr, "0:3"},
      {"-1", nullptr, "-1:0"},       {nullptr, "5", "0:5"}, {nullptr, "0", "-3:0"},
      {nullptr, "-2", "-4:-2"},      {"1", "2", "1:2"},     {"1/0", "2", "0:2"},
      {"sqrt(-1)", nullptr, "-3:3"},
  };
  for (const auto& c : cases) {
    OwnedObj lower(c.lower ? Parse(c.lower) : kNoObj), upper(c.upper ? Parse(c.upper) : kNoObj);
    OwnedObj range(GoodRangeFromBounds(lower.get(), upper.get()));
    EXPECT_EQ(Print(range.get()), c.range)
        << (c.lower ? c.lower : "-") << " " << (c.upper ? c.upper : "-");
  }
}

// t declared 0 < t < 2: a parametric curve runs over 0...2.
TEST_F(GraphVariablesTest, AParametricCurveRunsOverItsParametersBounds) {
  ObjHandle bounds[] = {Assume("'t>0"), Assume("'t<2")};
  ReEncodeAll(Root());
  for (ObjHandle bound : bounds)
    ASSERT_EQ(RunGuarded([&] { SetDeclarationOn(bound, true, true); }), 0);
  ReEncodeIfDirty();
  ObjHandle graph = GraphOfBoth("'x=cos('t)", "'y=sin('t)", kKindParametric);
  ASSERT_TRUE(IsGraph(graph));
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  EXPECT_EQ(Print(ChildAt(curve, 2)), "t=0:2");
}

// With nothing selected, Curve asks which declared names stand on its two rows. The user picks
// t for the x axis and the list's first entry for the y axis: the curve is (t, a fresh name)
// over t. Cancel makes no graph.
TEST_F(GraphVariablesTest, NothingSelectedAsksForTheVariables) {
  NewDeclarationByName("k", kKindVariable, Root());
  const int before = ChildCount(Root());
  ClearSelection();
  ASSERT_EQ(RunGuarded([] { NewGraphCommand(kKindCurve); }), 0);
  EXPECT_EQ(ChildCount(Root()), before);
  ASSERT_EQ(host.graphVariablesOffered.size(), 1u);
  const GraphVariablesRequest& offered = host.graphVariablesOffered[0];
  EXPECT_EQ(offered.rows, 2);
  EXPECT_EQ(offered.dependentNeeded, 1);
  EXPECT_TRUE(offered.rolesEditable);
  EXPECT_EQ(std::string() + offered.varRows[0].letter + offered.varRows[1].letter, "xy");
  EXPECT_TRUE(offered.varRows[0].axis && offered.varRows[1].axis);
  EXPECT_FALSE(offered.varRows[0].isDependent);
  EXPECT_TRUE(offered.varRows[1].isDependent);
  // x and y, declared, stand on the rows of their letters.
  EXPECT_GT(offered.varRows[0].selectedIndex, 0);
  EXPECT_GT(offered.varRows[1].selectedIndex, 0);

  host.AnswerNextGraphVariables([](GraphVariablesRequest& request) {
    // The row of t in the list the dialog shows (after its first entry).
    for (int row = 1; row <= NameListCount(); ++row) {
      OwnedObj name(NameListItem(row));
      if (name.get() && Print(name.get()) == "t") request.varRows[0].selectedIndex = row;
    }
    request.varRows[1].selectedIndex = 0;
    return true;
  });
  ASSERT_EQ(RunGuarded([] { NewGraphCommand(kKindCurve); }), 0);
  ASSERT_EQ(ChildCount(Root()), before + 1);
  ObjHandle graph = ChildAt(Root(), before);
  ASSERT_TRUE(IsGraph(graph));
  ObjHandle curve = ChildAt(graph, ChildCount(graph) - 1);
  ASSERT_EQ(TypeOf(curve), 'L');
  const std::string point = Print(ChildAt(curve, 1));
  EXPECT_EQ(point.substr(0, 3), "[t,") << point;
  EXPECT_NE(point, "[t,?]");
  EXPECT_EQ(Print(ChildAt(curve, 2)), "t=left:right");
}

// A curve's equation that names its one dependent and one independent variable asks nothing; a
// kind of two independent variables always asks. Contour of z = x y: three rows, x axis, y axis
// and "Contour", with x and y on the rows of their letters and the third row dependent; Cancel
// makes no graph.
TEST_F(GraphVariablesTest, KindsOfTwoIndependentVariablesAlwaysAsk) {
  ASSERT_TRUE(GraphOf("'y='x^2"));
  EXPECT_TRUE(host.graphVariablesOffered.empty());
  ClearSelection();
  ObjHandle statement = Assume("'z='x*'y");
  ReEncodeAll(Root());
  Select(statement);
  const int before = ChildCount(Root());
  // The rows' names as the dialog's list shows them; then Cancel.
  std::string shown;
  host.AnswerNextGraphVariables([&shown](GraphVariablesRequest& request) {
    for (int row = 0; row < request.rows; ++row) {
      OwnedObj name(request.varRows[row].selectedIndex > 0 ? NameListItem(request.varRows[row].selectedIndex) : kNoObj);
      shown += name.get() ? Print(name.get()) : "-";
    }
    return false;
  });
  ASSERT_EQ(RunGuarded([] { NewGraphCommand(kKindContour); }), 0);
  EXPECT_EQ(ChildCount(Root()), before);
  EXPECT_EQ(shown, "xyz");
  ASSERT_EQ(host.graphVariablesOffered.size(), 1u);
  const GraphVariablesRequest& offered = host.graphVariablesOffered[0];
  ASSERT_EQ(offered.rows, 3);
  EXPECT_EQ(std::string() + offered.varRows[0].letter + offered.varRows[1].letter + offered.varRows[2].letter, "xyA");
  EXPECT_TRUE(offered.varRows[0].axis && offered.varRows[1].axis && !offered.varRows[2].axis);
  EXPECT_FALSE(offered.varRows[0].isDependent || offered.varRows[1].isDependent);
  EXPECT_TRUE(offered.varRows[2].isDependent);
}

class TagTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    RegisterCommentRecords();
  }
};

// Graph > Add Title Tag on a parabola: "Tag Text" proposes "abcd"; the title typed is placed at
// the middle of the graph's top edge by a tag followed by its comment, one level deeper.
TEST_F(TagTest, ATitleTagOnACurve) {
  ObjHandle graph = GraphOf("'y='x^2/3");
  ASSERT_TRUE(graph);
  const int plots = ChildCount(graph);
  ASSERT_EQ(RunGuarded(AddTitleTag), 0);  // cancelled
  EXPECT_EQ(ChildCount(graph), plots);
  ASSERT_EQ(host.tagTextsOffered.size(), 1u);
  EXPECT_STREQ(host.tagTextsOffered[0].tagText, "abcd");

  host.AnswerNextTagText([](TagTextRequest& request) {
    std::strcpy(request.tagText, "Parabola");
    return true;
  });
  ASSERT_EQ(RunGuarded(AddTitleTag), 0);
  ASSERT_EQ(ChildCount(graph), plots + 2);
  ObjHandle tag = ChildAt(graph, plots), comment = ChildAt(graph, plots + 1);
  ASSERT_EQ(TypeOf(tag), 'Y');
  ASSERT_EQ(TypeOf(comment), 'Q');
  EXPECT_EQ(Hdr(comment).outlineLevel, Hdr(tag).outlineLevel + 1);
  EXPECT_EQ(Print(ChildAt(tag, 1)), "[(left+right)/2,top]");
  EXPECT_EQ(GetTextComment1(tag), comment);
  int failure = -1;
  auto image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  // The title's ink lies around the middle of the top edge, over the curve's empty region.
  const int middle = (plotArea.left + plotArea.right) / 2;
  EXPECT_GT(InkIn(*image, middle - 40, plotArea.top - 12, middle + 40, plotArea.top + 12), 20);
  ExpectMatchesGolden(*image, "tag");

  // With a stem, a line runs from the tag point to the lower left corner.
  SetChoiceByValue(PlotOf(tag).choice[1], kStemMenu, kWithStem);
  RedrawGraph(graph, false);
  image = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  const int x = plotArea.left + (plotArea.right - plotArea.left) / 4;
  const int y = plotArea.top + (plotArea.bottom - plotArea.top) / 2;
  EXPECT_GT(InkIn(*image, x - 3, y - 3, x + 3, y + 3), 0);
}

// A title tag on a surface stands over the rendered picture, at the middle of its top face.
TEST_F(TagTest, ATitleTagOnASurface) {
  ObjHandle graph = GraphOf("'z='x*'y", kKindSurface);
  ASSERT_TRUE(graph);
  host.AnswerNextTagText([](TagTextRequest& request) {
    std::strcpy(request.tagText, "Saddle");
    return true;
  });
  ASSERT_EQ(RunGuarded(AddTitleTag), 0);
  ObjHandle tag = ChildAt(graph, ChildCount(graph) - 2);
  ASSERT_EQ(TypeOf(tag), 'Y');
  EXPECT_EQ(Print(ChildAt(tag, 1)), "[(west+east)/2,(south+north)/2,top]");
  int failure = -1;
  auto withTag = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  DeleteChildRange(graph, ChildCount(graph) - 2, ChildCount(graph));
  RedrawGraph(graph, false);
  auto without = Render(graph, &failure);
  ASSERT_EQ(failure, 0);
  // The title's letters are ink the picture without it does not have.
  EXPECT_GT(InkIn(*withTag, 0, 0, kImageWidth, kImageHeight),
            InkIn(*without, 0, 0, kImageWidth, kImageHeight) + 20);
}

// A tag whose next proposition is not its comment one level deeper fails at the first draw,
// showing its message in the graph.
TEST_F(TagTest, ATagWithoutItsCommentFailsWithItsMessage) {
  ObjHandle graph = GraphOf("'y='x");
  ASSERT_TRUE(graph);
  {
    OwnedObj tag(NewTagPlot(Parse("[0,0]"), Parse("[0,0]")));
    AppendProp(tag.release(), graph);
  }
  ReEncodeAll(Root());
  RedrawGraph(graph, false);
  int failure = -1;
  auto image = Render(graph, &failure);
  EXPECT_EQ(failure, kErrTagNeedsComment);
  EXPECT_GT(CountColour(*image, kFailureInk), 0);
}

}  // namespace
}  // namespace zv::test
