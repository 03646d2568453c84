// Click over propositions: the icon with its double-click fold, statements and conclusions that
// ask to be recomputed, theories, comments, tables, graphs, and the sentences whose pop-up
// choices a click opens.
#include <algorithm>
#include <cstring>
#include <functional>

#include "base/alerts.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/outline_edit.h"
#include "core/owned_obj.h"
#include "core/rule_record.h"
#include "core/statement_record.h"
#include "core/table_files.h"
#include "core/table_record.h"
#include "core/view_services.h"
#include "derive/conclusions.h"
#include "derive/recompute.h"
#include "derive/step_history.h"
#include "numeric/builtin_table.h"
#include "ports/widget.h"
#include "view/edit/comment_editing.h"
#include "view/edit/table_cells.h"
#include "view/edit/table_clipboard.h"
#include "view/layout/layout.h"
#include "view/layout/layout_context.h"
#include "view/layout/table_layout.h"
#include "view/select/click.h"
#include "view/layout/graph_props.h"
#include "view/layout/sentence_props.h"

namespace zv {
namespace {

PopupChoiceTracker gPopupTracker;
// The built-in id that stands for no meaning of its own.
constexpr int kNoBuiltinMeaning = 1023;

bool SideEffectsAllowed() { return !CurrentClickKeys().dragging; }

// Tries the children in `indexes` (a list ended by -1); true when one claimed the points.
bool TryChildren(ObjHandle obj, const int* indexes, ZonePoint a, ZonePoint p, SelEntry& out) {
  for (; *indexes >= 0; ++indexes) {
    if (*indexes >= ChildCount(obj)) continue;
    const ObjHandle child = ChildAt(obj, *indexes);
    if (child && ClickObj(child, a, p, out)) return true;
  }
  return false;
}

// The proposition changed through a pop-up: recorded as changed, marked and laid out again.
void ChangedRedraw(ObjHandle prop) {
  Engine().PropositionChanged(prop);
  MarkNotebookChanged();
  View().ReLayoutObj(prop);
}

// The first pop-up of the list the anchor is on: true when one took the click, with the index of
// the pop-up whose choice changed (-1 for none). onlyItems[k], when given, limits what pop-up k
// offers.
bool ClickPopups(PopupChoice* const* popups, int count, ZonePoint a, int& changedIndex,
                 const int* onlyItems = nullptr) {
  changedIndex = -1;
  for (int k = 0; k < count; ++k) {
    bool changed = false;
    if (!ClickPopupChoice(*popups[k], a, changed, onlyItems != nullptr ? onlyItems[k] : 0)) continue;
    if (changed) changedIndex = k;
    return true;
  }
  return false;
}

}  // namespace

bool IsConclusionToRecompute(ObjHandle c) {
  return TypeOf(c) == 'C' && (HasStatementFlag(c, kStatementDirty) || StatementError(c) == kErrSavedWithError);
}

void ClickStatement(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const Zone b = Layout().drawBox;
  const LayoutContext& c = Layout();
  const int32_t iconEnd = b.left + c.iconSize + c.doubleLine;
  const bool outsideIcon = a.x >= iconEnd;
  if (outsideIcon && IsConclusionToRecompute(obj)) {
    if (SideEffectsAllowed()) {
      SetStatementFlag(obj, kStatementDirty, true);
      QueueReCompute(obj);
    }
    return;
  }
  const ObjHandle expr = ChildCount(obj) > 0 ? ChildAt(obj, 0) : kNoObj;
  if (expr && ClickObj(expr, a, p, out)) return;
  if (expr && outsideIcon) {
    // A click beside the expression in its row is taken as a click at its nearest edge.
    ZonePoint ca = a, cp = p;
    ClampIntoExpression(expr, ca, cp);
    if (ClickObj(expr, ca, cp, out)) return;
  }
  ClickPropIcon(obj, a, p, out, false);
}

void ClampIntoExpression(ObjHandle expr, ZonePoint& a, ZonePoint& p) {
  const Zone& b = Layout().drawBox;
  const LayoutContext& c = Layout();
  const int32_t left = b.left + Hdr(expr).box.left + c.doubleLine;
  const int32_t right = std::max(left, b.left + Hdr(expr).box.right - c.lineWidth);
  a.x = std::clamp(a.x, left, right);
  p.x = std::clamp(p.x, left, right);
}

void ClickPageBreak(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) { ClickPropIcon(obj, a, p, out, false); }

namespace {

// Tries every child from the first child index; true when one claimed the points.
bool ClickAnyChild(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle child = ChildAt(obj, i);
    if (child && ClickObj(child, a, p, out)) return true;
  }
  return false;
}

}  // namespace

