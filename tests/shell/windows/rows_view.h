// A notebook-like view for the window tests and the scrolling benchmark: typeset equation rows
// y = (k*x + 1)/(x - k) stacked one under another in a panorama, drawn through the layout
// engine where the window's update needs them; it counts the rows it draws.
#pragma once

#include <algorithm>
#include <vector>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/name_binding.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "ports/pane_widget.h"
#include "ports/panorama_widget.h"
#include "view/layout/layout.h"
#include "view/layout/layout_pass.h"
#include "view/layout/layout_services.h"

namespace zv::test {

class RowsView : public PanoramaWidget {
 public:
  explicit RowsView(int count) {
    InstallLayoutServices();
    DefaultNotebookSettings(settings_);
    x_ = NewDeclaration(NewName("x"), kKindVariable);
    y_ = NewDeclaration(NewName("y"), kKindVariable);
    for (int k = 1; k <= count; ++k) {
      ObjHandle ratio = NewQuotient(NewSum(NewProduct(NewInt(k), NewBoundVar(x_)), NewInt(1)),
                                    NewDifference(NewBoundVar(x_), NewInt(k)));
      rows_.push_back(NewEquation(NewBoundVar(y_), ratio));
    }
  }
  ~RowsView() override {
    for (ObjHandle row : rows_) DisposeObj(row);
    DisposeObj(x_);
    DisposeObj(y_);
  }

  // Lays the rows out under each other with a margin and sets the panorama to their extent.
  void layOut() {
    LayoutPass pass(*this, &settings_);
    tops_.clear();
    int32_t top = kMargin;
    int32_t widest = 0;
    for (ObjHandle row : rows_) {
      SizeAtLevel(row, kNormalLevel);
      OffsetObjBox(row, kMargin, top);
      tops_.push_back(top);
      top += BoxHeight(row) + kGap;
      widest = std::max(widest, BoxWidth(row));
    }
    setPanorama(widest + 2 * kMargin, top + kMargin, nullptr, false);
  }

  void drawContent(const Zone& visible) override {
    // Outside a paint (a pane growing) the window is only marked for painting.
    if (PanePainting() == nullptr) {
      invalidate(&visible);
      return;
    }
    LayoutPass pass(*this, &settings_);
    eraseZone(visible);  // the paint context keeps this to the update region
    // The rows from the first one reaching into the visible zone, while they start inside it.
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), visible.top - kRowLimit);
    for (size_t i = static_cast<size_t>(first - tops_.begin()); i < rows_.size() && tops_[i] < visible.bottom; ++i) {
      ObjHandle row = rows_[i];
      const Zone box{kMargin, tops_[i], kMargin + BoxWidth(row), tops_[i] + BoxHeight(row), 0, 0};
      if (box.bottom <= visible.top || !needsDrawing(&box)) continue;
      Layout().updateRect = visible;
      DrawAtOrigin(row);
      ++rowsDrawn;
    }
  }

  int rows() const { return static_cast<int>(rows_.size()); }
  int rowsDrawn = 0;

 private:
  static constexpr int32_t kMargin = 8;
  static constexpr int32_t kGap = 6;
  static constexpr int32_t kRowLimit = 200;  // no row is taller
  NotebookSettings settings_{};
  ObjHandle x_, y_;
  std::vector<ObjHandle> rows_;
  std::vector<int32_t> tops_;
};

}  // namespace zv::test
