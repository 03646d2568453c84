#include "algebra/name_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "algebra/equiv.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr size_t kStartCapacity = 20;

struct ListBoxRegistration {
  int itemId = 0;
  bool used = false;
  std::string title;
};

struct NameList {
  std::vector<ObjHandle> entries;  // owned
  bool built = false;
  bool subscripts = false;
  bool constants = false;
  bool matrices = false;
  bool noneItem = false;
  ListBoxRegistration boxes[kMaxNameListBoxes];
};

NameList gList;

void DisposeEntries() {
  for (ObjHandle entry : gList.entries) DisposeObj(entry);
  gList.entries.clear();
}

bool WantedAtTop(ObjHandle declaration) {
  switch (DeclKind(declaration)) {
    case kKindVariable: return true;
    case kKindConstant: return gList.constants;
    case kKindMatrix: return gList.matrices;
    default: return false;
  }
}

// A row's name: its declared name at the top level, else the name of the row it hangs off
// subscripted by the row's code. Names are bound to their declarations, so that they compare
// equal to the variables a dialog preselects and can be used as they are.
ObjHandle NameListEntry(const KnowledgeRow& row, ObjHandle parentName) {
  if (!parentName) return NewBoundVar(row.declaration);
  ObjHandle subscript = GenSubAppear(row.code);
  return NewSubscript(DupObj(parentName), subscript);
}

// Appends a row's name; returns it.
ObjHandle AddNameToList(const KnowledgeRow& row, ObjHandle parentName) {
  if (gList.entries.size() == gList.entries.capacity())
    gList.entries.reserve(std::max(kStartCapacity, 2 * gList.entries.capacity()));
  ObjHandle name = NameListEntry(row, parentName);
  gList.entries.push_back(name);
  return name;
}

// Walks the table in order, each row's sub-table right after the row when subscripted names are
// wanted. Sub-tables nest one level per subscript, so the walk keeps its own stack.
void CollectNames(KnowledgeTableId table) {
  struct Level {
    KnowledgeTableId table;
    int next;
    ObjHandle parentName;  // null at the top level
  };
  std::vector<Level> levels{{table, 0, kNoObj}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next >= KnowledgeRowCount(level.table)) {
      levels.pop_back();
      continue;
    }
    KnowledgeRow row = KnowledgeRowAt(level.table, level.next++);
    bool top = !level.parentName;
    if (!row.declaration || (top && !WantedAtTop(row.declaration))) continue;
    ObjHandle name = AddNameToList(row, level.parentName);
    if (gList.subscripts && row.subTable != kNoKnowledgeTable)
      levels.push_back({row.subTable, 0, name});
  }
}

const ListBoxRegistration* RegistrationOf(int itemId) {
  for (const ListBoxRegistration& box : gList.boxes)
    if (box.used && box.itemId == itemId) return &box;
  return nullptr;
}

int FirstNameRow() { return gList.noneItem ? 1 : 0; }

}  // namespace

void BuildNameList(bool subscripts, bool constants, bool matrices, bool noneItem) {
  if (KnowledgeRowCount(kTopKnowledgeTable) == 0) Fail(kErrNoUserNames);
  DisposeEntries();
  gList.built = true;
  gList.subscripts = subscripts;
  gList.constants = constants;
  gList.matrices = matrices;
  gList.noneItem = noneItem;
  CollectNames(kTopKnowledgeTable);
  for (ListBoxRegistration& box : gList.boxes) box = ListBoxRegistration{};
}

int NameListCount() { return gList.built ? static_cast<int>(gList.entries.size()) : -1; }

void FreeNameList() {
  DisposeEntries();
  gList.entries.shrink_to_fit();
  gList.built = false;
  for (ListBoxRegistration& box : gList.boxes) box = ListBoxRegistration{};
}

ObjHandle GenSubAppear(int32_t code) {
  int32_t index = code & 0xFFFF;
  switch (code >> 16) {
    // The code keeps an integer's low 16 bits: read them back as a signed value, so that the
    // usual negative subscripts show as they were written.
    case kIntegerSubscriptCode >> 16: return NewInt(static_cast<int16_t>(index));
    case kNameSubscriptCode >> 16:
      if (index < KnowledgeRowCount(kTopKnowledgeTable))
        return NewBoundVar(KnowledgeRowAt(kTopKnowledgeTable, index).declaration);
      break;
    default: break;
  }
  AssertionFailure("GenSubAppear");
}

std::unique_ptr<DialogListBox> PrepVarListBox(int itemId, ObjHandle selected, const char* title,
                                              DrawListRow drawRow) {
  if (!gList.built) AssertionFailure("must call PrepVarListBox");
  int selectedRow = -1;
  if (selected && IsVariable(selected)) {
    for (size_t i = 0; i < gList.entries.size(); ++i)
      if (ExprEqual(gList.entries[i], selected)) {
        selectedRow = static_cast<int>(i) + FirstNameRow();
        break;
      }
  }
  if (title) {
    ListBoxRegistration* free = nullptr;
    for (ListBoxRegistration& box : gList.boxes)
      if (!box.used) {
        free = &box;
        break;
      }
    if (!free) AssertionFailure("expand MAXLISTBOXES");
    *free = ListBoxRegistration{itemId, true, title};
  }
  ViewServices& view = View();
  int rows = static_cast<int>(gList.entries.size()) + FirstNameRow();
  return NewDialogListBox(itemId, rows, selectedRow, 3 * view.LayoutUnit() + view.RuleWidth(),
                          drawRow);
}

NameListRow NameListRowOf(const DialogListBox& box, int row) {
  if (gList.noneItem && row == 0) {
    const ListBoxRegistration* registration = RegistrationOf(box.itemId);
    if (!registration) AssertionFailure("drawNameItem");
    return {registration->title.c_str(), kNoObj};
  }
  int index = row - FirstNameRow();
  if (index >= 0 && static_cast<size_t>(index) < gList.entries.size())
    return {nullptr, gList.entries[static_cast<size_t>(index)]};
  return {};
}

ObjHandle NameListItem(int row) {
  int index = row - FirstNameRow();
  if (index < 0 || static_cast<size_t>(index) >= gList.entries.size()) return kNoObj;
  return DupObj(gList.entries[static_cast<size_t>(index)]);
}

int FindNameListRow(ObjHandle x) {
  if (!x) return -1;
  for (int row = FirstNameRow(); row < NameListCount() + FirstNameRow(); ++row) {
    OwnedObj name(NameListItem(row));
    if (name.get() && ExprEqual(name.get(), x)) return row;
  }
  return -1;
}

NameListScope::~NameListScope() {
  QuietPolls quiet;
  FreeNameList();
}

}  // namespace zv
