#include "derive/encode.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/declaration_hold.h"
#include "core/declaration_index.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "core/name_text.h"
#include "core/number_text.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/table_record.h"
#include "core/typed_forms_hold.h"
#include "core/undo_journal.h"
#include "core/change_report.h"
#include "core/view_services.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/statement_flags.h"
#include "derive/working_statements.h"
#include "numeric/knowledge.h"

namespace zv {
namespace {

constexpr int kMaxEncodeDepth = 10000;

// The encoder's state, one for the process (the notebooks are encoded one at a time).
struct EncodeState {
  // The pass under way is a full one: names are bound or declared, number texts converted.
  bool fullEncode = false;
  // Declarations of one name twice in a theory are reported after a full re-encode.
  bool reportDuplicates = true;
  // How deep the encoding is in the tree.
  int depth = 0;
  // The notebook whose command limits the questions, and the rows that command leaves alone
  // (sorted): their undeclared names are not asked about while it runs.
  ObjHandle limitedRoot = kNoObj;
  std::vector<uint32_t> rowsLeftAlone;
  // The full re-encode under way is one of the limited notebook's.
  bool limited = false;
  // It passed over an undeclared name of a row left alone: the declarations stay marked
  // changed, so that a later computation encodes fully again and asks about it.
  bool namesPassedOver = false;
};
EncodeState gEncode;

// Encoding recurses over the tree; a tree deeper than the engine handles stops with 604 before
// the C++ stack does.
class DepthGuard {
 public:
  DepthGuard() {
    if (++gEncode.depth > kMaxEncodeDepth) {
      --gEncode.depth;
      Fail(kErrRunawayRecursion);
    }
  }
  ~DepthGuard() { --gEncode.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

bool IsFunctionClass(ObjHandle obj) { return obj && DeclaredClass(obj) > kClassOperator; }

void EncodeChildren(ObjHandle obj) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) EncodeObj(child);
}

void EncodeNothing(ObjHandle) {}

// The row an object lies in: its nearest structural ancestor whose parent is a container.
ObjHandle RowOf(ObjHandle obj) {
  ObjHandle row = OwningProp(obj);
  while (row && ParentOf(row) && !IsContainer(ParentOf(row))) row = OwningProp(ParentOf(row));
  return row;
}

// Whether a full encode passes over an undeclared name: one in a row the command under way
// leaves alone, while questions may be asked.
bool PassedOver(ObjHandle name) {
  if (!gEncode.limited || !gEncode.fullEncode || !AskToDeclare() || DeclarationsHeld())
    return false;
  const ObjHandle row = RowOf(name);
  return row && std::binary_search(gEncode.rowsLeftAlone.begin(), gEncode.rowsLeftAlone.end(),
                                   row.value);
}

void EncodeName(ObjHandle name) {
  if (PassedOver(name)) {
    if (TryBindName(name) != 'v') gEncode.namesPassedOver = true;
    return;
  }
  BindOrDeclare(name, gEncode.fullEncode, false);
}

// Whether the pass encodes what was typed (brackets, number texts): a full one, unless typed
// forms are held.
bool EncodesTypedForms() { return gEncode.fullEncode && !TypedFormsHeld(); }

void EncodeNumberText(ObjHandle number) {
  if (!EncodesTypedForms()) return;
  ConvertNumberText(number);
  Changes().Relayout(number);
  PollInterrupt();
}

// Whether the parentheses follow a name passed over in a product, f(x): they say f is applied,
// which the question about f proposes when its row is computed.
bool FollowsPassedOverName(ObjHandle parens) {
  const ObjHandle parent = ParentOf(parens);
  const int index = IndexInParent(parens);
  if (TypeOf(parent) != '*' || index == 0) return false;
  const ObjHandle name = ChildAt(parent, index - 1);
  return name && TypeOf(name) == '\'' && PassedOver(name);
}

void EncodeParens(ObjHandle parens) {
  if (!EncodesTypedForms() || ChildCount(parens) == 0 || !ParentOf(parens) ||
      FollowsPassedOverName(parens))
    return EncodeChildren(parens);
  EncodeChildren(parens);
  ObjHandle parent = ParentOf(parens);
  int index = IndexInParent(parens);
  ObjHandle content = TakeChild(parens, 0);
  SetChild(parent, index, content);
  Changes().Relayout(content);
}

// A function followed by its argument in a product becomes an application (unless typed forms
// are held).
void EncodeProduct(ObjHandle product) {
  EncodeChildren(product);
  if (TypedFormsHeld()) return;
  bool changed = false;
  for (int i = ChildCount(product) - 2; i >= 0; --i) {
    if (!IsFunctionClass(ChildAt(product, i)) || IsFunctionClass(ChildAt(product, i + 1))) continue;
    UndoUpdateSaved(product);
    changed = true;
    if (ChildCount(product) == 2) {
      Hdr(product).type = ';';
      break;
    }
    ObjHandle function = TakeChild(product, i);
    ObjHandle argument = TakeChild(product, i + 1);
    DeleteChildRange(product, i + 1, i + 2);
    SetChild(product, i, NewBinary(';', function, argument));
  }
  if (changed) Changes().Relayout(product);
}

// An application whose function is no longer one turns back into a product, merged into the
// product around it (unless typed forms are held).
void EncodeApplication(ObjHandle application) {
  EncodeChildren(application);
  if (TypedFormsHeld()) return;
  if (IsFunctionClass(ChildAt(application, 0)) && !IsFunctionClass(ChildAt(application, 1)))
    return;
  UndoUpdateSaved(application);
  Hdr(application).type = '*';
  ObjHandle parent = ParentOf(application);
  if (parent && TypeOf(parent) == '*') {
    int index = IndexInParent(application);
    ObjHandle first = TakeChild(application, 0);
    ObjHandle second = TakeChild(application, 1);
    SetChild(parent, index, first);
    InsertChild(parent, index + 1, second);
    Changes().Relayout(parent);
    return;
  }
  Changes().Relayout(application);
}

// A table's header: a product of two factors, y x, becomes the application y(x); the parts of an
// application are encoded without turning it back into a product. The cell editor is left as
// typed.
void EncodeTable(ObjHandle table) {
  ObjHandle header = ChildAt(table, 0);
  if (!header) return;
  if ((TypeOf(header) == '*' && ChildCount(header) == 2) || TypeOf(header) == ';') {
    EncodeChildren(header);
    if (TypeOf(header) == '*') {
      UndoUpdateSaved(header);
      Hdr(header).type = ';';
      InvalSizeUp(header);
    }
  } else {
    EncodeObj(header);
  }
  Changes().Relayout(table);
}

void EncodeDeclaration(ObjHandle declaration) {
  while (ChildAt(declaration, 0) && TypeOf(ChildAt(declaration, 0)) == '(' &&
         ChildCount(ChildAt(declaration, 0)) > 0)
    SetChild(declaration, 0, TakeChild(ChildAt(declaration, 0), 0));
}

OpTable<void(ObjHandle)> MakeEncodeOps() {
  OpTable<void(ObjHandle)> table("UnEncode");
  table.Register(kOperatorTypes, EncodeChildren);
  table.Register(kPlotTypes, EncodeChildren);
  table.Register(kContainerTypes, EncodeChildren);
  table.Register("ACHIP", EncodeChildren);
  table.Register('N', EncodeTable);
  table.Register("?`inrvBQ", EncodeNothing);
  table.Register('\'', EncodeName);
  table.Register('n', EncodeNumberText);
  table.Register('(', EncodeParens);
  table.Register('*', EncodeProduct);
  table.Register(';', EncodeApplication);
  table.Register('V', EncodeDeclaration);
  return table;
}

OpTable<void(ObjHandle)> gEncodeOps = MakeEncodeOps();

// The container's own user declarations, into its table (the current theory's).
void DeclareOwn(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop || TypeOf(prop) != 'V' || DeclBuiltinId(prop) != 0) continue;
    int kind = DeclKind(prop);
    DeclareKnowledge(prop, kind == kKindFunction ? kClassFunction : kind);
  }
}

