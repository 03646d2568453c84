// The view's per-type tables are built from the record-type table: every type that notebooks
// hold has every handler the view asks for, from the start (nothing is registered at run time),
// and only the types no notebook holds go without layout.
#include <string>

#include "core/object_types.h"
#include "tests/view/layout_fixture.h"
#include "view/edit/key_handlers.h"
#include "view/layout/layout.h"
#include "view/select/click.h"
#include "view/select/highlight.h"
#include "view/select/hover.h"

namespace zv::test {
namespace {

using TypeCoverageTest = LayoutTest;

// The types without Size and Draw handlers are those the table marks refused: embedded objects
// 'P', and the internal ',' and 'f' nodes.
TEST_F(TypeCoverageTest, EveryKnownTypeHasLayoutHandlers) {
  std::string missing, refused;
  for (int c = kFirstObjType; c <= kLastObjType; ++c) {
    const auto type = static_cast<ObjType>(c);
    if (!TypeInfo(type).known) continue;
    if (TypeInfo(type).use == TypeUse::kRefused) refused += type;
    if (SizeOps().Find(type) == nullptr || DrawOps().Find(type) == nullptr) missing += type;
  }
  EXPECT_EQ(refused, ",Pf");
  EXPECT_EQ(missing, refused);
}

// Every type that notebooks hold (the reader builds it, by typing or by a record, or the engine
// computes it) has the handlers of every question the view asks about it: size, draw, click,
// cursor, highlight and key.
TEST_F(TypeCoverageTest, EveryTypeTheReaderBuildsHasEveryViewHandler) {
  std::string missing;
  for (int c = kFirstObjType; c <= kLastObjType; ++c) {
    const auto type = static_cast<ObjType>(c);
    const ObjTypeInfo& info = TypeInfo(type);
    if (!info.known || info.use != TypeUse::kBuilt) continue;
    const std::string name = std::string(" ") + info.name + "; ";
    if (SizeOps().Find(type) == nullptr) missing += "size" + name;
    if (DrawOps().Find(type) == nullptr) missing += "draw" + name;
    if (!HasClickHandler(type)) missing += "click" + name;
    if (!HasCursorHandler(type)) missing += "cursor" + name;
    if (!HasHiliteHandler(type)) missing += "highlight" + name;
    if (KeyOps().Find(type) == nullptr || KeyOps().Find(type) == KeyUnknown) missing += "key" + name;
  }
  EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace zv::test
