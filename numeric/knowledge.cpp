#include "numeric/knowledge.h"

#include <cmath>
#include <deque>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/constructors.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/number_text.h"
#include "core/statement_record.h"
#include "numeric/contingencies.h"

namespace zv {
namespace {

constexpr int32_t kBadSubscript = 0x30000;

struct Node {
  ObjHandle declaration;
  int nameClass = kClassVariable;
  KnowledgeEntry entry;
  std::vector<std::pair<int32_t, size_t>> subEntries;  // subscript code -> node
  int32_t topRow = -1;                                 // a base entry's row in the top level
};

// One table: nodes never move (a deque grows at its end), so entry pointers stay valid while
// the table lives.
struct Table {
  std::deque<Node> nodes;
  std::unordered_map<uint32_t, size_t> byDeclaration;  // base entries by declaration handle
  std::vector<size_t> topRows;                          // base entries in the order declared
};

// What the engine knows of the names of the notebook being worked on, kept together.
struct KnowledgeState {
  // The tables of the notebook's containers, by container handle, and the table of names
  // outside any of them (tests and tools declare names there).
  std::unordered_map<uint32_t, std::unique_ptr<Table>> theoryTables;
  Table loose;
  Table* pinned = nullptr;  // by the lookup or operation in progress (KnowledgeTablePin)
  uint32_t generation = 0;  // counts the rebuilds of the tables
  // Whether a name without a value may be stepped from its default (DefaultStepScope).
  bool defaultStepAllowed = false;
  // Open LentGuessesScopes: guessed working statements are lent, not switched on.
  int lendingGuesses = 0;
};

KnowledgeState gKnowledge;

// The table for a lookup of obj: the current theory's, else that of the container obj lies in
// (for a detached object, the current root's), else the loose one.
Table& TableFor(ObjHandle obj) {
  ObjHandle theory = CurrentTheory();
  if (!theory) theory = obj ? OwningContainer(obj) : CurrentRoot();
  if (theory) {
    auto it = gKnowledge.theoryTables.find(theory.value);
    if (it != gKnowledge.theoryTables.end()) return *it->second;
  }
  return gKnowledge.loose;
}

// The table lookups use: the one pinned by the lookup in progress, else as for no object.
Table& Current() { return gKnowledge.pinned ? *gKnowledge.pinned : TableFor(kNoObj); }

// The declaration of a name: the one a declared name is bound to, or the one an undeclared name
// would be bound to (the name is left as it is); null for anything else.
ObjHandle NameDeclaration(ObjHandle name) {
  if (TypeOf(name) == 'v') return Slot(name, 0).handle;
  if (TypeOf(name) == '\'') return DeclarationToBind(name);
  return kNoObj;
}

const size_t* FindBase(ObjHandle declaration) {
  Table& table = Current();
  auto it = table.byDeclaration.find(declaration.value);
  return it == table.byDeclaration.end() ? nullptr : &it->second;
}

// An integer subscript n (or an integral real) gives 0x10000 + (n & 0xFFFF), a declared name
// 0x20000 + its entry's index; anything else is bad.
int32_t SubscriptCode(ObjHandle subscript) {
  switch (TypeOf(subscript)) {
    case 'i': return kIntegerSubscriptCode + (IntPayload(subscript) & 0xFFFF);
    case 'r':
    case 'n': {
      double v = TypeOf(subscript) == 'r' ? RealPayload(subscript) : NumberTextValue(subscript);
      if (!(std::fabs(v) < 2147483648.0) || std::floor(v) != v) return kBadSubscript;
      return kIntegerSubscriptCode + (static_cast<int32_t>(v) & 0xFFFF);
    }
    case 'v': {
      const size_t* index = FindBase(Slot(subscript, 0).handle);
      return index ? kNameSubscriptCode + (Current().nodes[*index].topRow & 0xFFFF) : kBadSubscript;
    }
    default: return kBadSubscript;
  }
}

// Calls visit(code) for each subscript code of one '_' level (a row of subscripts gives one
// code per element); false as soon as one is bad.
template <class Visit>
bool ForEachSubscriptCode(ObjHandle subscript, Visit&& visit) {
  if (TypeOf(subscript) == '(') subscript = ChildAt(subscript, 0);
  if (TypeOf(subscript) == 'm') {
    for (int k = 0; k < ChildCount(subscript); ++k) {
      int32_t code = SubscriptCode(ChildAt(subscript, k));
      if (code == kBadSubscript || !visit(code)) return false;
    }
    return true;
  }
  int32_t code = SubscriptCode(subscript);
  return code != kBadSubscript && visit(code);
}

// The subscript levels of x_a_b (x_a_b, then x_a), outermost first; `obj` becomes the name
// under them. A loop, not recursion: a name may carry any number of subscripts.
std::vector<ObjHandle> PeelSubscripts(ObjHandle& obj) {
  std::vector<ObjHandle> levels;
  while (TypeOf(obj) == '_') {
    levels.push_back(obj);
    obj = ChildAt(obj, 0);
  }
  return levels;
}

// The node of a variable, creating sub-entries when `create`; null when there is none.
Node* FindNode(ObjHandle obj, bool create) {
  std::deque<Node>& nodes = Current().nodes;
  const std::vector<ObjHandle> levels = PeelSubscripts(obj);
  const ObjHandle declaration = NameDeclaration(obj);
  const size_t* base = declaration ? FindBase(declaration) : nullptr;
  if (base == nullptr) return nullptr;
  Node* node = &nodes[*base];
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    bool found = ForEachSubscriptCode(ChildAt(*level, 1), [&](int32_t code) {
      for (auto& [key, index] : node->subEntries)
        if (key == code) {
          node = &nodes[index];
          return true;
        }
      if (!create) return false;
      nodes.push_back({node->declaration, node->nameClass, {}, {}, -1});
      node->subEntries.emplace_back(code, nodes.size() - 1);
      node = &nodes.back();
      return true;
    });
    if (!found) return nullptr;
  }
  return node;
}

}  // namespace

