#include "core/undo_journal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/declaration_hold.h"
#include "core/engine_services.h"
#include "core/name_text.h"
#include "core/name_unbinding.h"
#include "core/number_text.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/typed_forms_hold.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

using Path = std::vector<int32_t>;

struct Entry {
  ObjHandle copy;  // owned by the journal
  Path container;  // slot indices from the owner's root down to the container
  int32_t index = 0;
  UndoKind kind = UndoKind::kChildReplaced;
};

// One editing step: its entries in the order they were made, and the notebook's fingerprints
// before its first change and after its last, so that a step is performed only on the notebook
// as the step left it and is known to give back exactly the notebook before it.
struct Step {
  std::vector<Entry> entries;  // at most kUndoCapacity
  bool missed = false;         // a change could not be journalled: Undo warns like a full journal
  uint64_t before = 0;
  uint64_t after = 0;
};

// The steps of one notebook that Undo and Redo can still reach.
struct History {
  std::vector<Step> done;    // the last step last
  std::vector<Step> undone;  // the next step to redo last
};

struct Journal {
  bool ready = false;
  Step step;                      // the step being recorded
  NotebookDoc* owner = nullptr;   // the notebook of the recorded step
  std::map<NotebookDoc*, History> histories;
};

Journal gJournal;

void DisposeStep(Step& step) noexcept {
  for (Entry& entry : step.entries) DisposeObjQuietly(entry.copy);
  step.entries.clear();
  step.missed = false;
}

void DisposeSteps(std::vector<Step>& steps) noexcept {
  for (Step& step : steps) DisposeStep(step);
  steps.clear();
}

void MixInto(uint64_t& hash, uint64_t value) {
  hash ^= value;
  hash *= 0x100000001B3ull;
}

void MixText(uint64_t& hash, const char* text) {
  for (; *text; ++text) MixInto(hash, static_cast<unsigned char>(*text));
  MixInto(hash, 0xFF);
}

// The notebook as Undo needs to find it again: every proposition's place, outline level and
// expression (types, names and numbers). Conclusions and graphs count by their place only:
// recomputation rewrites them without a step, and a step never needs their contents.
// The value of a number, whichever record holds it (the encoder turns typed digits into an
// integer or a real).
double NumberValue(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case 'i': return IntPayload(obj);
    case 'r': return RealPayload(obj);
    default: return TextPayload(obj)[0] ? NumberTextValue(obj) : 0;
  }
}

// A record as Undo tells notebooks apart: a name counts the same bound to its declaration or
// not (binding follows the declarations), a number by its value.
void MixRecord(uint64_t& hash, ObjHandle obj, int children) {
  const bool number = IsNumber(obj) && ChildCount(obj) == 0;
  const ObjType type = TypeOf(obj) == 'v' ? '\'' : number ? '#' : TypeOf(obj);
  MixInto(hash, static_cast<uint8_t>(type));
  MixInto(hash, static_cast<uint64_t>(children));
  if (IsStatement(obj) || IsConclusionOrGraph(obj)) MixInto(hash, Hdr(obj).outlineLevel);
  if (TypeOf(obj) == 'v') {
    if (const char* text = NameText(obj)) MixText(hash, text);
  } else if (number) {
    const double value = NumberValue(obj);
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    MixInto(hash, bits);
  } else if (IsTextLeaf(obj) && ChildCount(obj) == 0) {
    MixText(hash, TextPayload(obj));
  }
}

// The fingerprint of the notebook under root; `absent`, when given, is a proposition just
// inserted that counts as not there yet.
uint64_t Fingerprint(ObjHandle root, ObjHandle absent = kNoObj) {
  uint64_t hash = 0xCBF29CE484222325ull;
  std::vector<ObjHandle> pending{root};
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    if (!obj) {
      MixInto(hash, 0);
      continue;
    }
    const bool holdsAbsent = absent && ParentOf(absent) == obj;
    MixRecord(hash, obj, ChildCount(obj) - (holdsAbsent ? 1 : 0));
    if (IsConclusionOrGraph(obj)) continue;
    for (int i = ChildCount(obj) - 1; i >= FirstChildIndex(obj); --i)
      if (ChildAt(obj, i) != absent || !absent) pending.push_back(ChildAt(obj, i));
  }
  return hash;
}

