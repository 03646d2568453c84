// The guided lessons from the Examples menu of the running program, with real Qt events: every
// step dialog answered by a click on Continue or Cancel, the lessons' pauses ended by a key press
// as a person may end them, and the notebook each lesson leaves compared with its golden text
// (tests/fixtures/lessons/<code>.txt: what the lesson adds to a new notebook's text; with
// ZV_UPDATE_GOLDEN set the texts are written instead). A mismatch names the lesson and the step
// dialog last shown. ZV_SCREENSHOT_DIR names a folder for a picture of a step dialog over its
// notebook (docs/lesson_step.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "core/current_document.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/notebook_settings.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_objects.h"
#include "core/graph_records.h"
#include "core/selection.h"
#include "core/undo_journal.h"
#include "core/brackets.h"
#include "examples/lesson_runner.h"
#include "resources/dialog_pictures.h"
#include "resources/lesson_pictures.h"
#include "exprtext/expr_text.h"
#include "graphs/current_graph.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/example_steps.h"
#include "shell/app/idle_work.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"
#include "view/layout/parens.h"
#include "view/layout/sentence_props.h"

namespace zv {
namespace {

constexpr const char* kStepMark = " - Example ";

std::string Golden(const std::string& code) {
  return std::string(ZV_FIXTURES_DIR) + "/lessons/" + code + ".txt";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What `after` holds past the lines it shares with `before` from the start.
std::string Added(const std::string& before, const std::string& after) {
  size_t common = 0;
  while (common < before.size() && common < after.size() && before[common] == after[common]) ++common;
  const size_t lineStart = after.rfind('\n', common == 0 ? 0 : common - 1);
  return lineStart == std::string::npos ? after : after.substr(lineStart + 1);
}

// The keyboard picture at the upper left of A1's dialogs (8, 6 in dialog units, 222 x 128
// pixels) is drawn: its middle is not the dialog's face.
bool ShowsPicture() {
  win::UpdateWindow(CurrentDialog());
  const QImage shot = CurrentDialog()->widget->grab().toImage();
  return shot.pixel(16 + 111, 12 + 64) != shot.pixel(shot.width() - 2, shot.height() - 2);
}

// The main window with the dialog that is up drawn over it where it stands.
QPixmap FrameWithDialog() {
  QWidget* frame = MainFrame()->widget;
  QPixmap picture = frame->grab();
  QWidget* dialog = CurrentDialog()->widget;
  QPainter painter(&picture);
  painter.drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - frame->mapToGlobal(QPoint(0, 0)), dialog->grab());
  return picture;
}

// The Examples menu's place on the menu bar (which holds fewer menus with no notebook open).
int ExamplesMenuPosition() {
  const Menu& bar = *FrameMenuBar();
  for (int i = 0; i < bar.Count(); ++i) {
    std::string title = bar.ItemAt(i)->text;
    std::erase(title, '&');
    if (title == "Examples") return i + 1;
  }
  ADD_FAILURE() << "no Examples menu";
  return 1;
}

win::DWORD gTicks = 0;
win::DWORD TestTicks() { return gTicks; }
// A clock that moves on a millisecond at every look.
win::DWORD CreepingTicks() { return ++gTicks; }

bool IsStepDialog() { return CurrentDialog()->title.find(kStepMark) != std::string::npos; }

class GuidedLessons : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    DialogProgramTest::SetUp();
    // While a lesson pauses (no dialog up), Shift is pressed in the notebook: the pause ends.
    // Every dialog that is up and shown, its messages handled, is answered.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!running_) return;
      win::HWND dialog = CurrentDialog();
      if (dialog == nullptr) {
        // A second clock passes by the lesson's pause: it ends at its next look at the clock.
        if (clockHurry_ && step_ > 0) gTicks += 3000;
        // After the first Continue, a pass of the event loop while the lesson runs (its pauses
        // run them, and so may a command at work): a window that still waits to be painted at the
        // next pass has missed a pause.
        if (step_ > 0 && step_ < lastStep_) {
          ++passesWithoutDialog_;
          win::MSG paint;
          const bool waiting = win::PeekMessage(&paint, nullptr, win::WM_PAINT, win::WM_PAINT, win::PM_NOREMOVE);
          stalePaints_ += waiting && waitingBefore_;
          waitingBefore_ = waiting;
        }
        if (pauseWatch_ && pauseWatch_()) return;
        if (hurry_ && !shown_.empty() && gCurDoc != nullptr)
          QTest::keyClick(test::NotebookClient(), Qt::Key_Shift);
        return;
      }
      win::MSG queued;
      if (!win::IsWindowVisible(dialog) || win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
      if (!IsStepDialog()) {
        shown_.push_back(dialog->title);
        return test::PressDialogKey(Qt::Key_Return);
      }
      // An answer that reaches the dialog later (a key through the X server) is given once.
      if (dialog->title == answered_) return;
      answered_ = dialog->title;
      shown_.push_back(dialog->title);
      const int step = step_++;
      if (answer_) return answer_(step);
      test::ClickItem(win::IDOK);
    });
    timer_.start(5);
  }
  void TearDown() override {
    win::SetTickClock(nullptr);
    timer_.stop();
    DialogProgramTest::TearDown();
  }

  // Chooses the lesson from the Examples menu and answers its dialogs: step dialogs with
  // `answer` (a click on Continue by default), any other dialog (a question a command asks)
  // with Return. The titles of the dialogs shown are kept in shown_.
  void RunLesson(const LessonScript& lesson, std::function<void(int step)> answer = nullptr) {
    shown_.clear();
    answered_.clear();
    step_ = 0;
    answer_ = std::move(answer);
    running_ = true;
    test::ChooseMenu(ExamplesMenuPosition(), lesson.menuId);
    running_ = false;
    // The idle passes do what a lesson left queued (recomputations that ripple from its last edit).
    const int passes = IdlePasses();
    for (int tries = 0; IdlePasses() < passes + 3 && tries < 200; ++tries) {
      QTest::qWait(10);
      test::Pump();
    }
  }
  // Where a lesson stood: its code and the dialog last shown.
  std::string Where(const LessonScript& lesson) const {
    return std::string("lesson ") + lesson.code + ", last dialog \"" +
           (shown_.empty() ? "" : shown_.back()) + "\"";
  }

  QTimer timer_;
  bool running_ = false;
  bool hurry_ = true;
  std::function<void(int step)> answer_;
  std::vector<std::string> shown_;
  std::string answered_;  // the title of the dialog answered last
  int step_ = 0;
  // Looks at the screen while the lesson pauses (no dialog up); true keeps the pause going.
  std::function<bool()> pauseWatch_;
  // Passes of the event loop while no dialog is up, and how many of them found a window still
  // waiting to be painted as it was at the pass before.
  int passesWithoutDialog_ = 0;
  bool waitingBefore_ = false;
  int stalePaints_ = 0;
  // The pauses are ended by the clock of the test (gTicks), which the passes move on, instead of
  // by a key.
  bool clockHurry_ = false;
  // The passes are counted up to the last step's Continue (after which the lesson ends and the
  // main loop paints in its own time).
  int lastStep_ = 1000;
};

class EveryLesson : public GuidedLessons, public ::testing::WithParamInterface<const LessonScript*> {};

std::vector<const LessonScript*> BuiltLessons() {
  std::vector<const LessonScript*> built;
  for (const LessonScript& lesson : LessonScripts())
    if (LessonBuilt(lesson)) built.push_back(&lesson);
  return built;
}