void ClickTheory(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  if (ClickAnyChild(obj, a, p, out)) return;
  ClickPropIcon(obj, a, p, out, false);
}

// Elsewhere than on its icon, a click belongs to the comment editor and selects nothing.
void ClickCommentProp(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  if (a.x < Layout().drawBox.left + Layout().iconSize) {
    ClickPropIcon(obj, a, p, out, true);
    return;
  }
  if (SideEffectsAllowed()) Comments().ClickInComment(obj, a);
}

namespace {

bool InsideZone(const Zone& zone, ZonePoint point) {
  return point.x >= zone.left && point.x < zone.right && point.y >= zone.top && point.y < zone.bottom;
}

void ToggleTableExpanded(ObjHandle table) {
  StartEditCell(table, kTableNoEdit);
  TableOf(table).flags ^= kTableExpanded;
  View().ReLayoutObj(table);
  MarkNotebookChanged();
  View().ShowSelectionInViews(table, kRangeWhole);
}

// The buttons of the row: Save and Load the table's data file, Copy and Paste its values as
// text. What they refuse is shown, as a command's failure is.
void RunTableButton(ObjHandle table, int button) {
  const int failure = RunGuarded([&] {
    if (button == 0) SaveTableDataFile(table);
    if (button == 1) LoadTableDataFile(table);
    if (button == 2) CopyTableData(table);
    if (button == 3) PasteTableData(table);
  });
  if (failure != 0) {
    ClearFailing();
    AlertById(failure);
  }
}

// Runs the action of the button or the expand box under a, tracked as a push button when
// there is a window; true when a was on one of them.
bool ClickTableControl(ObjHandle table, const Zone& zone, ZonePoint a, const std::function<void()>& action) {
  const Zone& b = Layout().drawBox;
  const Zone absolute{zone.left + b.left, zone.top + b.top, zone.right + b.left, zone.bottom + b.top, 0, 0};
  if (!InsideZone(absolute, a)) return false;
  if (!SideEffectsAllowed()) return true;
  if (oWidget* port = ClickPort()) {
    TrackDrag(absolute, *port, [&](ObjHandle, oWidget&) { action(); }, table);
  } else {
    action();
  }
  return true;
}

}  // namespace

bool ClickInTable(ObjHandle obj, ZonePoint a, SelEntry& out) {
  if (ClickTableControl(obj, TableExpandBox(obj), a, [&] { ToggleTableExpanded(obj); })) return true;
  if (!(TableOf(obj).flags & kTableExpanded)) return false;
  for (int button = 0; button < 4; ++button)
    if (ClickTableControl(obj, TableButtonBox(obj, button), a, [&] { RunTableButton(obj, button); }))
      return true;
  const Zone& b = Layout().drawBox;
  const int32_t field = TableFieldAt(obj, ZonePoint{a.x - b.left, a.y - b.top});
  if (field == kTableNoEdit) return false;
  if (SideEffectsAllowed() && field != TableOf(obj).editIndex) StartEditCell(obj, field);
  ObjHandle editor = ChildAt(obj, 1);
  SetSelEntryRun(out, editor, 0, static_cast<int32_t>(std::strlen(TextPayload(editor))));
  return true;
}

// The table's own controls and cells first; elsewhere a click selects what was tabulated, or
// the table.
void ClickTable(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  if (ClickInTable(obj, a, out)) return;
  const int children[] = {0, -1};
  if (TryChildren(obj, children, a, p, out)) return;
  ClickPropIcon(obj, a, p, out, true);
}

bool InGraphLines(ObjHandle graph, ZonePoint anchor) {
  const LayoutContext& c = Layout();
  const int32_t boxBottom = c.drawBox.top + GraphOf(graph).box.bottom * c.unit / 16;
  return (GraphOf(graph).flags & (kGraphHeaderShown | kGraphAnimated)) != 0 && anchor.y >= boxBottom;
}