// The container's working statements and independence declarations, in order; a failure is
// shown and ends this container's fill.
void FillOwn(ObjHandle container) {
  int failure = RunGuarded([&] {
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!prop) continue;
      if (IsStatement(prop) && HasStatementFlag(prop, kStatementDefinition)) {
        if (!IsRelation(ExpressionOf(prop))) {
          SetDefinitionFlag(prop, false);
          continue;
        }
        bool recorded = false;
        for (char k : {'=', '<', '>', '[', ']', 'd', 'f', 'o'})
          if (RecordDefinition(prop, kNoObj, k) == 0) {
            recorded = true;
            break;
          }
        if (!recorded) SetDefinitionFlag(prop, false);
      } else if (TypeOf(prop) == 'I') {
        RecordIndependence(prop, gEncode.fullEncode);
      } else if (TypeOf(prop) == 'N' && (TableOf(prop).flags & kTableWorking)) {
        TableDefines(prop, kNoObj, gEncode.fullEncode);
      }
    }
  });
  if (failure != 0 && failure != kErrIntermediateName) {
    ClearFailing();
    // No alert comes up while a conclusion is recomputed.
    if (!gReplaying) AlertById(failure);
  }
}

// The container's table: what the enclosing container knows, its own declarations, then (with
// fill) its working statements; then the same for the containers inside it.
void BuildKnowledge(ObjHandle container, ObjHandle enclosing, bool fill) {
  BeginTheoryKnowledge(container, enclosing);
  SetCurrentTheory(container);
  DeclareOwn(container);
  if (fill) FillOwn(container);
  SetCurrentTheory(kNoObj);
  for (int i = FirstProp(container); i < ChildCount(container); ++i)
    if (ObjHandle prop = ChildAt(container, i); prop && IsContainer(prop))
      BuildKnowledge(prop, container, fill);
}

