/*
 * Runs macro scripts on the current selection: each move or computation acts on what the step
 * before left selected, so their order matters.
 */
#include "derive/macro_script.h"

#include "base/errors.h"
#include "core/current_document.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/view_services.h"
#include "derive/commands.h"
#include "derive/statement_flags.h"

namespace zv {

void MoveSelection(std::initializer_list<int> codes) {
  // A code that fails ends the list, with the earlier moves still in effect.
  for (int code : codes)
    if (!View().RouteCommand(code)) Fail(kErrUnimplemented);
}

void Compute(int id) {
  if (!ApplyComputationCommand(id)) Fail(kErrUnimplemented);
}

ObjHandle FirstSelected() {
  const Selection* selection = CurrentSelection();
  return selection != nullptr ? selection->entries[0].obj : kNoObj;
}

ObjHandle TakeSelectedStatement() {
  const ObjHandle first = FirstSelected();
  // A row without an expression is returned as the row itself, still selected.
  if (!first || !IsStatement(first) || !ExpressionOf(first)) return first;
  SelectOnly(ExpressionOf(first));
  return ExpressionOf(first);
}

void SelectOnly(ObjHandle obj) {
  ClearSelection();
  Select_Nowin(obj, kRangeWhole);
}

// The old flags are saved before the body overwrites them, so nested instances restore correctly
// in reverse order.
MacroSettings::MacroSettings(bool autoSimplify, bool autoCasing)
    : savedSimplify_(gAutoSimplifyOn), savedCasing_(gAutoCasingOn) {
  gAutoSimplifyOn = autoSimplify ? 1 : 0;
  gAutoCasingOn = autoCasing ? 1 : 0;
}

MacroSettings::~MacroSettings() {
  gAutoSimplifyOn = savedSimplify_;
  gAutoCasingOn = savedCasing_;
}

}  // namespace zv