// Dialog units are two pixels either way in the step dialogs.
QRect PictureRect(const LessonPicture& picture, const LessonDrawing& drawing) {
  return {picture.x * 2, picture.y * 2, drawing.width, drawing.height};
}

// Every picture of the step dialog that is up is drawn where it stands: one made of parts in view,
// any other from its bitmap.
void ExpectPicturesDrawn(const LessonStep& step) {
  win::UpdateWindow(CurrentDialog());
  const QImage shot = CurrentDialog()->widget->grab().toImage();
  for (const LessonPicture& picture : step.pictures) {
    const LessonDrawing* drawing = FindLessonDrawing(picture.id);
    if (drawing == nullptr) {
      EXPECT_NE(DialogPictureSvg(picture.id), nullptr) << "dialog " << step.dialog << ", picture " << picture.id;
      continue;
    }
    // Most of the picture shows, not the dialog's face (no text of the dialog stands over it); a
    // clear picture shows its marks alone, the face where it is white.
    const QRect rect = PictureRect(picture, *drawing);
    const QRgb face = shot.pixel(shot.width() - 2, shot.height() - 2);
    int shown = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) shown += shot.pixel(x, y) != face;
    const int area = rect.width() * rect.height();
    EXPECT_GT(shown, picture.clear ? area / 8 : area / 2) << "picture " << picture.id << " in dialog " << step.dialog;
  }
}

// The dark pixels of a dialog item as the screen shows it.
int InkOf(int item) {
  win::HWND window = test::DialogItem(item);
  if (window == nullptr) return 0;
  win::UpdateWindow(window);
  const QImage shot = window->widget->grab().toImage();
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) < 100;
  return ink;
}