// The slot path from root down to obj; false when obj is not in root's tree.
bool PathFromRoot(ObjHandle root, ObjHandle obj, Path& path) {
  path.clear();
  if (!root || !obj) return false;
  ObjHandle top = obj;
  for (ObjHandle parent; (parent = ParentOf(top)); top = parent) path.push_back(IndexInParent(top));
  std::reverse(path.begin(), path.end());
  return top == root;
}

// The record at a path, or null when the tree no longer has it.
ObjHandle Resolve(ObjHandle root, const Path& path) {
  ObjHandle node = root;
  for (int32_t i : path) {
    if (!node || i < FirstChildIndex(node) || i >= ChildCount(node)) return kNoObj;
    node = ChildAt(node, i);
  }
  return node;
}

ObjHandle OwnerRoot() { return gJournal.owner ? RootOfDoc(*gJournal.owner) : kNoObj; }

// The first change of a step ends every way back to the steps undone before it.
// An insertion is journalled once made: the notebook before it is the one without `inserted`.
void BeginStepChanges(ObjHandle inserted) {
  if (!gJournal.step.entries.empty() || gJournal.owner == nullptr) return;
  gJournal.step.before = Fingerprint(RootOfDoc(*gJournal.owner), inserted);
  auto found = gJournal.histories.find(gJournal.owner);
  if (found != gJournal.histories.end()) DisposeSteps(found->second.undone);
}

// Appends an entry for (container, index), taking ownership of copy. A container outside the
// owner's notebook cannot be found again: the copy is dropped and Undo will warn.
void Append(UndoKind kind, ObjHandle container, int index, ObjHandle copy) {
  OwnedObj owned(copy);  // until the entry holds it: starting the step can be interrupted
  const bool inserted = kind == UndoKind::kPropInserted && container && index >= FirstChildIndex(container) &&
                        index < ChildCount(container);
  BeginStepChanges(inserted ? ChildAt(container, index) : kNoObj);
  Entry entry;
  if (!PathFromRoot(OwnerRoot(), container, entry.container)) {
    gJournal.step.missed = true;
    return;
  }
  entry.copy = copy;
  entry.index = index;
  entry.kind = kind;
  gJournal.step.entries.push_back(std::move(entry));
  owned.release();
}

ObjHandle CopyUnbound(ObjHandle obj) {
  if (!obj) return kNoObj;
  OwnedObj copy(DupObj(obj));
  UnbindVarsIn(copy.get());
  return copy.release();
}

size_t StepCount() { return gJournal.step.entries.size(); }

// Ends the step being recorded. A step the notebook kept joins its notebook's history; a step
// that could not be journalled whole (or a full journal) cannot lead further back, so the steps
// before it are forgotten.
void CloseStep() noexcept {
  Step& step = gJournal.step;
  if (step.entries.empty() || gJournal.owner == nullptr) {
    DisposeStep(step);
  } else {
    History& history = gJournal.histories[gJournal.owner];
    if (step.missed || step.entries.size() >= kUndoCapacity) DisposeSteps(history.done);
    if (history.done.size() >= kUndoLevels) {
      DisposeStep(history.done.front());
      history.done.erase(history.done.begin());
    }
    step.after = Fingerprint(RootOfDoc(*gJournal.owner));
    history.done.push_back(std::move(step));
    step = Step{};
  }
}

// A journal entry belongs to the current document; a step of another document is closed first.
void TakeOwnership(const char* tag) {
  if (!gJournal.ready) AssertionFailure(tag);
  if (gJournal.owner && gJournal.owner != gCurDoc) CloseStep();
  gJournal.owner = gCurDoc;
}