LentGuessesScope::LentGuessesScope() { ++gKnowledge.lendingGuesses; }
LentGuessesScope::~LentGuessesScope() { --gKnowledge.lendingGuesses; }
bool GuessesOnlyLend() { return gKnowledge.lendingGuesses > 0; }

KnowledgeTablePin::KnowledgeTablePin(ObjHandle obj) : owner_(gKnowledge.pinned == nullptr) {
  if (owner_) gKnowledge.pinned = &TableFor(obj);
}

KnowledgeTablePin::~KnowledgeTablePin() {
  if (owner_) gKnowledge.pinned = nullptr;
}

void DeclareKnowledge(ObjHandle declaration, int nameClass) {
  Table& table = Current();
  if (const size_t* index = FindBase(declaration)) {
    table.nodes[*index].nameClass = nameClass;
    return;
  }
  table.nodes.push_back(
      {declaration, nameClass, {}, {}, static_cast<int32_t>(table.topRows.size())});
  table.byDeclaration.emplace(declaration.value, table.nodes.size() - 1);
  table.topRows.push_back(table.nodes.size() - 1);
}

void ClearKnowledge() {
  ++gKnowledge.generation;
  gKnowledge.pinned = nullptr;
  gKnowledge.loose = Table{};
  gKnowledge.theoryTables.clear();
}

void BeginTheoryKnowledge(ObjHandle container, ObjHandle enclosing) {
  ++gKnowledge.generation;
  gKnowledge.pinned = nullptr;  // the pinned table may be the one replaced
  auto table = std::make_unique<Table>();
  if (enclosing) {
    auto it = gKnowledge.theoryTables.find(enclosing.value);
    if (it != gKnowledge.theoryTables.end()) *table = *it->second;
  }
  gKnowledge.theoryTables[container.value] = std::move(table);
}

uint32_t KnowledgeGeneration() { return gKnowledge.generation; }

int KnowledgeRowCount(KnowledgeTableId table) {
  Table& current = Current();
  if (table == kTopKnowledgeTable) return static_cast<int>(current.topRows.size());
  if (table < 0 || static_cast<size_t>(table) >= current.nodes.size())
    AssertionFailure("KnowledgeTable");
  return static_cast<int>(current.nodes[static_cast<size_t>(table)].subEntries.size());
}

KnowledgeRow KnowledgeRowAt(KnowledgeTableId table, int row) {
  if (row < 0 || row >= KnowledgeRowCount(table)) AssertionFailure("KnowledgeRow");
  size_t index = 0;
  int32_t code = 0;
  if (table == kTopKnowledgeTable) {
    index = Current().topRows[static_cast<size_t>(row)];
  } else {
    std::tie(code, index) =
        Current().nodes[static_cast<size_t>(table)].subEntries[static_cast<size_t>(row)];
  }
  const Node& node = Current().nodes[index];
  KnowledgeTableId subTable =
      node.subEntries.empty() ? kNoKnowledgeTable : static_cast<KnowledgeTableId>(index);
  return {node.declaration, code, subTable};
}

ObjHandle BaseDeclaration(ObjHandle name) {
  while (TypeOf(name) == '_') name = ChildAt(name, 0);
  return NameDeclaration(name);
}

ObjHandle BindUndeclaredName(ObjHandle name) {
  TryBindName(name);
  return name;
}

bool IsVariable(ObjHandle obj) {
  KnowledgeTablePin pin(obj);
  const std::vector<ObjHandle> levels = PeelSubscripts(obj);
  if (NameDeclaration(obj) == kNoObj) return false;
  for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    if (!ForEachSubscriptCode(ChildAt(*level, 1), [](int32_t) { return true; })) return false;
  return true;
}

