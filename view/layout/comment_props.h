// Comments as notebook rows: the comment icon beside the comment's rich text. The rich-text
// library stands above the view's layers; the program installs the bodies that measure and draw
// a comment's text here at start-up. Until it has, a comment shows as an empty dotted box.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

class oGr;
class oMeasurePort;

class CommentBodies {
 public:
  virtual ~CommentBodies() = default;
  // The comment's text laid out on port: width, height and baseline.
  virtual void measure(ObjHandle comment, oMeasurePort& port, int32_t& width, int32_t& height,
                       int32_t& baseline) = 0;
  // Draws the comment's text on port with its top-left at origin.
  virtual void draw(ObjHandle comment, oGr& port, ZonePoint origin) = 0;
};

// Installs the bodies (null: none); returns the ones they replace.
CommentBodies* InstallCommentBodies(CommentBodies* bodies);

// Where a comment's text stands in the comment's row whose absolute box is `box`.
ZonePoint CommentTextOrigin(const Zone& box);

// The Size and Draw handlers of 'Q'.
void SizeCommentProp(ObjHandle comment);
void DrawCommentProp(ObjHandle comment);

}  // namespace zv
