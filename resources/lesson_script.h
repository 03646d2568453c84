// The guided lessons' scripts, compiled in from resources/lessons.txt: for each lesson its menu
// item, its step dialogs with their pictures, and the actions that follow each step's Continue.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

enum class LessonOp : uint8_t {
  kPause,              // the lessons' pause
  kCode,               // a = a character or command code, run as the user's key or menu item
  kCalculate,
  kSimplify,
  kFactor,
  kCollect,
  kApply,
  kFinishApply,
  kMoveOver,
  kIsolate,
  kRefresh,            // the notebook's display refreshed
  kClearSelection,
  kNewGraph,           // a = the graph action, b = the graph kind
  kRemember,           // a = the slot (0 or 1) that keeps the first selected object
  kSelectRemembered,   // a = the slot
  kSelectGraph,        // the graph the last graph command made or added to
  kSelectLastPlot,     // that graph's last plot
  kRuleServesSimplify, // the selected rule made a Simplify rule
  kMakeWildcard,       // a = the slot, b = the letter whose name becomes that wildcard
  kShowGraphHeader,
  kColourRed,          // a = the slot holding a plot
  kRestoreSettings,
};

struct LessonAction {
  LessonOp op;
  int32_t a;
  int32_t b;
};

struct LessonPicture {
  uint16_t id;
  int16_t x, y;  // dialog units
  bool clear;    // drawn with its white left transparent and no frame (else opaque, framed in black)
};

// A rectangle of a step dialog in dialog units; a width of 0 stands for none.
struct LessonRect {
  int16_t x, y, width, height;
};

// A step dialog's own frame where it differs from its lesson's: its size, the top-left corners
// of Continue (42 units wide) and Cancel, and Cancel's width; a width of 0 stands for none.
struct LessonStepFrame {
  int16_t width, height;
  int16_t continueX, continueY;
  int16_t cancelX, cancelY, cancelWidth;
};

// A text of a step dialog beside its main text (a short label by a picture): the id of its
// text control, whose string it shows, and its place.
struct LessonLabel {
  int id;
  LessonRect rect;
};

struct LessonStep {
  int dialog;
  std::span<const LessonPicture> pictures;
  std::span<const LessonAction> actions;
  LessonRect view;  // the expression view that shows the step's preview, if any
  LessonRect text;  // where the step text stands when not where its frame puts it
  int textItem;     // the step text's control: k of the dialog's block of ids (101 for its first text)
  LessonStepFrame frame;
  std::span<const LessonLabel> labels;
  bool okButton;  // the default button reads "OK" in place of "Continue ..."
};

// The two dialog frames of the step dialogs.
enum class LessonFrame : uint8_t { kWide, kNarrow };

// Settings a lesson switches for its run.
enum LessonSetting : uint8_t {
  kLessonSimplifyOff = 1,
  kLessonSimplifyOn = 2,
  kLessonCasingOff = 4,
  kLessonRippleOn = 8,
  kLessonRefreshAtStart = 16,
};

struct LessonScript {
  const char* code;  // "A1"
  int menuId;
  LessonFrame frame;
  uint8_t settings;  // LessonSetting bits
  std::span<const LessonStep> steps;
};

// Every lesson, in menu order.
std::span<const LessonScript> LessonScripts();
// The SVG text of a picture the step dialogs draw; null when there is no such picture.
const char* LessonPictureSvg(unsigned id);

}  // namespace zv