// The texts of the step dialogs of every lesson: each text's item and its place (x, y, width,
// height in dialog units, two pixels each).
struct StepText {
  int dialog, item, x, y, width, height;
};
constexpr StepText kStepTexts[] = {
    {4147, 12901, 44, 90, 200, 38}, {4148, 13157, 44, 90, 200, 38}, {4149, 13413, 44, 90, 200, 38},
    {4150, 13669, 44, 90, 200, 38}, {4151, 13925, 44, 90, 200, 38}, {4152, 14181, 44, 90, 200, 38},
    {4153, 14437, 44, 90, 200, 38}, {4154, 14693, 44, 90, 200, 38}, {4154, 14696, 110, 42, 24, 12},
    {4155, 14949, 14, 102, 180, 28}, {4155, 14957, 136, 44, 34, 10}, {4156, 15205, 44, 90, 200, 38},
    {4156, 15212, 120, 38, 30, 12}, {4157, 15461, 44, 90, 200, 38}, {4158, 15717, 44, 90, 200, 38},
    {4159, 15973, 44, 90, 200, 38}, {4159, 15976, 118, 28, 32, 14}, {4160, 16229, 44, 90, 200, 38},
    {4161, 16486, 48, 68, 198, 34}, {4161, 16485, 48, 104, 198, 32},
    {4162, 16741, 44, 90, 200, 38}, {4163, 16997, 44, 90, 200, 38}, {4164, 17253, 44, 90, 200, 42},
    {4165, 17509, 116, 40, 28, 14}, {4165, 17510, 46, 92, 200, 38}, {4166, 17765, 120, 44, 32, 12},
    {4166, 17766, 46, 92, 200, 38}, {4167, 18021, 44, 90, 200, 38}, {4168, 18277, 100, 42, 30, 14},
    {4168, 18278, 46, 92, 200, 38}, {4169, 18533, 44, 90, 200, 38}, {4170, 18789, 44, 90, 200, 38},
    {4171, 19045, 44, 90, 200, 38}, {4172, 19301, 44, 90, 200, 38}, {4173, 19557, 44, 90, 200, 38},
    {4174, 19813, 44, 90, 200, 38}, {4175, 20069, 120, 48, 30, 14}, {4175, 20070, 46, 92, 200, 38},
    {4176, 20325, 44, 90, 200, 38},
    {4177, 20581, 44, 90, 200, 38}, {4178, 20837, 44, 90, 200, 38}, {4179, 21093, 106, 44, 30, 16},
    {4179, 21094, 46, 92, 200, 38}, {4180, 21349, 124, 36, 30, 16}, {4180, 21350, 46, 92, 200, 38},
    {4181, 21605, 44, 90, 200, 38}, {4182, 21861, 52, 98, 202, 28}, {4183, 22117, 44, 90, 200, 38},
    {4184, 22373, 130, 32, 34, 14}, {4184, 22374, 46, 92, 200, 38}, {4185, 22629, 136, 32, 28, 14},
    {4185, 22630, 46, 92, 200, 38}, {4186, 22885, 96, 34, 40, 14},  {4186, 22886, 46, 92, 200, 38},
    {4187, 23141, 42, 70, 166, 16}, {4187, 23142, 42, 54, 166, 14}, {4187, 23143, 46, 92, 200, 38},
    {4188, 23397, 44, 90, 200, 38}, {4189, 23653, 44, 90, 200, 38}, {4190, 23909, 116, 32, 26, 14},
    {4190, 23910, 46, 92, 200, 38}, {4191, 24165, 188, 40, 30, 12}, {4191, 24166, 154, 80, 132, 52},
    {4191, 24167, 12, 80, 132, 52}, {4192, 24421, 42, 70, 166, 16}, {4192, 24422, 42, 54, 166, 14},
    {4192, 24423, 46, 92, 200, 38},
    {4193, 24689, 4, 44, 172, 54},  {4194, 24936, 74, 20, 30, 8},    {4194, 24937, 4, 46, 172, 50},
    {4195, 25195, 40, 50, 32, 14},  {4195, 25196, 170, 28, 80, 12},  {4195, 25197, 142, 150, 126, 20},
    {4195, 25198, 156, 124, 112, 24}, {4195, 25199, 156, 80, 112, 28}, {4195, 25200, 146, 112, 120, 10},
    {4195, 25201, 148, 68, 118, 10}, {4195, 25202, 148, 44, 120, 20}, {4195, 25203, 148, 4, 120, 20},
    {4195, 25204, 8, 78, 120, 90},  {4196, 25445, 4, 42, 172, 54},   {4197, 25702, 6, 78, 172, 20},
    {4198, 25959, 6, 76, 170, 18},  {4198, 25960, 74, 20, 28, 10},   {4199, 26220, 6, 86, 146, 10},
    {4199, 26221, 52, 34, 32, 10},  {4200, 26469, 4, 38, 172, 40},   {4201, 26732, 4, 44, 172, 54},
    {4202, 26983, 76, 16, 28, 12},  {4202, 26984, 6, 44, 168, 54},   {4203, 27239, 4, 66, 172, 32},
    {4204, 27496, 10, 68, 164, 26}, {4205, 27750, 4, 68, 174, 32},   {4206, 28007, 8, 60, 164, 36},
    {4207, 28270, 4, 44, 172, 54},  {4208, 28523, 4, 44, 172, 54},   {4209, 28774, 4, 42, 172, 54},
    {4210, 29035, 4, 42, 172, 54},  {4211, 29286, 4, 42, 172, 54},   {4212, 29541, 4, 42, 172, 54},
    {4213, 29807, 4, 44, 172, 54},  {4214, 30055, 4, 42, 172, 54},   {4215, 30316, 4, 66, 172, 32},
    {4216, 30565, 4, 42, 172, 54},  {4217, 30832, 4, 44, 172, 54},   {4218, 31078, 4, 42, 172, 54},
    {4219, 31339, 4, 66, 172, 32},  {4220, 31590, 6, 44, 172, 54},   {4221, 31851, 4, 68, 174, 32},
    {4222, 32101, 6, 44, 172, 54},
    {4223, 32362, 4, 44, 172, 54},  {4224, 32614, 4, 44, 172, 54},  {4225, 32871, 72, 16, 24, 12},
    {4225, 32873, 4, 42, 172, 54},  {4226, 33129, 62, 4, 108, 12},  {4226, 33128, 62, 20, 108, 12},
    {4226, 33127, 62, 36, 108, 12}, {4226, 33131, 6, 60, 172, 38},  {4227, 33387, 4, 44, 172, 54},
    {4228, 33638, 4, 44, 172, 54},  {4229, 33893, 66, 16, 26, 12},  {4229, 33897, 4, 42, 172, 54},
    {4230, 34158, 4, 54, 172, 24},  {4231, 34406, 4, 8, 172, 34},   {4231, 34405, 4, 44, 172, 52},
    {4232, 34664, 6, 34, 170, 34},  {4232, 34663, 6, 70, 170, 26},  {4233, 34917, 4, 40, 172, 42},
    {4234, 35175, 4, 6, 172, 26},   {4234, 35174, 4, 36, 172, 26},  {4234, 35173, 4, 64, 172, 34},
    {4235, 35438, 4, 58, 174, 36},  {4236, 35687, 4, 32, 172, 26},  {4236, 35686, 4, 62, 172, 26},
    {4237, 35942, 4, 62, 170, 32},  {4238, 36198, 4, 18, 170, 30},  {4238, 36197, 4, 64, 170, 30},
    {4239, 36462, 4, 44, 172, 54},  {4240, 36710, 4, 44, 172, 54},  {4241, 36967, 72, 16, 24, 12},
    {4241, 36969, 4, 42, 172, 54},  {4242, 37225, 62, 4, 108, 12},  {4242, 37224, 62, 20, 108, 12},
    {4242, 37223, 62, 36, 108, 12}, {4242, 37228, 12, 56, 172, 32}, {4242, 37227, 12, 96, 172, 32},
    {4243, 37487, 4, 44, 172, 54},  {4244, 37734, 4, 44, 172, 54},  {4245, 37989, 66, 16, 26, 12},
    {4245, 37993, 4, 42, 172, 54},  {4246, 38251, 4, 54, 172, 24},  {4247, 38502, 4, 8, 172, 34},
    {4247, 38501, 4, 44, 172, 52},  {4248, 38760, 6, 34, 170, 34},  {4248, 38759, 6, 70, 170, 26},
    {4249, 39013, 4, 40, 172, 42},  {4250, 39271, 4, 6, 172, 26},   {4250, 39270, 4, 36, 172, 26},
    {4250, 39269, 4, 64, 172, 34},  {4251, 39537, 4, 58, 174, 36},  {4252, 39783, 4, 32, 172, 26},
    {4252, 39782, 4, 62, 172, 26},  {4253, 40038, 4, 62, 170, 32},  {4254, 40294, 4, 18, 170, 30},
    {4254, 40293, 4, 64, 170, 30},  {4255, 40563, 4, 64, 172, 34},  {4256, 40806, 4, 44, 172, 54},
    {4257, 41062, 4, 42, 172, 54},  {4258, 41321, 62, 4, 108, 12},  {4258, 41320, 62, 20, 108, 12},
    {4258, 41319, 62, 36, 108, 12}, {4258, 41324, 12, 56, 172, 32}, {4258, 41323, 12, 96, 172, 32},
    {4259, 41573, 44, 90, 200, 38}, {4260, 41830, 42, 62, 200, 28}, {4260, 41829, 42, 94, 200, 28},
    {4261, 42085, 46, 92, 200, 38}, {4262, 42341, 48, 84, 200, 38}, {4263, 42598, 114, 34, 154, 32},
    {4263, 42597, 52, 84, 194, 38}, {4264, 42853, 10, 74, 156, 36}, {4264, 42854, 10, 110, 156, 26},
    {4265, 43109, 10, 94, 156, 36}, {4266, 43365, 10, 78, 158, 48}, {4267, 43621, 10, 12, 206, 34},
    {4267, 43622, 10, 46, 206, 26}, {4267, 43623, 10, 72, 206, 28}, {4267, 43624, 10, 122, 206, 28},
    {4268, 43881, 10, 18, 156, 34}, {4268, 43877, 10, 54, 156, 28}, {4268, 43878, 10, 98, 156, 26},
    {4269, 44133, 10, 74, 214, 28}, {4269, 44134, 10, 104, 214, 36}, {4270, 44390, 8, 6, 204, 28},
    {4270, 44389, 6, 74, 194, 26},  {4271, 44645, 8, 4, 158, 28},   {4271, 44646, 8, 40, 158, 36},
    {4272, 44901, 10, 8, 208, 30},  {4272, 44902, 10, 38, 208, 32}, {4272, 44903, 10, 70, 88, 34},
    {4272, 44906, 122, 76, 94, 16}, {4272, 44904, 10, 104, 98, 18}, {4272, 44905, 10, 138, 210, 18},
    {4273, 45177, 10, 6, 202, 26},  {4273, 45157, 10, 32, 202, 34}, {4273, 45174, 10, 68, 202, 18},
    {4273, 45158, 10, 90, 120, 32}, {4273, 45159, 10, 126, 120, 16}, {4273, 45160, 10, 142, 120, 16},
    {4273, 45161, 10, 158, 120, 16}, {4273, 45162, 164, 128, 18, 8}, {4273, 45163, 164, 144, 18, 8},
    {4273, 45164, 164, 160, 18, 8},
    {4274, 45413, 10, 74, 152, 36}, {4274, 45414, 10, 110, 152, 24}, {4275, 45671, 62, 44, 60, 10},
    {4275, 45669, 12, 64, 154, 48}, {4275, 45670, 12, 116, 154, 18}, {4276, 45925, 10, 92, 160, 34},
    {4277, 46181, 10, 12, 170, 32}, {4277, 46183, 8, 86, 170, 26},  {4278, 46441, 18, 2, 138, 26},
    {4278, 46442, 8, 60, 164, 44},  {4278, 46443, 8, 104, 160, 44}, {4279, 46697, 10, 18, 156, 34},
    {4279, 46693, 10, 54, 156, 34}, {4280, 46953, 10, 6, 162, 48},  {4280, 46949, 10, 58, 162, 28},
    {4280, 46950, 10, 96, 156, 26}, {4281, 47205, 10, 96, 156, 36}, {4282, 47461, 26, 96, 156, 36},
    {4283, 47717, 32, 94, 158, 48}, {4284, 47974, 18, 12, 140, 38}, {4284, 47973, 18, 66, 140, 38},
};

// Where an item of the dialog that is up stands in the dialog's client area, in pixels.
QRect ItemPlace(win::HWND item) {
  win::RECT rect;
  win::GetWindowRect(item, &rect);
  win::POINT topLeft{rect.left, rect.top};
  win::ScreenToClient(CurrentDialog(), &topLeft);
  return QRect(topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top);
}

