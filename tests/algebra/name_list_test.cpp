// Questions about declared names and the name lists of dialogs, over the knowledge table.
#include <string>
#include <vector>

#include "algebra/name_list.h"
#include "algebra/name_queries.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/view_services.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// Puts names into the knowledge table, then checks what the name list, its dialog boxes and two
// queries about names answer. Rows enter the table through Known, or through GetVarKnowledge for
// subscripted uses. BuildNameList fills one shared list from the table, which NameListCount,
// NameListItem and PrepVarListBox read, so building must come before preparing a box. The list and
// the table outlive a test, so TearDown empties both before it disposes the expressions the test
// kept.
class NamesTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    FreeNameList();
  }
  void TearDown() override {
    FreeNameList();
    // Comes before the disposal below, as rows may still hold independence handles that owned_
    // frees.
    ClearKnowledge();
    for (ObjHandle obj : owned_) DisposeObj(obj);
    AlgebraTest::TearDown();
  }

  // An expression freed by the fixture.
  ObjHandle Keep(ObjHandle obj) {
    // TearDown disposes each entry, so an object is kept once and must have no other owner. A name
    // parsed as the child of a new object, as for NewIndependence, is not kept itself.
    owned_.push_back(obj);
    return obj;
  }
  ObjHandle P(const char* text) { return Keep(Parse(text)); }
  // Gives the declaration of a name its row in the knowledge table.
  ObjHandle Known(const char* text, int kind = kKindVariable) {
    ObjHandle decl = kind == kKindVariable ? getvardef(P(text)) : DeclareTestName(text, kind);
    // Kinds other than functions are passed on as class codes unchanged, so the two sets of codes
    // must agree for them.
    DeclareKnowledge(decl, kind == kKindFunction ? kClassFunction : kind);
    return decl;
  }
  // The list's names, printed.
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    // Tries rows 0 through the count and skips empty ones, so names are found whether they start
    // at row 0 or 1. Without a list the count is -1 and the loop does not run.
    for (int row = 0; row < NameListCount() + 1; ++row)
      if (ObjHandle name = NameListItem(row)) {
        names.push_back(Print(name));
        DisposeObj(name);
      }
    return names;
  }

 private:
  std::vector<ObjHandle> owned_;
};

TEST_F(NamesTest, VarsInteractByTheirIndependenceDeclarations) {
  for (const char* name : {"x", "y", "z", "w", "u"}) Known(name);
  // One object serves the rows of both x and y, while z gets a separate one of the same kind. That
  // is why x with y gives true below and x with z gives false.
  ObjHandle eachOther = Keep(NewIndependence(Parse("[x,y]"), kIndependentOfEachOther));
  ObjHandle other = Keep(NewIndependence(Parse("z"), kIndependentOfEachOther));
  ObjHandle all = Keep(NewIndependence(Parse("u"), kIndependentOfAll));
  GetVarKnowledge(P("x"))->independence = eachOther;
  GetVarKnowledge(P("y"))->independence = eachOther;
  GetVarKnowledge(P("z"))->independence = other;
  GetVarKnowledge(P("u"))->independence = all;
  struct Case {
    const char* x;
    const char* y;
    bool expected;
  } cases[] = {
      {"x", "x", false}, {"pi", "x", true}, {"d", "x", false}, {"x", "d", false},
      {"x", "y", true},  {"x", "z", false},  // named by two declarations of "each other"
      {"x", "w", false}, {"w", "u", true},   {"u", "w", true}, {"u", "u", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VarsInteract(P(c.x), P(c.y)), c.expected) << c.x << ", " << c.y;
}

TEST_F(NamesTest, FindOtherVariableTakesTheFirstOfTheWantedClass) {
  // The names a and b are passed over, and null excludes nothing. In x*y+z, leaving out x and y
  // yields z. Asking for kClassConstant in pi*x+y without built-ins still yields y, so that class
  // does not shut out ordinary variables.
  struct Case {
    const char* tree;
    const char* a;
    const char* b;
    int commuteClass;
    bool builtins;
    const char* expected;
  } cases[] = {
      {"x*y+z", "x", "y", kClassScalar, false, "z"},
      {"x*y", "x", "y", kClassScalar, false, ""},
      {"pi*x+y", "x", nullptr, kClassConstant, false, "y"},  // pi is built in
      {"pi*x+y", "x", nullptr, kClassConstant, true, "pi"},
      {"A*x+B", "x", nullptr, kClassMatrix, false, "A"},
      {"A*x+B", "x", nullptr, kClassScalar, false, ""},
      {"f(x)+y", "y", nullptr, kClassScalar, false, "x"},  // f is an operator
      {"f(x)+y", "y", nullptr, kClassOperator, false, "f"},
      {"x_1+y", "x_1", nullptr, kClassScalar, false, "y"},  // x_1 is one variable
      {"x_2*y", "x_2.0", "y", kClassScalar, false, ""},     // equal numerically
      {"3+4", nullptr, nullptr, kClassScalar, true, ""},
  };
  for (const Case& c : cases) {
    ObjHandle found = FindOtherVariable(P(c.tree), c.a ? P(c.a) : kNoObj,
                                        c.b ? P(c.b) : kNoObj, c.commuteClass, c.builtins);
    EXPECT_EQ(found ? Print(found) : "", c.expected) << c.tree;
  }
}

TEST_F(NamesTest, AnEmptyTableHasNoNamesToList) {
  EXPECT_EQ(NameListCount(), -1);
  EXPECT_EQ(RunGuarded([] { BuildNameList(true, true, true, true); }), kErrNoUserNames);
  // The failed build leaves the count at -1, as if no list had been asked for.
  EXPECT_EQ(NameListCount(), -1);
  EXPECT_EQ(RunGuarded([this] { GetVarKnowledge(P("2")); }), kErrNoDeclaration);
}

TEST_F(NamesTest, TheSwitchesChooseTheKindsAndTheSubscriptedNames) {
  Known("x");
  Known("k");
  Known("c", kKindConstant);
  Known("M", kKindMatrix);
  Known("f", kKindFunction);
  // Subscripted uses get entries when their knowledge is asked for, one level per subscript.
  for (const char* used : {"x_3", "x_k", "x_[1,2]", "k_7"}) GetVarKnowledge(P(used));

  // The first switch adds subscripted names, the second constants and the third matrices; plain
  // variables are listed even with all of them off.
  BuildNameList(false, false, false, false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"x", "k"}));
  BuildNameList(false, true, false, false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"x", "k", "c"}));
  BuildNameList(true, true, true, false);
  // Each name is followed by its subscripted entries. The use x_[1,2] gave two of them, x_1 and
  // x_1_2. The function f has a row too but is not listed.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"x", "x_3", "x_k", "x_1", "x_1_2", "k", "k_7",
                                                "c", "M"}));
  EXPECT_EQ(NameListCount(), 9);
  // A name subscript is kept as its table row; an integer as its low 16 bits.
  ObjHandle k = Keep(GenSubAppear(kNameSubscriptCode + 1));
  // Rows count from 0 and k was declared second, after x, so its row is 1.
  EXPECT_EQ(Print(k), "k");
  // The low 16 bits are read as a signed number, so 0xFFFF comes back as -1.
  EXPECT_EQ(Print(Keep(GenSubAppear(kIntegerSubscriptCode + 0xFFFF))), "-1");
  EXPECT_THROW(GenSubAppear(0x30000), ProcessExit);
  EXPECT_EQ(host.boxes.back().text, "GenSubAppear");
}

