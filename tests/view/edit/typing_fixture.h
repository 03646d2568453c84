// Typing tests: a notebook with a view laid out on a fixed-width port, keys fed through the
// document's key entry (characters) and the router (command codes), and the tree and the
// selection read back as compact prefix text.
#pragma once

#include <string>

#include "core/containers.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/objects.h"
#include "core/selection.h"
#include "tests/view/layout_fixture.h"
#include "view/layout/relayout.h"

namespace zv::test {

// A prefix dump: leaves as their text ('?' the empty slot, `x a wildcard, E the exponent mark),
// nodes as (type children...), a matrix as (m RxC cells...).
std::string Dump(ObjHandle obj);
// A range: W whole, O whole with brackets, < and > the carets, [s,e] a run (+ for a spaced
// edge), {r0,c0,r1,c1} a block.
std::string DumpRange(const SelRange& range);

// View services that count the relayouts and full invalidations the router asks for.
class CountingViewServices : public NotebookViewServices {
 public:
  void ReLayoutObj(ObjHandle obj) override {
    ++relayouts;
    NotebookViewServices::ReLayoutObj(obj);
  }
  void InvalAllPanes(NotebookDoc* doc) override {
    ++fullInvalidations;
    NotebookViewServices::InvalAllPanes(doc);
  }
  void ScrollViewsToSelection(ObjHandle obj, const SelRange& range) override {
    ++scrolls;
    NotebookViewServices::ScrollViewsToSelection(obj, range);
  }
  int relayouts = 0;
  int fullInvalidations = 0;
  int scrolls = 0;
};

// The fixed-width port that takes any painting without drawing.
class TypingPort : public FixedWidthPort {
 public:
  void eraseZone(const Zone&) override {}
  void paintZone(const Zone&, const RGBColour&) override {}
  void frameZone(const Zone&, int, const RGBColour&, int, int) override {}
  void paintPolygon(int, const ZonePoint*, const RGBColour*, int, int) override {}
  void paintCircle(const Zone&) override {}
  void clipToZone(const Zone*) override {}
  void setColors(const RGBColour*, const RGBColour*) override {}
};

class TypingTest : public LayoutTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Feeds keys: characters through the key entry; {Name} tokens as command codes.
  void Type(const std::string& keys);
  // Every proposition of the notebook: "A:<dump>" joined by "; ".
  std::string Tree() const;
  // Each selected entry: "<dump of its object> <range>" joined by "; ".
  std::string Sel() const;
  ObjHandle Root() const;
  // Appends an assumption (or another statement type) holding expr.
  ObjHandle AddStatement(ObjHandle expr, ObjType type = 'A');

  NotebookView* view_ = nullptr;
  TypingPort typingPort_;
  CountingViewServices services_;
  ViewServices* previousServices_ = nullptr;
};

}  // namespace zv::test