// The step dialogs whose buttons stand apart from their lesson's: Continue's top-left corner
// (42 x 12) and Cancel's place (12 high), in dialog units.
struct StepButtons {
  int dialog, continueX, continueY, cancelX, cancelY, cancelWidth;
};
constexpr StepButtons kOwnButtons[] = {
    {4161, 238, 138, 112, 138, 52}, {4205, 134, 102, 4, 102, 124}, {4221, 134, 102, 4, 102, 124}};

// The step dialog that is up shows each of its texts of kStepTexts written at its place, the
// step's own text among them. The last step's text runs on down to the buttons, under the
// paragraph that says the lesson ends there. Answers how many texts were looked at.
int ExpectTextsInTheirPlaces(const LessonStep& step, bool last) {
  int seen = 0;
  bool stepText = false;
  for (const StepText& text : kStepTexts) {
    if (text.dialog != step.dialog) continue;
    ++seen;
    win::HWND item = test::DialogItem(text.item);
    if (item == nullptr) {
      ADD_FAILURE() << "dialog " << step.dialog << " has no text " << text.item;
      continue;
    }
    const QRect place = ItemPlace(item);
    const QRect planned(text.x * 2, text.y * 2, text.width * 2, text.height * 2);
    stepText = stepText || text.item == StepTextItem(step);
    if (last && text.item == StepTextItem(step)) {
      EXPECT_EQ(place.topLeft(), planned.topLeft()) << text.item;
      EXPECT_EQ(place.width(), planned.width()) << text.item;
      EXPECT_GE(place.height(), planned.height()) << text.item;
    } else {
      EXPECT_EQ(place, planned) << "dialog " << step.dialog << ", text " << text.item;
    }
    EXPECT_GT(InkOf(text.item), 10) << "dialog " << step.dialog << ", text " << text.item;
  }
  if (seen > 0) {
    EXPECT_TRUE(stepText) << "dialog " << step.dialog << ": the step's text is " << StepTextItem(step);
  }
  return seen;
}

TEST_P(EveryLesson, RunsToItsEndAndLeavesItsGoldenNotebook) {
  const LessonScript& lesson = *GetParam();
  const std::string before = test::NotebookText();
  // Each step shows its pictures and its texts in their places; the last one says that the
  // lesson ends with it.
  int texts = 0;
  RunLesson(lesson, [&lesson, &texts](int step) {
    const LessonStep& shown = lesson.steps[static_cast<size_t>(step)];
    ExpectPicturesDrawn(shown);
    const bool last = step + 1 == static_cast<int>(lesson.steps.size());
    texts += ExpectTextsInTheirPlaces(shown, last);
    for (const StepButtons& buttons : kOwnButtons) {
      if (buttons.dialog != shown.dialog) continue;
      EXPECT_EQ(ItemPlace(test::DialogItem(win::IDOK)),
                QRect(buttons.continueX * 2, buttons.continueY * 2, 84, 24))
          << shown.dialog;
      EXPECT_EQ(ItemPlace(test::DialogItem(win::IDCANCEL)),
                QRect(buttons.cancelX * 2, buttons.cancelY * 2, buttons.cancelWidth * 2, 24))
          << shown.dialog;
    }
    if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(folder);
      const std::string name =
          std::string(folder) + "/step_" + std::to_string(shown.dialog) + ".png";
      EXPECT_TRUE(CurrentDialog()->widget->grab().toImage().save(QString::fromStdString(name)));
    }
    // G3's last dialog is filled with its texts and key caps down to the buttons: it has no
    // room for the paragraph.
    const bool ends = last && shown.dialog != 4273;
    EXPECT_EQ(GetDlgText(StepTextItem(shown)).ends_with("\n" + AppText(kStrLessonOver)), ends)
        << lesson.code << " step " << step + 1;
    test::ClickItem(win::IDOK);
  });
  size_t steps = 0;
  for (const std::string& title : shown_) steps += title.find(kStepMark) != std::string::npos;
  EXPECT_EQ(steps, lesson.steps.size()) << Where(lesson);
  EXPECT_EQ(texts, std::ranges::count_if(kStepTexts, [&lesson](const StepText& text) {
              return text.dialog >= lesson.steps.front().dialog && text.dialog <= lesson.steps.back().dialog;
            })) << Where(lesson);
  EXPECT_TRUE(messages_.empty()) << Where(lesson) << ": " << (messages_.empty() ? "" : messages_.front());
  // The lesson typed into the new notebook's empty statement: no empty row is left behind.
  EXPECT_EQ(std::ranges::count(test::StatementTexts(), "?"), 0) << Where(lesson);
  const std::string added = Added(before, test::NotebookText());
  if (std::getenv("ZV_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(Golden(lesson.code), std::ios::binary) << added;
    return;
  }
  EXPECT_EQ(added, ReadFile(Golden(lesson.code))) << Where(lesson);
}

INSTANTIATE_TEST_SUITE_P(Built, EveryLesson, ::testing::ValuesIn(BuiltLessons()),
                         [](const ::testing::TestParamInfo<const LessonScript*>& lesson) {
                           return std::string(lesson.param->code);
                         });

const LessonScript& Lesson(const char* code) {
  for (const LessonScript& lesson : LessonScripts())
    if (std::string(lesson.code) == code) return lesson;
  ADD_FAILURE() << code;
  return LessonScripts().front();
}

// Cancel on step k ends the lesson there: what the earlier steps typed stays, no later step
// runs, and the settings the lesson switched are back. The lessons run one after another in one
// notebook; the first to type fills the new notebook's empty statement.
TEST_F(GuidedLessons, CancelEndsTheLessonWithWhatTheEarlierStepsDid) {
  struct Case {
    const char* lesson;
    int cancelAt;  // the step (from 0) whose dialog is cancelled
    std::vector<std::string> statements;  // the notebook's statements afterwards
  };
  const Case cases[] = {
      {"A1", 0, {"?"}},
      {"A1", 4, {"y=x"}},
      {"A3", 4, {"y=x", "(5-x)/?"}},
      {"C1", 1, {"y=x", "(5-x)/?", "z^3-4*z+1"}},
      // Cancelled before Add Curve Plot: both equations are there, the bracket typed after sin
      // as typed (drawing the graph rewrites nothing typed; the next computation encodes it).
      {"E2", 6, {"y=x", "(5-x)/?", "z^3-4*z+1", "y=x^2", "y_2=sin(paren(x))"}},
  };
  gAutoSimplifyOn = 1;
  ASSERT_EQ(test::StatementTexts(), std::vector<std::string>{"?"});
  for (const Case& c : cases) {
    const std::vector<std::string>& expected = c.statements;
    RunLesson(Lesson(c.lesson), [&](int step) {
      if (step == 2 && std::string(c.lesson) == "C1") {
        EXPECT_EQ(gAutoSimplifyOn, 0);
      }
      test::ClickItem(step == c.cancelAt ? win::IDCANCEL : win::IDOK);
    });
    EXPECT_EQ(shown_.size(), static_cast<size_t>(c.cancelAt) + 1) << c.lesson;
    EXPECT_EQ(test::StatementTexts(), expected) << c.lesson << " cancelled at " << c.cancelAt;
    EXPECT_EQ(gAutoSimplifyOn, 1) << c.lesson;
    EXPECT_TRUE(messages_.empty()) << c.lesson;
  }
}

