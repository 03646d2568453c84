/*
 * Collects the engine's change requests into one ChangeSet per document until Take hands them
 * over. Reporting methods go through Pending, which finds or creates the set and returns null when
 * nobody listens, so requests are then dropped.
 */
#include "core/change_report.h"

#include "core/current_document.h"

namespace zv {

void InvalSizeUp(ObjHandle obj) {
  for (; obj; obj = ParentOf(obj)) {
    // Cleared before the structural test, so the record that ends the climb loses its size too.
    Hdr(obj).flags &= static_cast<uint8_t>(~kObjSizeValid);
    if (IsStructuralObj(obj)) break;
  }
}


ChangeSet* ChangeReport::Pending() { return Pending(gCurDoc); }

ChangeSet* ChangeReport::Pending(NotebookDoc* doc) {
  if (!listening_) return nullptr;
  for (ChangeSet& set : sets_)
    if (set.doc == doc) return &set;
  // May move the other sets, so a pointer from Pending holds only until the next set is added.
  ChangeSet& set = sets_.emplace_back();
  set.doc = doc;
  return &set;
}

void ChangeReport::Relayout(ObjHandle obj) {
  if (!obj) return;
  // Comes before the deferral and listening checks, so the sizes are cleared even when no request
  // is kept.
  InvalSizeUp(obj);
  if (deferred_ > 0) return;
  if (ChangeSet* set = Pending())
    if (set->relaid.empty() || set->relaid.back() != obj) set->relaid.push_back(obj);
}

void ChangeReport::Repaint(ObjHandle obj) {
  if (!obj) return;
  if (ChangeSet* set = Pending()) set->repainted.push_back(obj);
}

void ChangeReport::Expose(ObjHandle obj) {
  if (!obj) return;
  if (ChangeSet* set = Pending()) set->exposed.push_back(obj);
}

void ChangeReport::ResizeAll(NotebookDoc* doc) {
  if (doc == nullptr) return;
  if (ChangeSet* set = Pending(doc)) set->resizeAll = true;
}

void ChangeReport::RepaintAll(NotebookDoc* doc) {
  if (doc == nullptr) return;
  if (ChangeSet* set = Pending(doc)) set->repaintAll = true;
}

void ChangeReport::ShowSelection() {
  if (ChangeSet* set = Pending()) {
    set->showSelection = true;
    set->revealObj = kNoObj;
  }
}

void ChangeReport::Reveal(ObjHandle obj, const SelRange& range) {
  if (!obj) return;
  if (ChangeSet* set = Pending()) {
    // This and ShowSelection cancel each other, so the later request wins.
    set->showSelection = false;
    set->revealObj = obj;
    set->revealRange = range;
  }
}

void ChangeReport::NamesChanged() {
  if (ChangeSet* set = Pending()) set->namesChanged = true;
}

void ChangeReport::SayStatus(int stringId) {
  if (ChangeSet* set = Pending()) set->statusText = stringId;
}

void ChangeReport::Retitled(NotebookDoc* doc) {
  if (doc == nullptr) return;
  if (ChangeSet* set = Pending(doc)) set->retitled = true;
}

void ChangeReport::Listen(bool on) {
  listening_ = on;
  sets_.clear();
}

std::vector<ChangeSet> ChangeReport::Take() {
  std::vector<ChangeSet> taken = std::move(sets_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  sets_.clear();
  return taken;
}

bool ChangeReport::StartPass() {
  // The flag stays set until EndPass, which only the caller that got true should call.
  if (passRunning_) return false;
  passRunning_ = true;
  return true;
}

ChangeReport& Changes() {
  static ChangeReport report;
  return report;
}

}  // namespace zv