void ReportDuplicate(ObjHandle declaration, ObjHandle other, ObjHandle name) {
  ClearSelection();
  Changes().Expose(other);
  if (Select_Nowin(other, kRangeWhole) != nullptr) {
    Changes().Expose(declaration);
  } else {
    ClearSelection();
    Changes().Expose(declaration);
    Select_Nowin(declaration, kRangeWhole);
  }
  AlertWithObj(kErrDeclaredTwice, name);
}

// Whether a name is declared twice in the container (or in a container inside it), or in the
// container and the one enclosing it.
bool DeclaredTwice(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop) continue;
    if (IsContainer(prop) && DeclaredTwice(prop)) return true;
    if (TypeOf(prop) != 'V') continue;
    ObjHandle name = DeclName(prop);
    if (!name || TypeOf(name) != '\'') continue;
    ObjHandle first = FindDeclByName(container, TextPayload(name));
    ObjHandle enclosing = ParentOf(container);
    if ((first && first != prop) || (enclosing && FindDeclByName(enclosing, TextPayload(name))))
      return true;
  }
  return false;
}

void CheckDuplicateDeclarations(ObjHandle container) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop) continue;
    if (IsContainer(prop)) CheckDuplicateDeclarations(prop);
    if (TypeOf(prop) != 'V') continue;
    ObjHandle name = DeclName(prop);
    if (name && TypeOf(name) == '\'') {
      ObjHandle first = FindDeclByName(container, TextPayload(name));
      if (first && first != prop) ReportDuplicate(prop, first, name);
      ObjHandle enclosing = ParentOf(container);
      ObjHandle outer = enclosing ? FindDeclByName(enclosing, TextPayload(name)) : kNoObj;
      if (outer) ReportDuplicate(prop, outer, name);
    } else if (name && TypeOf(name) != '?') {
      Changes().Expose(prop);
      ClearSelection();
      Select_Nowin(prop, kRangeWhole);
      FailWithObj(kErrBadDeclaredName, name);
    }
  }
}

// The name a row defines: the left side of its equation, f = ... or f(?x) = ... (a product of
// the name and its arguments until encoded, an application after).
const char* DefinedName(ObjHandle row) {
  if (!IsStatement(row)) return nullptr;
  ObjHandle equation = ExpressionOf(row);
  if (!equation || TypeOf(equation) != '=' || ChildCount(equation) < 2) return nullptr;
  ObjHandle left = ChildAt(equation, 0);
  while (left && TypeOf(left) == '(' && ChildCount(left) > 0) left = ChildAt(left, 0);
  if (left && (TypeOf(left) == '*' || TypeOf(left) == ';') && ChildCount(left) > 0)
    left = ChildAt(left, 0);
  return left ? NameText(left) : nullptr;
}