// A failure while a lesson runs (here the user's interrupt, raised by the pause's poll) ends the
// lesson with its message: no later step dialog opens, the notebook keeps what the earlier
// actions did, and the lesson ends as its last step would have ended it, its settings back.
TEST_F(GuidedLessons, AFailureEndsTheLessonWithItsMessageAndPutsTheSettingsBack) {
  const LessonScript& lesson = Lesson("D1");
  gAutoSimplifyOn = 1;
  // The pauses run their course here: the first poll of the pause that follows step 2's
  // Continue fails.
  hurry_ = false;
  RunLesson(lesson, [](int step) {
    EXPECT_EQ(gAutoSimplifyOn, 0);
    if (step == 1) Poll().failAfterPolls = 1;
    test::ClickItem(win::IDOK);
  });
  Poll().failAfterPolls = 0;
  EXPECT_EQ(shown_.size(), 2u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(AppText(kErrUserInterrupt), 0), 0u) << messages_[0];
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"3*x+5=9"});
  EXPECT_EQ(gAutoSimplifyOn, 1);
  // Ended as its last step ends it: the notebook's display refreshed, nothing left to undo.
  EXPECT_EQ(UndoEntryCount(), 0);
}

// Every picture that a step dialog of any lesson shows is drawn, from parts or from a bitmap.
TEST(LessonPictures, EveryPictureOfEveryStepHasItsDrawing) {
  for (const LessonScript& lesson : LessonScripts())
    for (const LessonStep& step : lesson.steps)
      for (const LessonPicture& picture : step.pictures)
        EXPECT_TRUE(FindLessonDrawing(picture.id) != nullptr || DialogPictureSvg(picture.id) != nullptr)
            << lesson.code << ", dialog " << step.dialog << ", picture " << picture.id;
}

// A picture made of parts shows them: in A1's fifth step the keyboard excerpt has the ^ key and
// the Shift key pressed (drawn dark) and the ^ key circled in red.
TEST_F(GuidedLessons, StepPicturesShowTheirKeysPressedAndCircled) {
  const LessonScript& lesson = Lesson("A1");
  bool seen = false;
  RunLesson(lesson, [&](int step) {
    if (step == 4) {
      seen = true;
      const LessonPicture& excerpt = lesson.steps[4].pictures[1];
      ASSERT_EQ(excerpt.id, 20880);
      win::UpdateWindow(CurrentDialog());
      const QImage shot = CurrentDialog()->widget->grab().toImage();
      const QRect rect = PictureRect(excerpt, *FindLessonDrawing(excerpt.id));
      int red = 0, pressed = 0;
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
          const QColor colour(shot.pixel(x, y));
          red += colour.red() > 180 && colour.green() < 60 && colour.blue() < 60;
          pressed += colour.red() == 110 && colour.green() == 110 && colour.blue() == 110;
        }
      EXPECT_GT(red, 60);
      // The faces of two pressed keys.
      EXPECT_GT(pressed, 2 * 300);
      if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(FrameWithDialog().save(QString::fromStdString(std::string(folder) + "/lesson_step.png")));
      }
    }
    test::ClickItem(step == 4 ? win::IDCANCEL : win::IDOK);
  });
  EXPECT_TRUE(seen);
}

// Continue gives the next step back as soon as the step's own pauses are over (each ended here by
// the test's clock, moved on by the passes of the event loop that it runs): a few passes for each
// pause and no wait of any other kind. And every pause shows what the lesson did so far: no
// window waits to be painted from one pass to the next (B1 types 13^2 - 5 sin(3) with a pause
// after every key).
TEST_F(GuidedLessons, ContinueComesBackAfterThePausesThatShowEachAction) {
  const LessonScript& lesson = Lesson("B1");
  gTicks = win::GetTickCount();
  win::SetTickClock(TestTicks);
  hurry_ = false;
  clockHurry_ = true;
  lastStep_ = static_cast<int>(lesson.steps.size());
  std::vector<int> passes;
  int before = 0;
  RunLesson(lesson, [&](int step) {
    if (step > 0) passes.push_back(passesWithoutDialog_ - before);
    before = passesWithoutDialog_;
    test::ClickItem(win::IDOK);
  });
  ASSERT_EQ(passes.size(), lesson.steps.size() - 1);
  for (size_t k = 0; k + 1 < lesson.steps.size(); ++k) {
    const auto& actions = lesson.steps[k].actions;
    const auto pauses = std::count_if(actions.begin(), actions.end(),
                                      [](const LessonAction& action) { return action.op == LessonOp::kPause; });
    EXPECT_GE(passes[k], pauses) << "step " << k + 1;
    EXPECT_LE(passes[k], 3 * pauses + 4) << "step " << k + 1;
  }
  EXPECT_EQ(stalePaints_, 0);
}

// The Return key comes up once the step dialog it closed has gone: on the notebook, which has the
// keyboard again, as when a person lets go of the key.
void ReleaseReturnOnceGone(win::HWND dialog) {
  QTimer::singleShot(0, [dialog] {
    if (CurrentDialog() == dialog) return ReleaseReturnOnceGone(dialog);
    QTest::keyRelease(test::NotebookClient(), Qt::Key_Return);
  });
}

// Enter on Continue leaves every pause of the next step its time, also when the key comes up
// after the dialog has gone: a pause lasts over two seconds of the program's clock (which moves
// on a millisecond at every look here), so a step of p pauses lasts over 2000 p of it.
TEST_F(GuidedLessons, EnterOnContinueLeavesTheNextStepsPausesTheirTime) {
  const LessonScript& lesson = Lesson("B1");
  gTicks = win::GetTickCount();
  win::SetTickClock(CreepingTicks);
  hurry_ = false;
  std::vector<win::DWORD> answeredAt;
  RunLesson(lesson, [&](int) {
    answeredAt.push_back(gTicks);
    win::HWND dialog = CurrentDialog();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyPress(focus != nullptr ? focus : dialog->widget->client(), Qt::Key_Return);
    ReleaseReturnOnceGone(dialog);
  });
  ASSERT_EQ(answeredAt.size(), lesson.steps.size());
  for (size_t k = 0; k + 1 < lesson.steps.size(); ++k) {
    const auto& actions = lesson.steps[k].actions;
    const auto pauses = std::count_if(actions.begin(), actions.end(),
                                      [](const LessonAction& action) { return action.op == LessonOp::kPause; });
    EXPECT_GT(answeredAt[k + 1] - answeredAt[k], 2000u * static_cast<unsigned>(pauses)) << "step " << k + 1;
  }
  EXPECT_TRUE(messages_.empty());
}

// Escape pressed while a lesson pauses ends the lesson there with the alert "Canceled by User
// Interrupt", whatever the lesson would do next: no later action runs and no later step dialog
// opens (here the pause before B1 types its first key).
TEST_F(GuidedLessons, EscapeInAPauseEndsTheLessonWithItsAlert) {
  const LessonScript& lesson = Lesson("B1");
  gTicks = win::GetTickCount();
  win::SetTickClock(TestTicks);
  hurry_ = false;
  clockHurry_ = true;
  bool pressed = false;
  pauseWatch_ = [&] {
    if (step_ == 2 && !pressed) {
      pressed = true;
      QTest::keyClick(test::NotebookClient(), Qt::Key_Escape);
    }
    return false;
  };
  RunLesson(lesson);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(shown_.size(), 2u);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].rfind(AppText(kErrUserInterrupt), 0), 0u) << messages_[0];
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"?"});
}

