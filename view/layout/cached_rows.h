// Statements, plot and other sentences and tables are drawn through the picture cache while a
// notebook pane paints: a row drawn again unchanged is copied from the image of its last drawing.
// Elsewhere (printing, pictures, dialogs) they draw directly. Graphs keep their images themselves.
#pragma once

#include <functional>

#include "core/objects.h"

namespace zv {

// While one lives, the rows' draw brackets use the picture cache with the layout's draw port and
// update area.
class CachedRowPainting {
 public:
  CachedRowPainting();
  ~CachedRowPainting();
  CachedRowPainting(const CachedRowPainting&) = delete;
  CachedRowPainting& operator=(const CachedRowPainting&) = delete;
};

// Draws the row with `draw` inside the picture cache's draw bracket (or copies its image).
void DrawCachedRow(ObjHandle row, const std::function<void()>& draw);

// Drops the images of obj and its ancestors (graphs' images excepted): their pixels change.
void UncacheRowsUp(ObjHandle obj);
// Drops the images of every row under root: after a command anything may show differently in
// any row (a name declared or bound, a setting changed).
void UncacheNotebookRows(ObjHandle root);
// Drops the image of a row whose pixels change (nothing for a graph or a record without one).
void UncacheRowPicture(ObjHandle obj);

}  // namespace zv
