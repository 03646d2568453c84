// A laid-out notebook of assumptions in a view, measured with the fixed-width port, for the
// tests that point at it (click and hover).
#pragma once

#include "core/containers.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"
#include "view/layout/relayout.h"
#include "view/select/highlight.h"

namespace zv::test {

class NotebookPointTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    InstallNotebookViewServices();
    view_ = NewNotebookDocAndView(nullptr, true);
    view_->activate();
    SetMathStyle(&view_->doc->settings);
    UseLayoutPort(&port_);
    Layout().updateRect = port_.bounds;
  }
  void TearDown() override {
    ForgetViewHilite(view_);
    delete view_;
    LayoutTest::TearDown();
  }
  ObjHandle Root() const { return view_->doc->root; }
  // A new assumption of expr (taken over) at the end of the notebook, at an outline level.
  ObjHandle Row(ObjHandle expr, int level = 0) {
    ObjHandle prop = NewAssumption(expr);
    AppendProp(prop, Root());
    Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
    return prop;
  }
  ObjHandle Row(const char* text, int level = 0) { return Row(Parse(text), level); }
  // Lays the whole notebook out again.
  void LayOut() {
    ClearLayoutFlags(Root());
    SizeAtLevel(Root(), kNormalLevel);
  }
  static Zone Abs(ObjHandle obj) {
    GetAbsBox(obj);
    return Layout().drawBox;
  }
  static ZonePoint Mid(const Zone& z) { return {(z.left + z.right) / 2, (z.top + z.bottom) / 2}; }

  NotebookView* view_ = nullptr;
};

}  // namespace zv::test