// How many rows at the bottom of a text item are free of ink: room left under its last line.
int BlankRowsUnder(int item) {
  win::HWND window = test::DialogItem(item);
  win::UpdateWindow(window);
  const QImage shot = window->widget->grab().toImage();
  for (int y = shot.height() - 1; y >= 0; --y)
    for (int x = 0; x < shot.width(); ++x)
      if (qGray(shot.pixel(x, y)) < 100) return shot.height() - 1 - y;
  return shot.height();
}

// The texts beside the pictures of A2-A4, B1-B3 and C1-C3, on the screen: "or," or "Or" between
// the two ways a step pictures, A2's last step in two texts, the labels that pair Calculate with
// numerical and Simplify with symbolic work, and
// C1's third step at its own size with the ten texts that picture the Big Expand question, its
// step text whole and its red arrows (at the questions' captions) above its buttons. C3's fourth
// step draws its pictures on the dialog's face, with no frame.
TEST_F(GuidedLessons, EnteringCalculatingAndManipulatingStepsShowTheirLabels) {
  constexpr int kUnframedStep = 4204;
  struct Label {
    int dialog, item;
    const char* text;
  };
  const Label labels[] = {
      {4154, 14696, "or,"}, {4155, 14957, "or,"}, {4156, 15212, "or,"}, {4159, 15976, "or,"},
      {4161, 16486,
       "The words e and sin are specially defined in every notebook, usually with their standard "
       "mathematical definitions."},
      {4165, 17509, "Or,"}, {4166, 17765, "Or,"}, {4168, 18277, "Or,"}, {4175, 20069, "Or,"},
      {4179, 21093, "Or"}, {4180, 21349, "Or"}, {4184, 22373, "Or"}, {4185, 22629, "Or"},
      {4186, 22885, "Or"}, {4187, 23142, "Calculate: numerical integration"},
      {4187, 23141, "Simplify: symbolic integration, where possible"}, {4190, 23909, "Or"},
      {4191, 24165, "Or"}, {4192, 24422, "Calculate: numerical computation"},
      {4192, 24421, "Simplify: symbolic computation, where possible"}, {4194, 24936, "Or"},
      {4195, 25195, "Or"}, {4195, 25196, "Big Expand?"}, {4195, 25201, "Yes, go ahead"},
      {4195, 25200, "do it Numerically"}, {4198, 25960, "Or"}, {4199, 26221, "Or"},
      {4202, 26983, "Or"},
  };
  int checked = 0;
  for (const char* code : {"A2", "A3", "A4", "B1", "B2", "B3", "C1", "C2", "C3"}) {
    const LessonScript& lesson = Lesson(code);
    RunLesson(lesson, [&](int step) {
      const LessonStep& shown = lesson.steps[static_cast<size_t>(step)];
      bool later = shown.dialog < kUnframedStep && kUnframedStep <= lesson.steps.back().dialog;
      if (shown.dialog == kUnframedStep) {
        win::UpdateWindow(CurrentDialog());
        const QImage shot = CurrentDialog()->widget->grab().toImage();
        const QRgb face = shot.pixel(shot.width() - 2, shot.height() - 2);
        for (const LessonPicture& picture : shown.pictures)
          EXPECT_EQ(shot.pixel(picture.x * 2 - 1, picture.y * 2 - 1), face) << picture.id;
      }
      for (const Label& label : labels) {
        later = later || (label.dialog > shown.dialog && label.dialog <= lesson.steps.back().dialog);
        if (label.dialog != shown.dialog) continue;
        ++checked;
        EXPECT_EQ(GetDlgText(label.item), label.text) << shown.dialog;
        EXPECT_GT(InkOf(label.item), 10) << shown.dialog << ", " << label.text;
      }
      if (shown.dialog == 4195) {
        win::RECT client;
        win::GetClientRect(CurrentDialog(), &client);
        EXPECT_EQ(client.right - client.left, 552);
        EXPECT_EQ(client.bottom - client.top, 374);
        // The ten texts: "Or", the question's title and captions and what they do, the step's.
        for (int item = 25195; item <= 25204; ++item) EXPECT_GT(InkOf(item), 10) << item;
        EXPECT_GE(BlankRowsUnder(StepTextItem(shown)), 14);
        win::UpdateWindow(CurrentDialog());
        const QImage shot = CurrentDialog()->widget->grab().toImage();
        win::RECT button;
        win::GetWindowRect(test::DialogItem(win::IDOK), &button);
        win::POINT top{button.left, button.top};
        win::ScreenToClient(CurrentDialog(), &top);
        int red = 0, belowTheButtons = 0;
        for (int y = 0; y < shot.height(); ++y)
          for (int x = 0; x < shot.width(); ++x) {
            const QColor colour(shot.pixel(x, y));
            if (colour.red() < 180 || colour.green() > 60 || colour.blue() > 60) continue;
            ++red;
            belowTheButtons += y >= top.y;
          }
        EXPECT_GT(red, 2 * 40);
        EXPECT_EQ(belowTheButtons, 0);
      }
      // Cancelled after its last labelled step: the lesson's computations are not what is looked at.
      test::ClickItem(later ? win::IDOK : win::IDCANCEL);
    });
    EXPECT_TRUE(messages_.empty()) << code;
  }
  EXPECT_EQ(checked, static_cast<int>(std::size(labels)));
}

// The step dialog: its title names the lesson and the step, its text says what comes, its
// pictures are drawn; Enter is Continue; a dialog the user moved reopens where it was left,
// the others still centred.
TEST_F(GuidedLessons, StepDialogsShowTheirStepAndReopenWhereTheUserLeftThem) {
  const LessonScript& lesson = Lesson("A1");
  QPoint firstPlace, movedTo;
  RunLesson(lesson, [&](int step) {
    win::HWND dialog = CurrentDialog();
    EXPECT_EQ(dialog->title, "Enter y=x^2 - Example A1 - Step " + std::to_string(step + 1));
    const LessonStep& shown = lesson.steps[static_cast<size_t>(step)];
    EXPECT_EQ(GetDlgText(StepTextItem(shown)), AppText(100000 + StepTextItem(shown)));
    EXPECT_TRUE(ShowsPicture());
    if (step == 0) {
      firstPlace = dialog->widget->pos();
      movedTo = firstPlace + QPoint(40, 30);
      test::MoveDialogBy({40, 30});
      test::PressDialogKey(Qt::Key_Return);
    } else {
      EXPECT_EQ(dialog->widget->pos(), firstPlace);  // another dialog: centred as well
      test::ClickItem(win::IDCANCEL);
    }
  });
  RunLesson(lesson, [&](int) {
    EXPECT_EQ(CurrentDialog()->widget->pos(), movedTo);
    test::ClickItem(win::IDCANCEL);
  });
}

// The pixels the screen shows in the notebook window's client rectangle `rect`: on an X server
// what the server has, as a person sees it.
QImage OnScreen(const QRect& rect) {
  QWidget* client = test::NotebookClient();
  const QPoint at = client->mapToGlobal(rect.topLeft());
  return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), rect.width(), rect.height()).toImage();
}

// Pixels of the graph's grid lines (drawn in the notebook's graph colour, a purple).
int GridPixels(const QImage& image) {
  int purple = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour(image.pixel(x, y));
      purple += colour.red() > 100 && colour.blue() > 100 && colour.green() < colour.red() - 40;
    }
  return purple;
}

