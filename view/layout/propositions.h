// The rows of a notebook: the Size and Draw handlers of the theories and of the propositions
// that are not sentences (assumptions, conclusions, page breaks, and the boxes of tables,
// graphs and comments), the icon column and the marks of folded and locked rows.
#pragma once

#include "base/zone.h"
#include "core/objects.h"

namespace zv {

// Icon bitmaps of the three icon sizes (8, 16, 32 pixels).
struct IconIds {
  int small, medium, large;
};
inline constexpr IconIds kAssumptionIcons{8202, 8201, 13776};
inline constexpr IconIds kConclusionIcons{8204, 8203, 13792};
inline constexpr IconIds kWorkingAssumptionIcons{8206, 8205, 13808};
inline constexpr IconIds kWorkingConclusionIcons{8208, 8207, 13824};
inline constexpr IconIds kCaseTheoryIcons{8218, 8217, 13904};
inline constexpr IconIds kCommentIcons{8222, 8221, 13936};
inline constexpr IconIds kPageBreakIcons{8224, 8223, 13952};

// The Size and Draw handlers of the theories, statements and page breaks, and the scaffold box
// of graphs and comments.
void SizeMainTheory(ObjHandle obj);
void DrawMainTheory(ObjHandle obj);
void SizeCaseTheory(ObjHandle obj);
void DrawCaseTheory(ObjHandle obj);
void SizeStatement(ObjHandle obj);
void DrawStatement(ObjHandle obj);
void SizePageBreak(ObjHandle obj);
void DrawPageBreak(ObjHandle obj);
void SizeScaffold(ObjHandle obj);
void DrawScaffold(ObjHandle obj);
// A row's width rounded up as tables and graphs round theirs.
int32_t RoundedTableWidth(int32_t width);

// The icon square at (x, y).
Zone IconRect(int32_t x, int32_t y);
// Draws the icon of the current icon size when the icon mode shows statement icons (2 or 3);
// the Either form also in mode 4 (theories, sentences and graphs).
void DrawIconPict(const IconIds& ids, const Zone& zone);
void DrawIconPictEither(const IconIds& ids, const Zone& zone);
// Makes the record's colours the draw port's colours.
void SetObjColors(ObjHandle obj);
// The marks under a folded row (a dot per hidden row and three more) or a folded locked row (a
// short line), at the bottom of drawBox.
void DrawPropMarks(ObjHandle obj);

}  // namespace zv
