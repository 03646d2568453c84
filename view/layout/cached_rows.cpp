#include "view/layout/cached_rows.h"

#include <vector>

#include "ports/bitmap_port.h"
#include "ports/picture_cache.h"
#include "view/layout/layout_context.h"

namespace zv {
namespace {

// The layout's side of the draw bracket: the port drawn into is the layout's draw port, and the
// area being painted its update rectangle. Switching to the bracket's image keeps the layout's
// metrics, so the row is drawn into the image exactly as into the pane.
class LayoutDrawHost : public CachedDrawHost {
 public:
  oGr* layoutPort() override { return Layout().drawPort; }
  void useLayoutPort(oGr* port) override {
    LayoutContext& c = Layout();
    if (c.drawPort != nullptr && port != c.drawPort) {
      port->textScale = c.drawPort->textScale;
      port->wholeScale = c.drawPort->wholeScale;
    }
    c.drawPort = port;
    c.layoutPort = port;
  }
  Zone updateArea() override { return Layout().updateRect; }
  void setUpdateArea(const Zone& area) override { Layout().updateRect = area; }
};
LayoutDrawHost gRowDrawHost;

}  // namespace

CachedRowPainting::CachedRowPainting() { InstallCachedDrawHost(&gRowDrawHost); }
CachedRowPainting::~CachedRowPainting() { InstallCachedDrawHost(nullptr); }

void DrawCachedRow(ObjHandle row, const std::function<void()>& draw) {
  CachedDraw bracket(KeyOf(row), Layout().drawBox, kScreenDepth);
  if (bracket.mustDraw()) draw();
  bracket.end(0);
}

void UncacheRowPicture(ObjHandle obj) {
  if (HasCachedPicture(obj) && !IsGraph(obj)) UncachePict(KeyOf(obj));
}

void UncacheNotebookRows(ObjHandle root) {
  // Rows (the records with cached pictures) stand only in structural records: the walk does
  // not go down into expressions, which may hold many thousands of records.
  if (!root) return;
  std::vector<ObjHandle> pending{root};
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    UncacheRowPicture(obj);
    if (!IsStructuralObj(obj)) continue;
    for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i)
      if (ObjHandle child = ChildAt(obj, i)) pending.push_back(child);
  }
}

void UncacheRowsUp(ObjHandle obj) {
  for (ObjHandle o = obj; o; o = ParentOf(o)) UncacheRowPicture(o);
}

}  // namespace zv
