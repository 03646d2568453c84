#include "examples/lesson_runner.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "algebra/collect.h"
#include "algebra/equiv.h"
#include "algebra/factor_commands.h"
#include "base/errors.h"
#include "core/change_report.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/graph_records.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "derive/apply_command.h"
#include "derive/commands.h"
#include "derive/isolate.h"
#include "examples/example_pause.h"
#include "examples/lesson_previews.h"
#include "examples/lesson_settings.h"
#include "graphs/current_graph.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_header.h"
#include "view/edit/command_codes.h"
#include "view/layout/relayout.h"

namespace zv {
namespace {

using enum LessonOp;

ExampleServices gExampleServices;

// The objects a lesson keeps between actions (R1 and R2); they live while its runner runs.
using Remembered = std::array<ObjHandle, 2>;

ObjHandle FirstSelected() {
  Selection* selection = CurrentSelection();
  return selection != nullptr && SelectionCount(*selection) > 0 ? selection->entries[0].obj : kNoObj;
}

// A remembered object that later actions may have disposed of reads as none.
ObjHandle Recall(const Remembered& remembered, int slot) {
  const ObjHandle obj = remembered[static_cast<size_t>(slot)];
  return IsLiveHandle(obj) ? obj : kNoObj;
}

bool IsEmptyStatement(ObjHandle statement) {
  if (!statement || TypeOf(statement) != 'A' || ChildCount(statement) == 0) return false;
  const ObjHandle expression = ChildAt(statement, 0);
  return expression && TypeOf(expression) == '?';
}

// The empty statement whose lone blank is the selection (a new notebook's), or null. A lesson that
// starts a new proposition there takes it in place of one after it, which would leave it behind
// as an empty row.
ObjHandle SelectedEmptyStatement() {
  Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) != 1) return kNoObj;
  const ObjHandle blank = selection->entries[0].obj;
  if (!blank || TypeOf(blank) != '?') return kNoObj;
  const ObjHandle statement = ParentOf(blank);
  return IsEmptyStatement(statement) && ChildAt(statement, 0) == blank ? statement : kNoObj;
}

// A new proposition went in after the empty statement: the statement goes, unless it was typed
// into or rows stand indented under it.
void RemoveEmptyStatement(ObjHandle statement) {
  if (!IsLiveHandle(statement) || !IsEmptyStatement(statement) || SelectedEmptyStatement() == statement) return;
  const ObjHandle container = ParentOf(statement);
  const int index = IndexInParent(statement);
  if (!container) return;
  const bool last = index + 1 >= ChildCount(container);
  if (!last && Hdr(ChildAt(container, index + 1)).outlineLevel > Hdr(statement).outlineLevel) return;
  UndoSavePropDel(statement);
  DeleteChildRange(container, index, index + 1);
  Changes().Relayout(container);
  Changes().RepaintAll(gCurDoc);
  MarkNotebookChanged();
}

// A code as the user's key or menu item; a new proposition where the selection is the lone blank
// of an empty statement takes that statement's place.
void RunLessonCode(int code) {
  const ObjHandle empty = gCurDoc != nullptr ? SelectedEmptyStatement() : kNoObj;
  if (empty && code == kCmdMathStatement) return;
  gExampleServices.runCode(code);
  if (empty && code == kCmdTransformRule) RemoveEmptyStatement(empty);
}

void SelectWhole(ObjHandle obj) {
  if (!obj) return;
  Select_Nowin(obj, kRangeWhole);
  InvalAllPanes(gCurDoc);
}

void MakeWildcards(ObjHandle obj, char letter) {
  if (!obj) return;
  const char text[2] = {letter, '\0'};
  OwnedObj name(NewName(text));
  OwnedObj wildcard(NewWildcard(letter));
  ReplaceAll(obj, name.get(), wildcard.get());
  ReLayoutObj(obj);
  MarkNotebookChanged();
}

void MakeSimplifyRule() {
  const ObjHandle rule = FirstSelected();
  if (!rule || TypeOf(rule) != 'H') return;
  SetRuleComputation(rule, kRuleSimplify);
  ReLayoutObj(rule);
  MarkNotebookChanged();
}

// The graph's last child (the plot added last), or null.
ObjHandle LastPlotOf(ObjHandle graph) {
  if (!graph || ChildCount(graph) <= FirstProp(graph)) return kNoObj;
  return ChildAt(graph, ChildCount(graph) - 1);
}

// A plot drawn in pure red from now on, its "Colour" choice "Red".
void ColourRed(ObjHandle plot) {
  if (!plot || !IsPlot(plot)) return;
  SetPlotColour(plot, 0xFF0000);
  ReLayoutObj(plot);
  if (ObjHandle graph = ParentOf(plot); graph && IsGraph(graph)) RedrawGraph(graph, false);
  MarkNotebookChanged();
}

// A direct command: with no notebook it does nothing, as the menus' commands do.
template <class Command>
void Direct(Command command) {
  if (gCurDoc != nullptr) command();
}

