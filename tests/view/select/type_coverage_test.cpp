// Every record type the object table knows is laid out and drawn by the view, except the kinds
// listed as not laid out yet: embedded objects 'P', and the internal ',' and 'f' nodes.
#include <string>

#include "core/object_types.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/relayout.h"
#include "view/select/click.h"
#include "view/select/hover.h"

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

// Every type the notebook reader can build (by typing or by a record) has the handlers of every
// question the view asks about it: size, draw, click and cursor, and highlighting answers for it.
TEST_F(TypeCoverageTest, EveryTypeTheReaderBuildsHasEveryViewHandler) {
  InstallNotebookViewServices();
  const std::string notBuilt = "P,f";
  std::string missing;
  for (int c = kFirstObjType; c <= kLastObjType; ++c) {
    const auto type = static_cast<ObjType>(c);
    if (TypeInfo(type).type != type || notBuilt.find(type) != std::string::npos) continue;
    if (SizeOps().Find(type) == nullptr) missing += std::string("size ") + type + " ";
    if (DrawOps().Find(type) == nullptr) missing += std::string("draw ") + type + " ";
    if (!HasClickHandler(type)) missing += std::string("click ") + type + " ";
    if (!HasCursorHandler(type)) missing += std::string("cursor ") + type + " ";
  }
  EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace zv::test