void CollectNames(ObjHandle obj, std::set<std::string>& names) {
  DepthGuard depth;
  if (const char* text = NameText(obj)) names.insert(text);
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
    if (ObjHandle child = ChildAt(obj, i)) CollectNames(child, names);
}

void CollectRows(ObjHandle container, std::vector<ObjHandle>& rows) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    ObjHandle prop = ChildAt(container, i);
    if (!prop) continue;
    rows.push_back(prop);
    if (IsContainer(prop)) CollectRows(prop, rows);
  }
}

// Rows every computation reads: working statements and tables, independence declarations, and
// the plots and tags of graphs (a graph computes them whenever it is drawn).
bool IsAlwaysComputed(ObjHandle row) {
  if (IsStatement(row) && HasStatementFlag(row, kStatementDefinition)) return true;
  if (TypeOf(row) == 'I') return true;
  if (TypeOf(row) == 'N' && (TableOf(row).flags & kTableWorking)) return true;
  for (ObjHandle up = ParentOf(row); up; up = ParentOf(up))
    if (IsGraph(up)) return true;
  return false;
}

// The rows of the notebook a command on the selection leaves alone: all but the rows of the
// selection (a selected container holds its rows), the rows every computation reads, and the
// rows that define a name those use (f(?x) = ... for f(3)), and theirs in turn. Containers are
// never left alone. Their handles, sorted; none with nothing selected.
std::vector<uint32_t> RowsLeftAlone(ObjHandle root, const Selection& selection) {
  std::vector<ObjHandle> rows;
  CollectRows(root, rows);
  std::vector<ObjHandle> selectedRows;
  for (int i = 0, n = SelectionCount(selection); i < n; ++i) {
    const ObjHandle obj = selection.entries[i].obj;
    if (obj && IsLiveHandle(obj))
      if (const ObjHandle row = RowOf(obj)) selectedRows.push_back(row);
  }
  if (selectedRows.empty()) return {};
  std::set<std::string> used;
  std::vector<bool> computed(rows.size(), false);
  const auto take = [&](size_t i) {
    computed[i] = true;
    CollectNames(rows[i], used);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    bool selected = IsAlwaysComputed(rows[i]);
    for (size_t k = 0; k < selectedRows.size() && !selected; ++k)
      selected = selectedRows[k] == rows[i] || IsWithin(rows[i], selectedRows[k]);
    if (selected) take(i);
  }
  for (bool grown = true; grown;) {
    grown = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (computed[i]) continue;
      const char* defined = DefinedName(rows[i]);
      if (!defined || !used.contains(defined)) continue;
      take(i);
      grown = true;
    }
  }
  std::vector<uint32_t> leftAlone;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!computed[i] && !IsContainer(rows[i])) leftAlone.push_back(rows[i].value);
  std::sort(leftAlone.begin(), leftAlone.end());
  return leftAlone;
}

// Whether the re-encode of root is one a command limits, for its lifetime (also when a
// failure ends it); the names it passes over are counted afresh.
class LimitedEncodeScope {
 public:
  explicit LimitedEncodeScope(ObjHandle root) : saved_(gEncode.limited) {
    gEncode.limited = root && root == gEncode.limitedRoot;
    gEncode.namesPassedOver = false;
  }
  ~LimitedEncodeScope() { gEncode.limited = saved_; }
  LimitedEncodeScope(const LimitedEncodeScope&) = delete;
  LimitedEncodeScope& operator=(const LimitedEncodeScope&) = delete;

 private:
  bool saved_;
};

// Clears the full-encode state when an encode ends, also by a failure.
class EncodeScope {
 public:
  explicit EncodeScope(bool full) { gEncode.fullEncode = full; }
  ~EncodeScope() { gEncode.fullEncode = false; }
  EncodeScope(const EncodeScope&) = delete;
  EncodeScope& operator=(const EncodeScope&) = delete;
};

}  // namespace

