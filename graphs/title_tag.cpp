#include "graphs/title_tag.h"

#include <cstring>

#include "base/errors.h"
#include "base/host.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/current_objects.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/undo_journal.h"
#include "core/view_services.h"
#include "derive/encode.h"
#include "graphs/graph_building.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_ranges.h"
#include "graphs/graph_root.h"
#include "graphs/tag_plots.h"
#include "graphs/theory_scope.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

constexpr char kProposedTitle[] = "abcd";

// The middle of two bound names: (a + b)/2.
ObjHandle Middle(int a, int b) {
  OwnedObj first(NameForBuiltin(a)), second(NameForBuiltin(b));
  OwnedObj sum = BuiltFrom(NewSum, first, second);
  OwnedObj two(NewTwo());
  ObjHandle middle = BuiltFrom(NewQuotient, sum, two).release();
  return middle;
}

// A tag at [across, up] of a 2D graph or [across, deep, up] of a 3D one (the coordinates taken
// over), its target the lower left corner of a 2D graph, the west, south, bottom corner of a 3D
// one. Each part is made and held in turn until the vector or the tag takes it.
ObjHandle TagToCorner(bool is3D, OwnedObj& across, OwnedObj& deep, OwnedObj& up) {
  OwnedObj point(is3D ? Vector3(across.release(), deep.release(), up.release())
                      : Vector2(across.release(), up.release()));
  OwnedObj left(NameForBuiltin(is3D ? kBuiltinWest : kBuiltinLeft));
  OwnedObj south(is3D ? NameForBuiltin(kBuiltinSouth) : kNoObj);
  OwnedObj bottom(NameForBuiltin(kBuiltinBottom));
  OwnedObj target(is3D ? Vector3(left.release(), south.release(), bottom.release())
                       : Vector2(left.release(), bottom.release()));
  return NewTagPlot(point.release(), target.release());
}

// The title tag of a 2D graph: at the middle of the top edge; of a 3D graph: at the middle of the
// top face.
ObjHandle NewTitleTag(bool is3D) {
  OwnedObj across(is3D ? Middle(kBuiltinWest, kBuiltinEast) : Middle(kBuiltinLeft, kBuiltinRight));
  OwnedObj deep(is3D ? Middle(kBuiltinSouth, kBuiltinNorth) : kNoObj);
  OwnedObj up(NameForBuiltin(kBuiltinTop));
  return TagToCorner(is3D, across, deep, up);
}

// The point a fraction f of the way from the bound name low to high: low (1 - f) + high f.
ObjHandle Between(int low, int high, double f) {
  // share * bound, each part held until the product takes it.
  auto part = [](double share, int id) {
    OwnedObj factor(NumberRecord(share)), bound(NameForBuiltin(id));
    ObjHandle product = BuiltFrom(NewProduct, factor, bound).release();
    return product;
  };
  OwnedObj from(part(1 - f, low));
  OwnedObj to(part(f, high));
  ObjHandle between = BuiltFrom(NewSum, from, to).release();
  return between;
}

// The tag of a dropped comment at the fractions of the graph's extent, its target the lower left
// (2D) or west, south, bottom (3D) corner.
ObjHandle NewDroppedTag(bool is3D, double fx, double fy) {
  OwnedObj across(is3D ? Between(kBuiltinWest, kBuiltinEast, fx)
                       : Between(kBuiltinLeft, kBuiltinRight, fx));
  OwnedObj deep(is3D ? Between(kBuiltinSouth, kBuiltinNorth, fy) : kNoObj);
  OwnedObj up(Between(kBuiltinBottom, kBuiltinTop, fy));
  return TagToCorner(is3D, across, deep, up);
}

// The tag appended to the graph (its theory current) with the comment after it, one level
// deeper, as one undo step: the step starts from the graph as it was, and each insertion is
// journalled as it is made.
void AppendTagWithComment(ObjHandle graph, ObjHandle tagPlot, ObjHandle text) {
  OwnedObj tag(tagPlot), comment(text);
  UndoReset();
  AppendProp(tag.release(), graph);
  UndoSavePropIns(tagPlot);
  AppendProp(comment.release(), graph);
  Hdr(text).outlineLevel = static_cast<uint8_t>(Hdr(tagPlot).outlineLevel + 1);
  UndoSavePropIns(text);
}

// The graph encoded, laid out and drawn anew with what was added to it.
void ShowAdded(ObjHandle graph) {
  ReEncodeAll(CurrentRoot());
  View().ReLayoutObj(graph);
  DeDrawGraph(graph, false);
  MarkNotebookChanged();
}

// "with blank slots": a tag of two empty slots, its point and its target, to fill in.
void AddBlankTag(ObjHandle graph) {
  OwnedObj point(NewQuestion()), target(NewQuestion());
  OwnedObj tag(NewTagPlot(point.release(), target.release()));
  ObjHandle placed = tag.get();
  UndoReset();
  AppendProp(tag.release(), graph);
  UndoSavePropIns(placed);
  ShowAdded(graph);
}

}  // namespace

void AddTitleTag() {
  if (gCurDoc == nullptr) return;
  ObjHandle graph = FindCurrentGraph();
  if (!graph) Fail(kErrNoGraphNearby);
  if (gCurDoc->settings.blankSlots != 0) return AddBlankTag(graph);
  TagTextRequest request{};
  std::strcpy(request.tagText, kProposedTitle);
  if (!CurrentHost().RunTagTextDialog(request)) return;
  OwnedObj comment(NewCommentFromText(request.tagText));
  if (!comment) return;
  {
    CurrentTheoryScope theory(graph);
    OwnedObj tag(NewTitleTag(TypeOf(graph) == 'Z'));
    AppendTagWithComment(graph, tag.release(), comment.release());
  }
  ShowAdded(graph);
}

void AddDroppedCommentTag(ObjHandle graph, ObjHandle comment, double fx, double fy) {
  {
    CurrentTheoryScope theory(graph);
    OwnedObj tag(NewDroppedTag(TypeOf(graph) == 'Z', fx, fy));
    OwnedObj copy(DupObj(comment));
    AppendTagWithComment(graph, tag.release(), copy.release());
  }
  ShowAdded(graph);
}

}  // namespace zv
