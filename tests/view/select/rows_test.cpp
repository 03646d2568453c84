// The layout and drawing of notebook rows: theories, statements, page breaks and the marks of
// folded rows.
#include <algorithm>
#include <string>

#include "base/app_strings.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/propositions.h"
#include "view/layout/sentence_props.h"

namespace zv::test {
namespace {

// Records images, frames and colour changes besides lines and text.
class RowPort : public FixedWidthPort {
 public:
  void strImage(int id, const Zone&) override { ops.push_back("icon " + std::to_string(id)); }
  void frameZone(const Zone&, int, const RGBColour&, int, int) override { ops.push_back("frame"); }
  void setColors(const RGBColour*, const RGBColour*) override {}
  void eraseZone(const Zone&) override {}
  void eraseArea(const Region&) override {}
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [&](const std::string& op) {
      return op.compare(0, prefix.size(), prefix) == 0;
    }));
  }
};

class RowsTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    UseLayoutPort(&rowPort_);
    Layout().updateRect = rowPort_.bounds;
    Layout().style.iconMode = 3;
    root_ = NewCaseTheory();  // a theory of its own stands for a notebook's rows
    // Conclusions are freed like assumptions when the engine has not registered them.
    if (DisposeOps().Find('C') == nullptr) DisposeOps().Register('C', DisposeProp);
  }
  void TearDown() override {
    DisposeObj(root_);
    LayoutTest::TearDown();
  }
  ObjHandle Row(const char* name, int level = 0, ObjType type = 'A') {
    ObjHandle prop = NewAssumption(NewName(name));
    Hdr(prop).type = type;
    Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
    InsertChild(root_, ChildCount(root_), prop);
    return prop;
  }
  void Paint() {
    rowPort_.ops.clear();
    SizeAtLevel(root_, kNormalLevel);
    DrawAtOrigin(root_);
  }

  RowPort rowPort_;
  ObjHandle root_;
};

TEST_F(RowsTest, AStatementRowIsAtLeastAsHighAsItsIcon) {
  ObjHandle a = Row("x");
  Layout().iconSize = 32;  // icons taller than the text
  Layout().iconHalf = 16;
  SizeAtLevel(a, kNormalLevel);
  const LayoutContext& c = Layout();
  EXPECT_EQ(BoxHeight(a), 2 * (c.iconHalf + c.lineWidth));
  const Zone& text = Hdr(ChildAt(a, 0)).box;
  EXPECT_EQ(text.left, c.iconSize + c.quarterUnit);
  EXPECT_EQ(text.top + text.axis, Hdr(a).box.axis);  // on the row's axis
  EXPECT_EQ(BoxWidth(a), BoxWidth(ChildAt(a, 0)) + c.iconSize + c.unit);
}

TEST_F(RowsTest, AFoldedBlockWithFiveHiddenRowsShowsEightDots) {
  ObjHandle top = Row("abcdefghijkl");  // wide enough for every dot
  for (const char* name : {"b", "c", "d", "e", "f"}) Row(name, 1);
  Row("g");
  Hdr(top).flags |= kObjCollapsed;
  Paint();
  EXPECT_EQ(rowPort_.Count("dot"), 8);
  EXPECT_TRUE(Hdr(ChildAt(root_, FirstProp(root_) + 1)).flags & kObjHidden);
  // Locked as well: a short line instead of the dots.
  Hdr(top).flags |= kObjLocked;
  Paint();
  EXPECT_EQ(rowPort_.Count("dot"), 0);
}

TEST_F(RowsTest, IconsFollowTheIconMode) {
  Row("a");
  Row("c", 0, 'C');
  Paint();
  EXPECT_EQ(rowPort_.Count("icon 8202"), 1);  // assumption, 8-pixel icons
  EXPECT_EQ(rowPort_.Count("icon 8204"), 1);  // conclusion
  EXPECT_EQ(rowPort_.Count("icon 8218"), 1);  // the case theory
  Layout().style.iconMode = 4;                // theories, sentences and graphs only
  Paint();
  EXPECT_EQ(rowPort_.Count("icon 820"), 0);
  EXPECT_EQ(rowPort_.Count("icon 8218"), 1);
  Layout().style.iconMode = 0;
  Paint();
  EXPECT_EQ(rowPort_.Count("icon"), 0);
}

// A printed page shows the icons only for "Always", the theories' alone for "Graphs Only", and
// none for "Unless Printing" (which the screen shows them for) or "Never".
TEST_F(RowsTest, PrintedPagesShowIconsOnlyAsTheModeSays) {
  Row("a");
  struct Case {
    int mode;
    int statementIcons, theoryIcons;
  };
  for (const Case& mode : {Case{3, 1, 1}, Case{2, 0, 0}, Case{4, 0, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(mode.mode);
    Layout().style.iconMode = mode.mode;
    UsePrintedIcons();
    Paint();
    EXPECT_EQ(rowPort_.Count("icon 8202"), mode.statementIcons);
    EXPECT_EQ(rowPort_.Count("icon 8218"), mode.theoryIcons);
  }
}

TEST_F(RowsTest, AConclusionWithAnErrorIsWiderAndShowsItsMessage) {
  InitStringCache();
  ObjHandle c = Row("c", 0, 'C');
  Paint();
  const int32_t plain = BoxWidth(c);
  Slot(c, kStatementErrorWord).int32 = 755;
  InvalSizeUp(c);
  Hdr(root_).flags &= static_cast<uint8_t>(~kObjSizeValid);
  Paint();
  EXPECT_EQ(BoxWidth(c), plain + 30 * Layout().levelSize[kScriptLevel]);
  bool message = false;
  for (const auto& t : rowPort_.texts) message |= t.text.find("Cannot") != std::string::npos;
  EXPECT_TRUE(message);
  FreeStringCache();
}

TEST_F(RowsTest, APageBreakIsAnIconSquare) {
  ObjHandle b = NewObj('B', 0);
  InsertChild(root_, ChildCount(root_), b);
  SizeAtLevel(b, kNormalLevel);
  EXPECT_EQ(BoxWidth(b), Layout().iconSize + 2 * Layout().lineWidth);
  Paint();
  EXPECT_EQ(rowPort_.Count("icon 8224"), 1);
  EXPECT_EQ(rowPort_.Count("frame"), 1);
}

TEST_F(RowsTest, ADeclarationIsASentenceWithItsPopupsAndName) {
  InitStringCache();
  ObjHandle decl = NewDeclaration(NewName("alpha"), kKindVariable);
  InsertChild(root_, ChildCount(root_), decl);
  Paint();
  std::string drawn;
  for (const auto& t : rowPort_.texts) drawn += t.text + "|";
  EXPECT_EQ(drawn, " A |2| named |alpha| behaves as |" +
                       std::to_string(Decl(decl).behaviour.value) + "|.|");
  EXPECT_EQ(rowPort_.Count("icon 8214"), 1);
  EXPECT_EQ(rowPort_.Count("frame"), 2);  // the two pop-ups
  // The name sits after the first pop-up, on the first line's axis.
  const Zone& name = Hdr(ChildAt(decl, 0)).box;
  EXPECT_GT(name.left, Decl(decl).kind.zone.right);
  FreeStringCache();
}

}  // namespace
}  // namespace zv::test