void SelectIfRoom(ObjHandle obj) {
  Selection* selection = CurrentSelection();
  if (selection && SelectionCount(*selection) < kMaxSelEntries) Select_Nowin(obj, kRangeWhole);
}

void InvalSizesAbove(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj)) Hdr(obj).flags &= static_cast<uint8_t>(~kObjSizeValid);
}

// A proposition put back in its slot stands for the one taken out: every conclusion that listed
// the one taken, in the notebook or in a copy the notebook's journal keeps, lists the one put
// back, so that none is left depending on a record outside the notebook.
void ReplaceSourceEverywhere(NotebookDoc& doc, ObjHandle taken, ObjHandle restored) {
  ReplaceStatementSource(RootOfDoc(doc), taken, restored);
  const auto replaceIn = [&](const Step& step) {
    for (const Entry& entry : step.entries) ReplaceStatementSource(entry.copy, taken, restored);
  };
  if (gJournal.owner == &doc) replaceIn(gJournal.step);
  auto found = gJournal.histories.find(&doc);
  if (found == gJournal.histories.end()) return;
  for (const Step& step : found->second.done) replaceIn(step);
  for (const Step& step : found->second.undone) replaceIn(step);
}

// The notebook text of obj with its names unbound, as the journal keeps its copies (an unbound
// function name reads as a product with its argument), conclusions with their steps and state;
// empty for none, or for a record that cannot be copied or written.
std::string UnboundText(ObjHandle obj) {
  if (!obj) return {};
  oOMemoryStream text(kTextBufferSize);
  const int failure = RunGuarded([&] {
    OwnedObj unbound(CopyUnbound(obj));
    WriteObjText(text, unbound.get(), TextModes{.withSteps = true});
  });
  return failure == 0 ? text.text() : std::string();
}

// Whether putting the journal's `copy` back in place of `present` leaves the notebook's text as
// it is: the step journalled the slot without changing it (a paste journals the selected rows
// whole, a key journals the name it is typed at before it is known to change it).
bool LeavesTextAsItIs(ObjHandle copy, ObjHandle present) {
  const std::string text = UnboundText(copy);
  return !text.empty() && text == UnboundText(present);
}

// Records an entry takes out of the notebook go into the journal, which may free them: the
// names the notebook keeps bound to their declarations become plain names first (encoding binds
// them again to what the notebook declares). A record put back as it stood changes nothing that
// depends on it: the conclusions made from it are not marked to be computed again.
void PerformReplaced(Entry& entry, ObjHandle container, NotebookDoc& doc) {
  if (entry.index < FirstChildIndex(container) || entry.index >= ChildCount(container)) return;
  const bool unchanged = LeavesTextAsItIs(entry.copy, ChildAt(container, entry.index));
  if (ObjHandle leaving = ChildAt(container, entry.index))
    UnbindVarsOfDeclarationsIn(RootOfDoc(doc), leaving);
  ObjHandle taken = TakeChild(container, entry.index);
  SetChild(container, entry.index, entry.copy);
  entry.copy = taken;
  if (ObjHandle restored = ChildAt(container, entry.index)) {
    if (taken && IsContainer(container)) ReplaceSourceEverywhere(doc, taken, restored);
    SelectIfRoom(restored);
    Changes().Reveal(restored, kRangeWhole);
    Changes().Relayout(restored);
    ObjHandle prop = OwningProp(restored);
    if (prop && TypeOf(prop) != 'C') {
      if (unchanged)
        Engine().MarkDeclarationsChanged();
      else
        Engine().PropositionChanged(restored);
    }
  }
  UnbindVarsIn(taken);
}

void PerformDeleted(Entry& entry, ObjHandle container) {
  if (entry.index < FirstChildIndex(container) || entry.index > ChildCount(container)) return;
  ObjHandle prop = entry.copy;
  InsertChild(container, entry.index, prop);
  entry.copy = kNoObj;
  entry.kind = UndoKind::kPropInserted;
  Changes().Relayout(prop);
  if (TypeOf(prop) != 'C') Engine().PropositionChanged(prop);
  SelectIfRoom(prop);
}