// Layout unit 10, rules 2 wide.
class RowMetrics : public ViewServices {
 public:
  int LayoutUnit() override { return 10; }
  int RuleWidth() override { return 2; }
};

void IgnoreRow(DialogListBox&, int) {}

TEST_F(NamesTest, ListBoxesShowTheNoneRowWithTheirTitleAndPreselect) {
  Known("x");
  Known("y");
  GetVarKnowledge(P("x_3"));
  RowMetrics metrics;
  // The metrics object lives on the stack, so the previous services must be back in place before
  // the test returns.
  ViewServices* previous = InstallViewServices(&metrics);
  BuildNameList(true, false, false, true);
  std::unique_ptr<DialogListBox> box =
      PrepVarListBox(4456, P("x_3"), "arbitrary variable", IgnoreRow);
  EXPECT_EQ(box->itemId, 4456);
  // The count leaves out the none row: x, x_3 and y make 3, and the box has 4 rows.
  EXPECT_EQ(box->rows, NameListCount() + 1);
  EXPECT_EQ(box->selected, 2);  // after the none row and x
  // Equals three layout units of 10 plus one rule of 2.
  EXPECT_EQ(box->rowHeight, 32);
  EXPECT_EQ(box->draw, IgnoreRow);
  std::vector<std::string> shown;
  // Goes one row past the end, which must give neither a title nor a name.
  for (int row = 0; row < box->rows + 1; ++row) {
    const NameListRow content = NameListRowOf(*box, row);
    shown.push_back(content.title  ? std::string("title ") + content.title
                    : content.name ? Print(content.name)
                                   : "-");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"title arbitrary variable", "x", "x_3", "y", "-"}));
  EXPECT_EQ(NameListItem(0), kNoObj);
  EXPECT_EQ(NameListItem(4), kNoObj);
  EXPECT_EQ(PrepVarListBox(4460, P("z"), nullptr, IgnoreRow)->selected, -1);  // not in the list

  // Seven boxes may carry titles; building the list again frees them.
  for (int i = 1; i < kMaxNameListBoxes; ++i) PrepVarListBox(5000 + i, kNoObj, "t", IgnoreRow);
  BuildNameList(true, false, false, true);
  PrepVarListBox(6000, kNoObj, "again", IgnoreRow);
  // A box without a title takes no place; otherwise the loop below would already go over the
  // limit.
  std::unique_ptr<DialogListBox> untitled = PrepVarListBox(6001, kNoObj, nullptr, IgnoreRow);
  for (int i = 1; i < kMaxNameListBoxes; ++i) PrepVarListBox(7000 + i, kNoObj, "t", IgnoreRow);
  InstallViewServices(previous);

  EXPECT_THROW(PrepVarListBox(8000, kNoObj, "eighth", IgnoreRow), ProcessExit);
  EXPECT_EQ(host.boxes.back().text, "expand MAXLISTBOXES");
  ClearFailing();
  // Row 0 is the none row, and this box has no title to show there.
  EXPECT_THROW(NameListRowOf(*untitled, 0), ProcessExit);
  EXPECT_EQ(host.boxes.back().text, "drawNameItem");
  ClearFailing();
  FreeNameList();
  // With the list freed, even a box without title or preselection cannot be prepared.
  EXPECT_THROW(PrepVarListBox(4456, kNoObj, nullptr, IgnoreRow), ProcessExit);
  EXPECT_EQ(host.boxes.back().text, "must call PrepVarListBox");
}

}  // namespace
}  // namespace zv::test