SelectionQuestionsScope::SelectionQuestionsScope()
    : savedRoot_(gEncode.limitedRoot), savedRows_(std::move(gEncode.rowsLeftAlone)) {
  const ObjHandle root = CurrentRoot();
  const Selection* selection = CurrentSelection();
  gEncode.rowsLeftAlone = root && selection ? RowsLeftAlone(root, *selection) : std::vector<uint32_t>{};
  gEncode.limitedRoot = gEncode.rowsLeftAlone.empty() ? kNoObj : root;
}

SelectionQuestionsScope::~SelectionQuestionsScope() {
  gEncode.limitedRoot = savedRoot_;
  gEncode.rowsLeftAlone = std::move(savedRows_);
}

OpTable<void(ObjHandle)>& EncodeOps() { return gEncodeOps; }

void EncodeObj(ObjHandle obj) {
  if (!obj) AssertionFailure("EncodeObj1");
  DepthGuard depth;
  gEncodeOps(obj);
}

void EncodeNotebook(ObjHandle root, bool full) {
  Selection* selection = CurrentSelection();
  int count = selection ? SelectionCount(*selection) : 0;
  // Entries on parentheses about to disappear move to what they hold.
  for (int i = 0; full && !TypedFormsHeld() && i < count; ++i) {
    SelEntry& entry = selection->entries[i];
    if (!entry.obj || !IsLiveHandle(entry.obj) || TypeOf(entry.obj) != '(') continue;
    while (TypeOf(entry.obj) == '(' && ChildCount(entry.obj) > 0 && ChildAt(entry.obj, 0))
      entry.obj = ChildAt(entry.obj, 0);
    entry.range = kRangeWhole;
  }
  EncodeScope scope(full);
  DeclarationIndexScope declarations;
  EncodeObj(root);
  // An application has no runs: entries on one become the whole of it.
  for (int i = 0; i < count; ++i) {
    SelEntry& entry = selection->entries[i];
    if (entry.obj && IsLiveHandle(entry.obj) && TypeOf(entry.obj) == ';' &&
        !IsWholeRange(entry.range) && !IsCaretCode(entry.range))
      entry.range = kRangeWhole;
  }
  EncodeKnowledgeTree(root);
}

void AllocKnowledgeTree(ObjHandle root) {
  ClearKnowledge();
  BuildKnowledge(root, kNoObj, false);
}

void EncodeKnowledgeTree(ObjHandle root) {
  ClearKnowledge();
  BuildKnowledge(root, kNoObj, true);
}

bool ReEncodeAll(ObjHandle root) {
  SetAskToDeclare(true);
  const LimitedEncodeScope limit(root);
  const bool report = gEncode.reportDuplicates && !gReplaying;
  // While a name is declared twice the person is shown the declarations to put right, and the
  // rows keep what was typed (brackets, number texts) until they are: names are bound, nothing
  // is rewritten for a computation that the alert stops.
  const bool declaredTwice = report && DeclaredTwice(root);
  try {
    for (int pass = 0; pass < kMaxEncodePasses; ++pass) {
      ClearKnowledgeDirty();
      AllocKnowledgeTree(root);
      EncodeNotebook(root, !declaredTwice);
      if (!KnowledgeDirty()) break;
      PollInterrupt();
    }
  } catch (const Failure&) {
    // An encoding stopped part-way leaves the knowledge tables half built: the next computation
    // builds them again.
    MarkKnowledgeDirty();
    throw;
  }
  if (gEncode.namesPassedOver) MarkKnowledgeDirty();
  if (report) CheckDuplicateDeclarations(root);
  return !declaredTwice;
}

DuplicateReportsOff::DuplicateReportsOff() : saved_(gEncode.reportDuplicates) {
  gEncode.reportDuplicates = false;
}
DuplicateReportsOff::~DuplicateReportsOff() { gEncode.reportDuplicates = saved_; }

bool ReEncodeIfDirty() {
  ObjHandle root = CurrentRoot();
  if (!root || (!EncodeDirty() && !KnowledgeDirty())) return true;
  bool declarationsSound = true;
  if (KnowledgeDirty()) declarationsSound = ReEncodeAll(root);
  else EncodeNotebook(root, false);
  ClearEncodeMarks();
  if (gEncode.namesPassedOver) MarkKnowledgeDirty();
  return declarationsSound;
}

}  // namespace zv