void PerformInserted(Entry& entry, ObjHandle container, ObjHandle root) {
  if (entry.index < FirstChildIndex(container) || entry.index >= ChildCount(container)) return;
  ObjHandle prop = ChildAt(container, entry.index);
  if (!prop) return;
  UnbindVarsOfDeclarationsIn(root, prop);
  UnbindVarsIn(prop);
  Engine().PropositionRemoved(prop);
  InvalSizesAbove(prop);
  TakeChild(container, entry.index);
  DeleteChildRange(container, entry.index, entry.index + 1);
  entry.copy = prop;
  entry.kind = UndoKind::kPropDeleted;
}

void Perform(Entry& entry, NotebookDoc& doc) {
  const ObjHandle root = RootOfDoc(doc);
  ObjHandle container = Resolve(root, entry.container);
  if (!container) return;
  switch (entry.kind) {
    case UndoKind::kChildReplaced: PerformReplaced(entry, container, doc); break;
    case UndoKind::kPropDeleted: PerformDeleted(entry, container); break;
    case UndoKind::kPropInserted: PerformInserted(entry, container, root); break;
  }
}

// Drops from the selection what a later entry of the step took out of the notebook again (a
// slot replaced twice selects the first restored child before the second replaces it).
void KeepSelectionIn(ObjHandle root) {
  Selection* selection = CurrentSelection();
  if (selection == nullptr) return;
  std::vector<SelEntry> kept;
  for (int i = 0; i < kMaxSelEntries && selection->entries[i].obj; ++i) {
    ObjHandle top = selection->entries[i].obj;
    while (ParentOf(top)) top = ParentOf(top);
    if (top == root) kept.push_back(selection->entries[i]);
  }
  ClearSelection();
  for (const SelEntry& entry : kept) Select_Nowin(entry.obj, entry.range);
}

// Performs every entry of step on doc, backwards to undo it and forwards to redo it; each entry
// turns into its opposite, so the step can be performed the other way next.
void PerformStep(Step& step, NotebookDoc& doc, bool backwards) {
  DeclarationHold hold;
  TypedFormsHold asTyped;
  const ObjHandle root = RootOfDoc(doc);
  if (step.entries.size() >= kUndoCapacity || step.missed) AlertById(kErrUndoIncomplete);
  Changes().RepaintAll(&doc);
  if (step.entries.empty()) return;
  ClearSelection();
  {
    // Stopped part-way, the walk would leave a notebook that is neither the one before the step
    // nor the one after it: it always finishes.
    QuietPolls quiet;
    if (backwards) {
      for (size_t i = step.entries.size(); i > 0; --i) Perform(step.entries[i - 1], doc);
    } else {
      for (Entry& entry : step.entries) Perform(entry, doc);
    }
  }
  KeepSelectionIn(root);
  Engine().ReEncodeAll(root);
}

