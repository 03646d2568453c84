// Every record type the object table knows is laid out and drawn by the view, except the kinds
// listed as not laid out yet: embedded objects 'P', and the internal ',' and 'f' nodes.
#include <string>

#include "core/object_types.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"

namespace zv::test {
namespace {

using TypeCoverageTest = LayoutTest;

TEST_F(TypeCoverageTest, EveryKnownTypeHasLayoutHandlers) {
  InstallNotebookViewServices();
  const std::string pending = "P,f";
  std::string missing;
  for (int c = kFirstObjType; c <= kLastObjType; ++c) {
    const auto type = static_cast<ObjType>(c);
    if (TypeInfo(type).type != type || pending.find(type) != std::string::npos) continue;
    if (SizeOps().Find(type) == nullptr || DrawOps().Find(type) == nullptr) missing += type;
  }
  EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace zv::test