int DeclaredClass(ObjHandle name) {
  KnowledgeTablePin pin(name);
  ObjHandle declaration = BaseDeclaration(name);
  if (!declaration) return kClassOperator;
  const size_t* index = FindBase(declaration);
  return index ? Current().nodes[*index].nameClass : DeclKind(declaration);
}

KnowledgeEntry* GVK(ObjHandle obj) {
  if (!obj) AssertionFailure("GVK_NotElement");
  KnowledgeTablePin pin(obj);
  if (!IsVariable(obj)) FailWithObj(kErrNoDeclaration, obj);
  Node* node = FindNode(obj, true);
  if (node == nullptr) FailWithObj(kErrPredefinedMisused, ParentOf(obj) ? ParentOf(obj) : obj);
  return &node->entry;
}

bool SubscriptsNameAnEntry(ObjHandle obj) {
  for (ObjHandle level : PeelSubscripts(obj))
    if (!ForEachSubscriptCode(ChildAt(level, 1), [](int32_t) { return true; })) return false;
  return true;
}

KnowledgeEntry* FindKnowledgeEntry(ObjHandle obj) {
  KnowledgeTablePin pin(obj);
  Node* node = obj ? FindNode(obj, false) : nullptr;
  return node ? &node->entry : nullptr;
}

// Only a name's numeric binding is known until the knowledge tables are built from the
// notebook's working statements.
NameFacts FactsOfName(ObjHandle name) {
  NameFacts facts;
  const KnowledgeEntry* entry = FindKnowledgeEntry(name);
  if (!entry) return facts;
  facts.hasNumericValue = (entry->flags & kKnowValueBound) != 0;
  if (ObjHandle increment = entry->increment)
    facts.stepIsZero = TypeOf(increment) == '=' && IsZero(ChildAt(increment, 1));
  if (ObjHandle definition = entry->definition) {
    if (TypeOf(definition) == 'N') facts.definition = definition;
    else if (TypeOf(definition) == '=') facts.definition = ChildAt(definition, 1);
  }
  return facts;
}

int GetNameOrder(ObjHandle name) {
  const KnowledgeEntry* entry = FindKnowledgeEntry(name);
  if (!entry || !entry->order) return -1;
  AddContingency(entry->order);
  return IntPayload(ChildAt(ChildAt(entry->order, 0), 1));
}

NameValue GetNameValue(ObjHandle name) {
  KnowledgeEntry* entry = GVK(name);
  // A statement lent to a drawing is not a working statement: the first lookup outside a drawing
  // guesses again, and switches on what it finds.
  const bool lending = GuessesOnlyLend();
  if ((entry->flags & kKnowDefinitionLent) != 0 && !lending) {
    entry->definition = kNoObj;
    entry->flags = static_cast<uint8_t>(entry->flags & ~kKnowDefinitionLent);
  }
  if (!entry->definition && !(entry->flags & kKnowValueBound) &&
      Engine().GuessWorkingStatement(name, "=fn")) {
    entry = GVK(name);
    if (lending) entry->flags = static_cast<uint8_t>(entry->flags | kKnowDefinitionLent);
  }
  NameValue result;
  if (entry->flags & kKnowValueBound) {
    result.bindType = entry->bindType;
    result.value = entry->value;
  }
  if (ObjHandle definition = entry->definition) {
    // A conclusion whose last recompute failed gives its failure, not a stale value.
    ObjHandle statement = OwningProp(definition);
    if (statement && TypeOf(statement) == 'C' && StatementError(statement) != 0)
      FailWithObj(StatementError(statement), statement);
    if (TypeOf(definition) == 'N') result.source = definition;
    else if (TypeOf(definition) != '=') FailWithObj(kErrNoLongerEquation, definition);
    else result.source = ChildAt(definition, 1);
  }
  return result;
}

void GetNameBounds(ObjHandle name, ObjHandle& lower, ObjHandle& upper, int& inclusive) {
  KnowledgeEntry* entry = GVK(name);
  lower = upper = kNoObj;
  inclusive = 0;
  if (entry->lowerBound) {
    AddContingency(entry->lowerBound);
    lower = ChildAt(entry->lowerBound, 1);
    if (entry->flags & kKnowLowerInclusive) inclusive |= 2;
  }
  if (entry->upperBound) {
    AddContingency(entry->upperBound);
    upper = ChildAt(entry->upperBound, 1);
    if (entry->flags & kKnowUpperInclusive) inclusive |= 1;
  }
}

bool DefaultStepAllowed() { return gKnowledge.defaultStepAllowed; }

DefaultStepScope::DefaultStepScope() : saved_(gKnowledge.defaultStepAllowed) { gKnowledge.defaultStepAllowed = true; }
DefaultStepScope::~DefaultStepScope() { gKnowledge.defaultStepAllowed = saved_; }

}  // namespace zv
