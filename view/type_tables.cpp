// The view's per-type tables (Size, Draw, Click, Cursor with its help ids, Hilite, Key), built as
// constants from the view's columns of the record-type table. A type that notebooks hold must
// have every one of these handlers: a row that lacks one does not compile.
#include <array>
#include <cstdint>

#include "core/object_types.h"
#include "view/edit/key_handlers.h"
#include "view/layout/comment_props.h"
#include "view/layout/graph_props.h"
#include "view/layout/handlers.h"
#include "view/layout/layout.h"
#include "view/layout/propositions.h"
#include "view/layout/sentence_props.h"
#include "view/layout/table_layout.h"
#include "view/select/click.h"
#include "view/select/highlight.h"
#include "view/select/hover.h"

namespace zv {
namespace {

// One record type's share of the table that the view needs. An OpCell may be empty, which its
// present flag tells, so a type without a handler can still have a row.
struct ViewRow {
  ObjType type;
  TypeUse use;
  OpCell<LayoutHandler> size;
  OpCell<LayoutHandler> draw;
  OpCell<void (*)(ObjHandle, ZonePoint, ZonePoint, SelEntry&)> click;
  OpCell<void (*)(ObjHandle, ZonePoint, HoverAnswer&)> cursor;
  int help;
  OpCell<bool (*)(ObjHandle, const SelRange&, Zone&)> hilite;
  OpCell<void (*)(ObjHandle, const SelEntry&)> key;
};

// Short names for the built column of core/record_types.def, whose value becomes the row's use.
constexpr TypeUse Built = TypeUse::kBuilt, Refused = TypeUse::kRefused;

// The macro turns each entry of the .def file into one ViewRow and drops the columns the view has
// no use for, such as children and dup. Its parameters must match the file's columns in number and
// order, and the initializer must follow the order of ViewRow's fields.
constexpr ViewRow kViewRows[] = {
#define ZV_RECORD_TYPE(type, name, nameId, children, props, first, built, dup, dispose, text, \
                       size, draw, click, cursor, help, hilite, key)                          \
  {type, built, size, draw, click, cursor, help, hilite, key},
#include "core/record_types.def"
#undef ZV_RECORD_TYPE
};

// The help id is not checked, being a plain number with no empty state.
constexpr bool HasEveryViewHandler(const ViewRow& row) {
  return row.size.present && row.draw.present && row.click.present && row.cursor.present &&
         row.hilite.present && row.key.present;
}

// Only built types are held to the full set; a row with another use may leave cells empty and then
// gets the tables' defaults.
constexpr bool EveryBuiltTypeHandled() {
  for (const ViewRow& row : kViewRows)
    if (row.use == TypeUse::kBuilt && !HasEveryViewHandler(row)) return false;
  return true;
}
static_assert(EveryBuiltTypeHandled(),
              "a record type that notebooks hold lacks a size, draw, click, cursor, hilite or key "
              "handler in core/record_types.def");

// One table of an operation from its column; an empty cell keeps the table's default.
template <class Table, class Handler>
constexpr Table Column(Table table, OpCell<Handler> ViewRow::*column) {
  // The member pointer picks the column: with &ViewRow::size, each row whose size cell is present
  // registers that handler under its type. The table is a by-value copy, filled and returned, so
  // the whole step can run at compile time.
  for (const ViewRow& row : kViewRows)
    if ((row.*column).present) table.Register(row.type, (row.*column).handler);
  return table;
}

// constinit makes the compiler build these tables, so they are ready before any dynamic
// initializer runs. They are not const, and the accessors below hand out references to them, so a
// later change to an entry is seen by all callers.
constinit OpTable<void(ObjHandle)> gSizeOps =
    Column(OpTable<void(ObjHandle)>("UnSize"), &ViewRow::size);
constinit OpTable<void(ObjHandle)> gDrawOps =
    Column(OpTable<void(ObjHandle)>("UnDraw"), &ViewRow::draw);
// From here on the tables also name a fallback handler, which stands for types whose cell is
// empty.
constinit OpTable<void(ObjHandle, ZonePoint, ZonePoint, SelEntry&)> gClickOps =
    Column(OpTable<void(ObjHandle, ZonePoint, ZonePoint, SelEntry&)>("UnClick", ClickUnhandled),
           &ViewRow::click);
constinit OpTable<void(ObjHandle, ZonePoint, HoverAnswer&)> gCursorOps =
    Column(OpTable<void(ObjHandle, ZonePoint, HoverAnswer&)>("UnCursor", CursorUnhandled),
           &ViewRow::cursor);
constinit OpTable<bool(ObjHandle, const SelRange&, Zone&)> gHiliteOps =
    Column(OpTable<bool(ObjHandle, const SelRange&, Zone&)>("UnHilite", HiliteUnhandled),
           &ViewRow::hilite);
constinit KeyTable gKeyOps = Column(KeyTable("UnKey", KeyUnknown), &ViewRow::key);

// The array starts zeroed, so a type without a row has help id 0. Ids are narrowed to 16 bits and
// must not exceed 32,767.
constexpr std::array<int16_t, kObjTypeCount> BuildHelpIds() {
  std::array<int16_t, kObjTypeCount> ids{};
  for (const ViewRow& row : kViewRows) ids[ObjTypeIndex(row.type)] = static_cast<int16_t>(row.help);
  return ids;
}
constexpr std::array<int16_t, kObjTypeCount> kHelpIds = BuildHelpIds();

}  // namespace

OpTable<void(ObjHandle)>& SizeOps() { return gSizeOps; }
OpTable<void(ObjHandle)>& DrawOps() { return gDrawOps; }
OpTable<void(ObjHandle, ZonePoint, ZonePoint, SelEntry&)>& ClickOps() { return gClickOps; }
OpTable<void(ObjHandle, ZonePoint, HoverAnswer&)>& CursorOps() { return gCursorOps; }
OpTable<bool(ObjHandle, const SelRange&, Zone&)>& HiliteOps() { return gHiliteOps; }
KeyTable& KeyOps() { return gKeyOps; }

// Going through unsigned char keeps the value from being negative, and the range check comes
// before the index is used; a value that is no record type gives 0.
int TypeHoverHelp(ObjType type) {
  const int c = static_cast<unsigned char>(type);
  return IsObjTypeChar(c) ? kHelpIds[ObjTypeIndex(c)] : 0;
}

}  // namespace zv