// Moves the last step of `from` to `to`, performed on the current notebook, when the notebook
// is as the step left it. A notebook changed since by anything the journal did not see is not
// stepped through, and a step that does not give back the notebook it was made from is
// performed the other way again: either way the notebook's history is forgotten rather than
// replayed onto the wrong places. Returns whether a step was performed.
bool StepThrough(std::vector<Step> History::*from, std::vector<Step> History::*to, bool backwards) {
  switch (View().SettleForJournalStep(backwards)) {
    case JournalStepSettle::kTypingStepped:
      return true;
    case JournalStepSettle::kCommentCommitted:
      return false;
    case JournalStepSettle::kReady:
      break;
  }
  if (!gJournal.ready || gCurDoc == nullptr) return false;
  CloseStep();
  auto found = gJournal.histories.find(gCurDoc);
  if (found == gJournal.histories.end() || (found->second.*from).empty()) return false;
  NotebookDoc& doc = *gCurDoc;
  Step& step = (found->second.*from).back();
  const uint64_t start = backwards ? step.after : step.before;
  const uint64_t end = backwards ? step.before : step.after;
  // A step the journal could not hold whole restores what it holds, as the user is warned.
  const bool incomplete = step.missed || step.entries.size() >= kUndoCapacity;
  bool exact = Fingerprint(RootOfDoc(doc)) == start;
  if (exact) {
    try {
      PerformStep(step, doc, backwards);
      const uint64_t reached = Fingerprint(RootOfDoc(doc));
      // Nor does it reach the notebook at its other end: the next perform, the other way, starts
      // from the notebook this one left.
      if (incomplete) (backwards ? step.before : step.after) = reached;
      exact = incomplete || reached == end;
      if (!exact) PerformStep(step, doc, !backwards);
    } catch (...) {
      // Stopped while encoding: the step's entries no longer say which way they go.
      UndoForgetDocument(&doc);
      throw;
    }
  }
  if (!exact) {
    UndoForgetDocument(&doc);
    CurrentHost().Beep();
    return false;
  }
  History& history = found->second;
  (history.*to).push_back(std::move(step));
  (history.*from).pop_back();
  return true;
}

}  // namespace

void UndoReset() {
  gJournal.ready = true;
  CloseStep();
  gJournal.owner = nullptr;
  View().DiscardEditorSession();
}

void UndoSave(ObjHandle container, int index) {
  if (!gJournal.ready) AssertionFailure("UndoSave no reset");
  if (gJournal.owner && gJournal.owner != gCurDoc) AssertionFailure("UndoSaveNB");
  gJournal.owner = gCurDoc;
  {
    ErrorFrame frame;
    try {
      if (StepCount() < kUndoCapacity)
        Append(UndoKind::kChildReplaced, container, index, CopyUnbound(ChildAt(container, index)));
    } catch (const Failure&) {
      ClearFailing();
      gJournal.step.missed = true;
      UndoReset();
      return;
    }
  }
  if (StepCount() >= kUndoCapacity) AssertionFailure("UndoSaveOflow");
}

void UndoSaveIfRoom(ObjHandle container, int index) {
  if (StepCount() + 1 < kUndoCapacity) return UndoSave(container, index);
  TakeOwnership("UndoSaveIfRoom");
  gJournal.step.missed = true;
}

void UndoResetAndSave(ObjHandle obj) {
  UndoReset();
  UndoSave(ParentOf(obj), IndexInParent(obj));
}

bool UndoStepHolds(ObjHandle container, int index) {
  Path path;
  if (!gJournal.ready || gJournal.owner != gCurDoc || !PathFromRoot(OwnerRoot(), container, path))
    return false;
  return std::any_of(
      gJournal.step.entries.begin(), gJournal.step.entries.end(), [&](const Entry& e) {
        return e.kind != UndoKind::kPropDeleted && e.container == path && e.index == index;
      });
}

void UndoSaveEdited(ObjHandle container, int index, ObjHandle before) {
  OwnedObj owned(before);
  if (UndoStepHolds(container, index)) return;
  TakeOwnership("UndoSaveEdited");
  UnbindVarsIn(before);
  if (StepCount() < kUndoCapacity)
    Append(UndoKind::kChildReplaced, container, index, owned.release());
  else
    gJournal.step.missed = true;
}

void UndoSaveRedo(ObjHandle container, int index, ObjHandle redone) {
  OwnedObj owned(redone);
  if (!gJournal.ready || gCurDoc == nullptr || !redone) return;
  CloseStep();
  const ObjHandle root = RootOfDoc(*gCurDoc);
  Step step;
  step.entries.emplace_back();
  Entry& entry = step.entries.back();
  if (!PathFromRoot(root, container, entry.container) || index < FirstChildIndex(container) ||
      index >= ChildCount(container))
    return;
  entry.index = index;
  entry.kind = UndoKind::kChildReplaced;
  // Redo finds the notebook as it is now and leaves it the same to the fingerprint.
  step.before = step.after = Fingerprint(root);
  std::vector<Step>& undone = gJournal.histories[gCurDoc].undone;
  undone.reserve(undone.size() + 1);
  UnbindVarsIn(redone);
  entry.copy = owned.release();
  undone.push_back(std::move(step));
}