void Perform(const LessonAction& action, Remembered& remembered, LessonSettings& settings) {
  switch (action.op) {
    case kPause:
      // What the actions before it changed is on screen while the pause lets it be seen.
      if (gExampleServices.showChanges != nullptr) gExampleServices.showChanges();
      ExamplePause();
      return;
    case kCode:
      return RunLessonCode(action.a);
    case kCalculate:
      return Direct(CalculateCommand);
    case kSimplify:
      return Direct(SimplifyCommand);
    case kFactor:
      return Direct([] { WithAutoSimplifyOff([] { ApplyComputationCommand(kComputationFactor); }); });
    case kCollect:
      return Direct([] { ApplyComputationCommand(kComputationCollect); });
    case kApply:
      return Direct(ApplyCommand);
    case kFinishApply:
      return Direct(FinishApply);
    case kMoveOver:
      return Direct(MoveOverCommand);
    case kIsolate:
      return Direct(IsolateCommand);
    case kRefresh:
      gExampleServices.refreshNotebookDisplay();
      return;
    case kClearSelection:
      return Direct([] {
        ClearSelection();
        InvalAllPanes(gCurDoc);
      });
    case kNewGraph:
      return Direct([&] { NewGraph(action.a, action.b); });
    case kRemember:
      remembered[static_cast<size_t>(action.a)] = gCurDoc != nullptr ? FirstSelected() : kNoObj;
      return;
    case kSelectRemembered:
      return Direct([&] { SelectWhole(Recall(remembered, action.a)); });
    case kRuleServesSimplify:
      return Direct(MakeSimplifyRule);
    case kMakeWildcard:
      return Direct([&] { MakeWildcards(Recall(remembered, action.a), static_cast<char>(action.b)); });
    case kRestoreSettings:
      settings.Restore();
      return;
    case kSelectGraph:
      return Direct([] { SelectWhole(CurGraphOfFrontNotebook()); });
    case kSelectLastPlot:
      return Direct([] { SelectWhole(LastPlotOf(CurGraphOfFrontNotebook())); });
    case kShowGraphHeader:
      return Direct([] {
        if (ObjHandle graph = CurGraphOfFrontNotebook()) SetGraphHeaderShown(graph, true);
      });
    case kColourRed:
      return Direct([&] { ColourRed(Recall(remembered, action.a)); });
  }
}

// The graph calls whose lessons run: new curve, surface, space curve and scatter graphs (in the
// plane and in space) and the Add actions.
bool ActionBuilt(const LessonAction& action) {
  if (action.op != kNewGraph) return true;
  if (action.a == kActionAddCurve || action.a == kActionAddSurface) return true;
  constexpr GraphKind kMade[] = {kKindCurve, kKindSurface, kKindSpaceCurve, kKindScatter, kKindScatter3D};
  return action.a == kActionNewGraph && std::ranges::find(kMade, action.b) != std::end(kMade);
}

// A lesson that ends early (at Cancel, or as a failure unwinds out of it) still ends as its last
// step ends it, without the pauses: the settings it switched put back and, where the last step
// then refreshes the notebook's display, that refresh. While a failure unwinds, a failure of the
// refresh is dropped (the one that ended the lesson is the one shown), and a failed internal
// check, which stops the work in hand, leaves the display as it is.
void EndEarly(const LessonScript& lesson, LessonSettings& settings, bool unwinding) {
  settings.Restore();
  const std::span<const LessonAction> last = lesson.steps.back().actions;
  const auto restore = std::ranges::find(last, kRestoreSettings, &LessonAction::op);
  if (restore == last.end() ||
      std::none_of(std::next(restore), last.end(),
                   [](const LessonAction& action) { return action.op == kRefresh; }))
    return;
  if (!unwinding) return gExampleServices.refreshNotebookDisplay();
  if (AssertionInProgress()) return;
  if (RunGuarded(gExampleServices.refreshNotebookDisplay) != 0) ClearFailing();
}

}  // namespace

void InstallExampleServices(const ExampleServices& services) { gExampleServices = services; }
const ExampleServices& ExampleServicesInstalled() { return gExampleServices; }

const LessonScript* FindLesson(int menuId) {
  for (const LessonScript& lesson : LessonScripts())
    if (lesson.menuId == menuId) return &lesson;
  return nullptr;
}

bool LessonBuilt(const LessonScript& lesson) {
  for (const LessonStep& step : lesson.steps)
    for (const LessonAction& action : step.actions)
      if (!ActionBuilt(action)) return false;
  return true;
}

void RunLesson(const LessonScript& lesson) {
  LessonSettings settings(lesson.settings, gExampleServices.applyDocumentSettings);
  if ((lesson.settings & kLessonRefreshAtStart) != 0) gExampleServices.refreshNotebookDisplay();
  Remembered remembered{};
  LessonPreview preview;
  try {
    for (size_t k = 0; k < lesson.steps.size(); ++k) {
      // The step before ends without a pause in some lessons: its result shows under this dialog.
      if (k > 0 && gExampleServices.showChanges != nullptr) gExampleServices.showChanges();
      if (lesson.steps[k].view.width > 0) preview.Show(lesson.steps[k].dialog);
      if (gExampleServices.openStep(lesson, static_cast<int>(k)) == 0)
        return EndEarly(lesson, settings, false);
      settings.Reapply();
      for (const LessonAction& action : lesson.steps[k].actions)
        Perform(action, remembered, settings);
    }
  } catch (const Failure&) {
    EndEarly(lesson, settings, true);
    throw;
  }
}

}  // namespace zv