namespace {

// The choices of the lines under the graph's box: the animation line's Up To and Animation Speed,
// and with the header lines shown their Aspect Ratio, Cropping and (in space) Perspective; true
// when one took the click. A changed Up To has the graph work its step (or its end) out again;
// any other change is an edit of the notebook, after which the graph is drawn anew.
bool ClickGraphLineChoices(ObjHandle graph, ZonePoint a) {
  GraphFields& g = GraphOf(graph);
  PopupChoice* popups[5];
  int count = 0;
  if ((g.flags & kGraphAnimated) != 0) {
    popups[count++] = &g.upTo;
    popups[count++] = &g.speed;
  }
  if ((g.flags & kGraphHeaderShown) != 0) {
    popups[count++] = &g.aspect;
    popups[count++] = &g.cropping;
    if (TypeOf(graph) == 'Z') popups[count++] = &g.perspective;
  }
  int changed = -1;
  if (count == 0 || !SideEffectsAllowed() || !ClickPopups(popups, count, a, changed)) return false;
  if (changed < 0) return true;
  MarkNotebookChanged();
  GraphBodies* bodies = InstalledGraphBodies();
  if (popups[changed] == &g.upTo && bodies != nullptr)
    bodies->childEdited(graph, kNoObj);
  else
    View().ReLayoutObj(graph);
  return true;
}

}  // namespace

// Only the icon square selects a graph; the rest of its box is the graph's own mouse handling,
// and selects nothing. Under the box, the animation line (of an animated graph) and the header
// lines (when shown) take clicks as a theory's rows do: the choices of both, the animation's range,
// step and count, the ranges and the graph's propositions.
void ClickGraph(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const LayoutContext& c = Layout();
  const Zone& b = c.drawBox;
  const int32_t icon = c.iconSize;
  if (a.x < b.left + icon && a.y < b.top + icon) return ClickPropIcon(obj, a, p, out, true);
  if (InGraphLines(obj, a)) {
    if (!ClickGraphLineChoices(obj, a)) ClickAnyChild(obj, a, p, out);
    return;
  }
  if (GraphBodies* bodies = InstalledGraphBodies()) bodies->click(obj, p, a == p);
}

namespace {

bool MeansBuiltin(int id) { return id != 0 && id != -1 && id != kNoBuiltinMeaning; }

// A declaration of '?' that is given a built-in meaning takes the built-in's name.
void NameAfterBuiltin(ObjHandle decl, int builtinId) {
  ObjHandle name = DeclName(decl);
  if (!name || TypeOf(name) != '?' || !MeansBuiltin(builtinId)) return;
  const BuiltinEntry* entry = FindBuiltinEntry(builtinId);
  const char* text = entry != nullptr ? BuiltinNameText(*entry) : nullptr;
  if (text == nullptr || *text == 0) return;
  OwnedObj named(NewName(text));
  SetChild(ParentOf(name), IndexInParent(name), named.release());
  LayoutDeclaration(decl);
}

}  // namespace

void ClickDeclaration(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const int children[] = {0, -1};
  if (TryChildren(obj, children, a, p, out)) return;
  DeclFields& decl = Decl(obj);
  PopupChoice* popups[] = {&decl.kind, &decl.behaviour};
  // A name with a built-in meaning keeps the class of that meaning.
  const int onlyItems[] = {MeansBuiltin(DeclBuiltinId(obj)) ? MenuItemId(kClassMenu, DeclKind(obj)) : 0, 0};
  int changed = -1;
  if (SideEffectsAllowed() && ClickPopups(popups, 2, a, changed, onlyItems)) {
    if (changed == 0) {
      Engine().PropositionChanged(obj);
      Engine().MarkDeclarationsChanged();
      MarkNotebookChanged();
      View().ResizeAll(gCurDoc);
    } else if (changed == 1) {
      SetDeclBehaviour(obj, decl.behaviour.value);
      NameAfterBuiltin(obj, decl.behaviour.value);
      ChangedRedraw(obj);
      Engine().ReEncodeAll(CurrentRoot());
    }
    return;
  }
  ClickPropIcon(obj, a, p, out, true);
}

void ClickIndependence(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const int children[] = {0, -1};
  if (TryChildren(obj, children, a, p, out)) return;
  PopupChoice* popups[] = {&Independence(obj).choice};
  int changed = -1;
  if (SideEffectsAllowed() && ClickPopups(popups, 1, a, changed)) {
    if (changed >= 0) ChangedRedraw(obj);
    return;
  }
  ClickPropIcon(obj, a, p, out, true);
}

void ClickRule(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const int children[] = {0, 1, -1};
  if (TryChildren(obj, children, a, p, out)) return;
  PopupChoice* popups[] = {&Rule(obj).computation};
  int changed = -1;
  if (SideEffectsAllowed() && ClickPopups(popups, 1, a, changed)) {
    if (changed >= 0) ChangedRedraw(obj);
    return;
  }
  ClickPropIcon(obj, a, p, out, true);
}

