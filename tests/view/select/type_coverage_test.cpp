// The view's per-type tables are built from the record-type table: every type that notebooks
// hold has every handler the view asks for, from the start (nothing is registered at run time),
// and only the types no notebook holds go without layout.
#include <string>

#include "core/constructors.h"
#include "core/dup_dispose.h"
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
    if (!HasLayoutHandlers(type)) missing += type;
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
    if (!HasLayoutHandlers(type)) missing += "size and draw" + name;
    if (!HasClickHandler(type)) missing += "click" + name;
    if (!HasCursorHandler(type)) missing += "cursor" + name;
    if (!HasHiliteHandler(type)) missing += "highlight" + name;
    if (KeyOps().Find(type) == nullptr || KeyOps().Find(type) == KeyUnknown) missing += "key" + name;
  }
  EXPECT_EQ(missing, "");
}

// A record of a type the view has no handlers for (here '#', a character that names no type)
// gets answers that mean nothing: no selection, no help, no highlight. Debug builds stop at each
// such question, to show the gap. (Laying such a record out stops the program.)
TEST_F(TypeCoverageTest, QuestionsAboutATypeWithoutHandlersAnswerNothing) {
  ObjHandle node = NewNary('#', 2);
  const ZonePoint p{0, 0};
  SelEntry out{};
  HoverAnswer answer;
  Zone rect{};
  EXPECT_DEBUG_DEATH(ClickOps()(node, p, p, out), "UnClick");
  EXPECT_DEBUG_DEATH(CursorOps()(node, p, answer), "UnCursor");
  bool shown = false;
  EXPECT_DEBUG_DEATH(shown = HiliteOps()(node, SelRange{}, rect), "UnHilite");
  EXPECT_FALSE(shown);
  EXPECT_EQ(out.obj, kNoObj);
  EXPECT_EQ(answer.help, 0);
  DisposeDeep(node);
}

}  // namespace
}  // namespace zv::test