void UndoSavePropIns(ObjHandle prop) {
  TakeOwnership("UndoSavePropIns");
  if (StepCount() < kUndoCapacity)
    Append(UndoKind::kPropInserted, ParentOf(prop), IndexInParent(prop), kNoObj);
  else
    gJournal.step.missed = true;
}

void UndoSavePropDel(ObjHandle prop) {
  TakeOwnership("UndoSavePropDel");
  if (StepCount() < kUndoCapacity)
    Append(UndoKind::kPropDeleted, ParentOf(prop), IndexInParent(prop), CopyUnbound(prop));
  else
    gJournal.step.missed = true;
}

void UndoUpdateSaved(ObjHandle obj) {
  Path path;
  if (!gJournal.ready || !PathFromRoot(OwnerRoot(), obj, path) || path.empty()) return;
  for (Entry& entry : gJournal.step.entries) {
    if (entry.kind != UndoKind::kChildReplaced || entry.container != path) continue;
    if (entry.index < FirstChildIndex(obj) || entry.index >= ChildCount(obj)) return;
    ObjHandle lifted = DupObj(obj);
    DisposeObjQuietly(TakeChild(lifted, entry.index));
    UnbindVarsIn(lifted);
    SetChild(lifted, entry.index, entry.copy);
    entry.copy = lifted;
    entry.index = path.back();
    path.pop_back();
    entry.container = std::move(path);
    return;
  }
}

bool UndoPerform() { return StepThrough(&History::done, &History::undone, true); }
bool RedoPerform() { return StepThrough(&History::undone, &History::done, false); }

void UndoRollBack() {
  NotebookDoc* doc = gJournal.owner;
  if (gJournal.ready && doc != nullptr && doc == gCurDoc) {
    View().StopGraphMotion();
    PerformStep(gJournal.step, *doc, true);
  }
  DisposeStep(gJournal.step);
  gJournal.owner = nullptr;
}

bool CanUndo() {
  if (gCurDoc == nullptr) return false;
  if (gJournal.owner == gCurDoc && !gJournal.step.entries.empty()) return true;
  auto found = gJournal.histories.find(gCurDoc);
  return found != gJournal.histories.end() && !found->second.done.empty();
}

bool CanRedo() {
  if (gCurDoc == nullptr || (gJournal.owner == gCurDoc && !gJournal.step.entries.empty())) return false;
  auto found = gJournal.histories.find(gCurDoc);
  return found != gJournal.histories.end() && !found->second.undone.empty();
}

void UndoForgetHistory() noexcept {
  UndoForgetDocument(gJournal.owner != nullptr ? gJournal.owner : gCurDoc);
}

int UndoEntryCount() { return static_cast<int>(StepCount()); }
UndoKind UndoEntryKind(int i) {
  if (i < 0 || i >= UndoEntryCount()) AssertionFailure("UndoEntryKind");
  return gJournal.step.entries[static_cast<size_t>(i)].kind;
}
NotebookDoc* UndoOwner() { return gJournal.owner; }

int UndoDepth() {
  auto found = gJournal.histories.find(gCurDoc);
  const size_t done = found == gJournal.histories.end() ? 0 : found->second.done.size();
  const bool open = gJournal.owner == gCurDoc && !gJournal.step.entries.empty();
  return static_cast<int>(done + (open ? 1 : 0));
}

void UndoForgetDocument(NotebookDoc* doc) noexcept {
  if (doc == nullptr) return;
  if (gJournal.owner == doc) {
    DisposeStep(gJournal.step);
    gJournal.owner = nullptr;
  }
  auto found = gJournal.histories.find(doc);
  if (found == gJournal.histories.end()) return;
  DisposeSteps(found->second.done);
  DisposeSteps(found->second.undone);
  gJournal.histories.erase(found);
}

}  // namespace zv