namespace {

// A plot's pop-ups in the order a click tries them: a contour's spacing; a surface's mesh, optical,
// mapping and its two colours; the others their colour, then their choices (the line, the
// placement, the point, a tag's alignment and stem, a field's four).
int PlotPopupsInClickOrder(ObjHandle plot, PopupChoice** out) {
  PlotFields& f = PlotOf(plot);
  int choices = 1;
  switch (TypeOf(plot)) {
    case 'O':
      out[0] = &f.choice[0];
      return 1;
    case 'D':
      for (int k = 0; k < 3; ++k) out[k] = &f.choice[k];
      out[3] = &f.colour;
      out[4] = &f.choice[3];
      return 5;
    case 'R': choices = 0; break;
    case 'Y': choices = 2; break;
    case 'F': choices = 4; break;
    default: break;
  }
  out[0] = &f.colour;
  for (int k = 0; k < choices; ++k) out[1 + k] = &f.choice[k];
  return 1 + choices;
}

// The plot's pop-up under a, tracked; true when one took the click. A new choice is stored in
// the plot (a colour is the plot's colour; a surface's new mapping starts its colours afresh) and
// the plot is laid out again; the edit has the graph drawn anew.
bool ClickPlotPopups(ObjHandle plot, ZonePoint a) {
  PopupChoice* popups[kPlotChoices + 1];
  const int count = PlotPopupsInClickOrder(plot, popups);
  int changed = -1;
  if (!ClickPopups(popups, count, a, changed)) return false;
  if (changed < 0) return true;
  PlotFields& f = PlotOf(plot);
  if (popups[changed] == &f.colour) SetPlotColour(plot, static_cast<uint32_t>(f.colour.value));
  if (TypeOf(plot) == 'D' && popups[changed] == &f.choice[2]) StartSurfaceColouring(plot);
  ChangedRedraw(plot);
  return true;
}

}  // namespace

// Plot statements and embedded objects: the expressions they show, then a plot's pop-ups, else
// the statement.
void ClickPlot(ObjHandle obj, ZonePoint a, ZonePoint p, SelEntry& out) {
  const bool plot = IsPlot(obj);
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) {
    const ObjHandle child = ChildAt(obj, i);
    if (!child || IsStructuralObj(child) || (plot && !PlotShowsExpr(obj, child))) continue;
    if (ClickObj(child, a, p, out)) return;
  }
  if (plot && SideEffectsAllowed() && ClickPlotPopups(obj, a)) return;
  ClickPropIcon(obj, a, p, out, true);
}

void ClickPropIcon(ObjHandle prop, ZonePoint a, ZonePoint p, SelEntry& out, bool always) {
  SetSelEntry(out, kNoObj, kRangeWhole);
  const int32_t iconRight = Layout().drawBox.left + Layout().iconSize;
  const bool onIcon = ParentOf(prop) && a.x < iconRight && p.x < iconRight;
  if (!onIcon && !always) return;
  const ClickKeys& keys = CurrentClickKeys();
  if (keys.doubleClick && SideEffectsAllowed() && FlipRowFold(prop)) {
    View().ScrollViewsToSelection(prop, kRangeWhole);
    // The rest of the click is the button's release.
    if (oWidget* port = ClickPort()) {
      LayoutContextScope keep;
      port->trackMouse([](ZonePoint) {}, [](ZonePoint) { return 0; }, nullptr);
    }
    return;
  }
  SetSelEntry(out, prop, kRangeWhole);
}

void SetPopupChoiceTracker(PopupChoiceTracker tracker) { gPopupTracker = std::move(tracker); }

bool ClickPopupChoice(PopupChoice& popup, ZonePoint point, bool& changed, int onlyItem) {
  changed = false;
  const Zone& b = Layout().drawBox;
  Zone zone = popup.zone;
  zone.left += b.left;
  zone.right += b.left;
  zone.top += b.top;
  zone.bottom += b.top;
  if (zone.right <= zone.left || point.x < zone.left || point.x >= zone.right || point.y < zone.top ||
      point.y >= zone.bottom)
    return false;
  if (!gPopupTracker) return true;
  CurrentClickKeys().popupOpened = true;
  int result = 0;
  {
    // The menu's loop lays out and draws on its own; the click goes on with its own context.
    LayoutContextScope keep;
    result = gPopupTracker(popup, point, b.left, b.top, onlyItem);
  }
  changed = result == 2;
  return true;
}

bool TrackContextMenu(PopupChoice& popup, ZonePoint point, bool& changed) {
  changed = false;
  if (!gPopupTracker) return false;
  int result = 0;
  {
    LayoutContextScope keep;
    result = gPopupTracker(popup, point, 0, 0, 0);
  }
  changed = result == 2;
  return true;
}

}  // namespace zv