// The graph that E1's third step makes is on the screen while the step pauses after making it,
// grid and curve, and still when the lesson is over: the lesson lays it out, draws it and paints it before the pause, as the main
// loop does after a command (the idle pass that draws graphs does not run during a lesson).
TEST_F(GuidedLessons, TheGraphIsOnScreenWhileTheStepThatMadeItPauses) {
  const LessonScript& lesson = Lesson("E1");
  int looks = 0;
  QImage shown;
  // The step's pauses run their course (a key that ends one stays queued and would end the
  // next at once) until the screen has been looked at, a tenth of a second into the pause after
  // the graph was made.
  pauseWatch_ = [&] {
    if (step_ != 3 || !shown.isNull()) return false;
    const ObjHandle graph = CurGraphOfFrontNotebook();
    if (!graph || ++looks < 20) return true;
    shown = OnScreen(test::ClientBoxOf(graph));
    if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
      EXPECT_TRUE(shown.save(QString::fromStdString(std::string(folder) + "/lesson_graph.png")));
    }
    return false;
  };
  RunLesson(lesson);
  ASSERT_FALSE(shown.isNull());
  EXPECT_GT(GridPixels(shown), 500);
  int dark = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) dark += qGray(shown.pixel(x, y)) < 60;
  // The curve and the frame, the axes' numbers.
  EXPECT_GT(dark, 1500);
  // The lesson's last step redraws the graph (Clarify): it is on the screen when the lesson is over.
  EXPECT_GT(GridPixels(OnScreen(test::ClientBoxOf(CurGraphOfFrontNotebook()))), 500);
}

// A key pressed on the step dialog that is up as a person presses it: under a window manager
// through the X server to the window that has the keyboard, once the dialog has been activated;
// else to the widget with the focus. The dialog has the keyboard on its Continue button.
void PressOnStep(int step, const char* xKey, Qt::Key key) {
  win::HWND dialog = CurrentDialog();
  if (test::UnderWindowManager()) {
    EXPECT_TRUE(QTest::qWaitFor(
        [dialog] { return QApplication::activeWindow() == dialog->widget; }, 3000))
        << "step " << step + 1;
  }
  EXPECT_EQ(win::GetFocus(), win::GetDlgItem(dialog, win::IDOK)) << "step " << step + 1;
  if (test::UnderWindowManager()) {
    test::XDoTool({"key", xKey});
  } else {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : dialog->widget->client(), key);
  }
}

// Enter pressed as a person presses it continues every step dialog of every lesson, which goes on
// to its end and leaves its golden notebook: each step dialog takes the keyboard when it comes up,
// on its Continue button, also when the window manager gives the activation back to the main
// window as the dialog before it closes, and when the step before ends with no pause.
TEST_P(EveryLesson, EnterOnEveryStepDialogTakesItToItsEnd) {
  const LessonScript& lesson = *GetParam();
  const std::string before = test::NotebookText();
  RunLesson(lesson, [](int step) { PressOnStep(step, "Return", Qt::Key_Return); });
  std::vector<std::string> steps;
  for (const std::string& title : shown_)
    if (title.find(kStepMark) != std::string::npos) steps.push_back(title);
  ASSERT_EQ(steps.size(), lesson.steps.size()) << Where(lesson);
  EXPECT_TRUE(steps.back().ends_with(" - Step " + std::to_string(lesson.steps.size())))
      << steps.back();
  EXPECT_TRUE(messages_.empty()) << Where(lesson) << ": "
                                 << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(Added(before, test::NotebookText()), ReadFile(Golden(lesson.code))) << Where(lesson);
  // The lessons that switch settings for their run, G1 aside, end with the notebook's display
  // refreshed once they are put back, which leaves nothing to undo.
  const std::string code = lesson.code;
  if (lesson.settings != 0 && code != "G1") {
    EXPECT_EQ(UndoEntryCount(), 0) << Where(lesson);
  }
}

// Escape on a step dialog ends the lesson as Cancel does, with no message: what the earlier steps
// did stays, no later action runs, and the lesson ends as its last step would have ended it, its
// settings put back and the notebook's display refreshed, which leaves nothing to undo. D1 (Auto
// Simplify off for its run) is escaped at its third step after Enter on the first two.
TEST_F(GuidedLessons, EscapeOnAStepDialogEndsTheLessonAsItsLastStepWould) {
  gAutoSimplifyOn = 1;
  RunLesson(Lesson("D1"), [](int step) {
    if (step == 2) {
      EXPECT_EQ(gAutoSimplifyOn, 0);
      EXPECT_GT(UndoEntryCount(), 0);
    }
    PressOnStep(step, step == 2 ? "Escape" : "Return", step == 2 ? Qt::Key_Escape : Qt::Key_Return);
  });
  EXPECT_EQ(shown_.size(), 3u);
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_.front());
  EXPECT_EQ(test::StatementTexts(), (std::vector<std::string>{"3*x+5=9", "3*x=9-5"}));
  EXPECT_EQ(gAutoSimplifyOn, 1);
  EXPECT_EQ(UndoEntryCount(), 0);
}

// Whether column x of the image is one colour from row top to row bottom (nothing drawn across it).
bool BlankColumn(const QImage& image, int x, int top, int bottom) {
  for (int y = top + 1; y < bottom; ++y)
    if (image.pixel(x, y) != image.pixel(x, top)) return false;
  return true;
}

int RedPixels(const QImage& image) {
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  return red;
}

// In the window's pixels, the column just left of each bracketed expression's opening bracket and
// the one just right of its closing bracket are blank (the sentences have a space there): no
// bracket and no expression runs into the words beside it. Returns how many were seen.
int ExpectBracketsClearOfTheirNeighbours(ObjHandle graph, const QImage& shown) {
  int seen = 0;
  for (int i = FirstProp(graph); i < ChildCount(graph); ++i) {
    const ObjHandle plot = ChildAt(graph, i);
    for (int k = 0; k < ChildCount(plot); ++k) {
      const ObjHandle expr = ChildAt(plot, k);
      if (!expr || !PlotShowsExpr(plot, expr) || !NeedsParens(plot, expr)) continue;
      const QRect box = test::ClientBoxOf(expr);
      const int room = ParenWidth(plot, expr);
      const int before = box.left() - room - 1, after = box.right() + room;
      if (box.top() < 0 || box.bottom() >= shown.height() || before < 0 || after >= shown.width())
        continue;
      ++seen;
      EXPECT_TRUE(BlankColumn(shown, before, box.top(), box.bottom()))
          << "before the brackets of child " << k << " of plot " << i;
      EXPECT_TRUE(BlankColumn(shown, after, box.top(), box.bottom()))
          << "after the brackets of child " << k << " of plot " << i;
    }
  }
  return seen;
}

