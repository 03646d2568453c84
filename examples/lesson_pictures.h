// Drawing the step dialogs' pictures that are made of parts (resources/lesson_pictures.txt): key
// caps, some pressed or circled; palette buttons, the palette and its sub-palettes as the palette
// itself draws them; menus, mouse pointers, statement icons and lines of a notebook. Only a
// window's paint calls these.
#pragma once

#include "base/zone.h"
#include "resources/lesson_pictures.h"
#include "view/palette/legend_pictures.h"

namespace zv {

class oGr;

// The fonts the pictures are drawn with, made as a dialog opens (font numbers do not outlive the
// display).
struct LessonPictureLook {
  LegendLook legend;
  int fonts[8] = {};  // by LessonFont
};
LessonPictureLook InitLessonPictureFonts();

// Draws the picture with its top-left corner at `at` (pixels), clipped to its size: on white and
// framed by one black pixel around, or, when clear, its marks alone on what is under it.
void DrawLessonDrawing(oGr& port, const LessonDrawing& drawing, ZonePoint at,
                       const LessonPictureLook& look, bool clear = false);

}  // namespace zv
