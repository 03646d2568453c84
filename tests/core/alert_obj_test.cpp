#include "core/alert_obj.h"

#include "base/errors.h"
#include "base/status_message.h"
#include "core/constructors.h"
#include "core/dup_dispose.h"
#include "core/numbers.h"
#include "tests/core/object_test_support.h"

namespace zv {
namespace {

using test::Describe;
using AlertObjTest = test::ObjectTest;

// A failure about a temporary record that is freed while the failure unwinds: the fault
// expression still shows a copy, and the freed record is never read.
TEST_F(AlertObjTest, TheFaultExpressionKeepsItsOwnCopy) {
  SetStatusMessage("pending");
  int id = RunGuarded([] {
    ObjHandle temp = NewSum(NewName("x"), NewInt(2));
    struct FreeOnUnwind {
      ObjHandle obj;
      ~FreeOnUnwind() { DisposeObj(obj); }
    } owner{temp};
    FailWithObj(kErrNotAConstant, temp);
  });
  EXPECT_EQ(id, kErrNotAConstant);
  EXPECT_EQ(AlertObj(), kNoObj);  // the record is gone
  EXPECT_EQ(Describe(AlertObjCopy()), "+('x,i2)");
  EXPECT_STREQ(StatusMessage(), "pending");  // a separate field
  SetStatusMessage("");
  ClearAlertObj();
  EXPECT_EQ(AlertObjCopy(), kNoObj);
}

TEST_F(AlertObjTest, RecordingAgainDropsTheCopyAndNamesAreOwned) {
  ObjHandle a = NewName("a");
  SetAlertObj(a);
  EXPECT_EQ(Describe(AlertObjCopy()), "'a");
  ObjHandle copy = AlertObjCopy();
  SetAlertObj(a);  // the same record keeps its copy
  EXPECT_EQ(AlertObjCopy(), copy);
  SetAlertObj(kNoObj);
  EXPECT_EQ(AlertObjCopy(), kNoObj);
  EXPECT_EQ(RunGuarded([] { FailWithName(kErrNotAConstant, "zeta"); }), kErrNotAConstant);
  EXPECT_EQ(Describe(AlertObj()), "'zeta");
  AlertWithObj(kErrNotAConstant, a);
  EXPECT_EQ(AlertObj(), kNoObj);
  ASSERT_FALSE(host.boxes.empty());
  AlertWithObjDispose(kErrNotAConstant, "b");
  DisposeObj(a);
}

}  // namespace
}  // namespace zv