// The short labels beside a step's pictures ("or," between the button and the keys, the names
// of the graph's corner buttons), a step's second text, and the step whose default button reads
// "OK". G5 leaves its
// graph's header shown, its sentences' brackets clear of the words beside them, and the second
// curve selected alone, drawn in pure red on screen while the first keeps its colour.
TEST_F(GuidedLessons, LabelsNameThePicturesAndG5ColoursTheSecondCurveRed) {
  RunLesson(Lesson("E1"), [](int step) {
    if (step == 2) {
      EXPECT_EQ(GetDlgText(32871), "or,");
    }
    if (step == 3) {
      EXPECT_EQ(GetDlgText(33129), "Zoom in");
      EXPECT_EQ(GetDlgText(33127), "Customise the graph");
    }
    test::ClickItem(step == 3 ? win::IDCANCEL : win::IDOK);
  });
  // A step of two texts shows them apart, each in its own place.
  RunLesson(Lesson("E2"), [](int step) {
    if (step == 4) {
      const LessonStep& shown = Lesson("E2").steps[4];
      EXPECT_EQ(GetDlgText(34406), "Two equations drawn in one graph need two different dependent variables.");
      EXPECT_EQ(GetDlgText(StepTextItem(shown)), AppText(100000 + StepTextItem(shown)));
    }
    test::ClickItem(step == 4 ? win::IDCANCEL : win::IDOK);
  });
  RunLesson(Lesson("G5"), [](int step) {
    EXPECT_EQ(GetDlgText(win::IDOK), step == 3 ? "OK" : AppText(kStrContinueWide));
    test::ClickItem(win::IDOK);
  });
  EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_.front());
  Selection* selection = CurrentSelection();
  ASSERT_NE(selection, nullptr);
  ASSERT_EQ(SelectionCount(*selection), 1);
  const ObjHandle curve = selection->entries[0].obj;
  ASSERT_EQ(TypeOf(curve), 'L');
  const ObjHandle graph = ParentOf(curve);
  EXPECT_NE(GraphOf(graph).flags & kGraphHeaderShown, 0);
  EXPECT_EQ(PlotOf(curve).colour.value, 0xFF0000);
  EXPECT_EQ(PlotOf(ChildAt(graph, IndexInParent(curve) - 1)).colour.value, 0x000000);
  // The graph's folded building-blocks comment opened by a double click on its icon: the axes
  // and grid lines under it show.
  const ObjHandle blocks = ChildAt(graph, FirstProp(graph));
  ASSERT_EQ(TypeOf(blocks), 'Q');
  const QRect row = test::ClientBoxOf(blocks);
  const QPoint icon(row.left() + 4, row.center().y());
  ASSERT_TRUE(test::NotebookClient()->rect().contains(icon));
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  QTest::mouseClick(test::NotebookClient(), Qt::LeftButton, {}, icon);
  test::Pump();
  test::SecondClickOfDouble(test::NotebookClient(), icon);
  test::Pump();
  ASSERT_EQ(Hdr(blocks).flags & kObjCollapsed, 0);
  // Scrolled down until the second curve's sentence stands in the window.
  for (int notch = 0; notch < 20 && test::ClientBoxOf(curve).bottom() >= test::NotebookClient()->height();
       ++notch)
    test::WheelNotch(-120);
  const QImage shown = test::NotebookClient()->grab().toImage();
  if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
    EXPECT_TRUE(shown.save(QString::fromStdString(std::string(folder) + "/graph_header.png")));
  }
  // The two axes, the two grids and the two curves: the long lines wrap.
  EXPECT_EQ(ExpectBracketsClearOfTheirNeighbours(graph, shown), 6);
  // The window shows the header lines below the graph; scrolled up, the graph shows the curve.
  const auto shownRed = [] { return RedPixels(test::NotebookClient()->grab().toImage()); };
  for (int notch = 0; notch < 40 && shownRed() <= 50; ++notch) test::WheelNotch(120);
  EXPECT_GT(shownRed(), 50);
}

// What an expression view draws inside its black frame, and the statements of the preview it
// shows (a rule as its two sides).
bool DrawsInsideItsFrame(int item) {
  win::HWND view = test::DialogItem(item);
  win::UpdateWindow(view);
  const QImage shot = view->widget->grab().toImage();
  if ((shot.pixel(0, 0) & 0xFFFFFF) != 0 || (shot.pixel(shot.width() - 1, shot.height() - 1) & 0xFFFFFF) != 0)
    return false;
  for (int y = 2; y < shot.height() - 2; ++y)
    for (int x = 2; x < shot.width() - 2; ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

std::vector<std::string> PreviewStatements() {
  std::vector<std::string> texts;
  ObjHandle theory = DialogPreviewExpr();
  for (int i = theory ? FirstProp(theory) : 0; theory && i < ChildCount(theory); ++i) {
    ObjHandle prop = ChildAt(theory, i);
    // A curve plot by its point and range.
    std::string text = test::Print(ChildAt(prop, TypeOf(prop) == 'L' ? 1 : 0));
    if (TypeOf(prop) == 'H') text += " -> " + test::Print(ChildAt(prop, 1));
    if (TypeOf(prop) == 'L') text += " over " + test::Print(ChildAt(prop, 2));
    std::erase(text, '\'');
    texts.push_back(text);
  }
  return texts;
}

// Each expression view shows its step's preview, built before anything is typed for the step,
// drawn inside a black frame; the dialogs without one have none.
TEST_F(GuidedLessons, ExpressionViewsShowWhatTheStepIsAbout) {
  const std::map<int, std::vector<std::string>> previews = {
      {4197, {"x^3-x^2"}},
      {4264, {"y=4", "y=7", "y+13"}},
      {4269, {"sin(2*x) -> 2*sin(x)*cos(x)"}},
      {4270, {"sin(2*x)"}},
      {4271, {"sin(2*z)"}},
      {4272, {"sin(2*x) -> 2*sin(x)*cos(x)", "sin(2*`x) -> 2*sin(`x)*cos(`x)"}},
      {4274, {"Zolp(x)=x+sin(x)"}},
      {4276, {"Zolp(3)"}},
      {4277, {"Zolp(x)=x+sin(x)", "Zolp(`x)=`x+sin(`x)"}},
      {4278, {"Zolp(3)"}},
      {4279, {"Zolp(`x)=`x+sin(`x)", "y=Zolp(x)"}},
      {4281, {"y_1=x^2-3", "y_2=2*x+1"}},
      {4282, {"[x,y_1] over x=-3:3", "[x,y_2] over x=-3:3"}},
      {4283, {"[x,y_2] over x=-3:3"}},
  };
  std::map<int, std::vector<std::string>> shown;
  for (const char* code : {"C2", "G2", "G3", "G4", "G5"}) {
    const LessonScript& lesson = Lesson(code);
    RunLesson(lesson, [&](int step) {
      const int dialog = lesson.steps[static_cast<size_t>(step)].dialog;
      // The view is the owner-drawn item of its id (a dialog without one may have a text there).
      win::HWND view = test::DialogItem(StepViewItem(dialog));
      const bool hasView =
          view != nullptr && (static_cast<win::DWORD>(win::GetWindowLong(view, win::GWL_STYLE)) &
                              win::SS_TYPEMASK) == win::SS_OWNERDRAW;
      EXPECT_EQ(hasView, previews.contains(dialog)) << dialog;
      if (hasView) {
        EXPECT_TRUE(DrawsInsideItsFrame(StepViewItem(dialog))) << dialog;
        shown[dialog] = PreviewStatements();
      }
      test::ClickItem(win::IDOK);
    });
    EXPECT_TRUE(messages_.empty()) << code;
  }
  EXPECT_EQ(shown, previews);
  // The last preview goes with its lesson.
  EXPECT_EQ(DialogPreviewExpr(), kNoObj);
}

}  // namespace
}  // namespace zv
