// The guided lessons from the Examples menu of the running program, with real Qt events: every
// step dialog answered by a click on Continue or Cancel, the lessons' pauses ended by a key press
// as a person may end them, and the notebook each lesson leaves compared with its golden text
// (tests/fixtures/lessons/<code>.txt: what the lesson adds to a new notebook's text; with
// ZV_UPDATE_GOLDEN set the texts are written instead). A mismatch names the lesson and the step
// dialog last shown. ZV_SCREENSHOT_DIR names a folder for a picture of a step dialog over its
// notebook (docs/lesson_step.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "core/current_document.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/notebook_settings.h"
#include "examples/lesson_runner.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/app/command_table.h"
#include "shell/app/example_steps.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

constexpr int kExamplesMenuPosition = 6;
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

bool IsStepDialog() { return CurrentDialog()->title.find(kStepMark) != std::string::npos; }

class GuidedLessons : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    DialogProgramTest::SetUp();
    // While a lesson pauses (no dialog up), Shift is pressed in the notebook: the pause ends.
    QObject::connect(&hurry_, &QTimer::timeout, [this] {
      if (!lessonStarted_ || CurrentDialog() != nullptr) return;
      QTest::keyClick(test::NotebookClient(), hurryKey_);
      hurryKey_ = Qt::Key_Shift;
    });
    hurry_.start(5);
  }
  void TearDown() override {
    hurry_.stop();
    DialogProgramTest::TearDown();
  }

  // Chooses the lesson from the Examples menu and answers its dialogs: step dialogs with
  // `answer` (a click on Continue by default), any other dialog (a question a command asks) with
  // Return. `dialogs` counts every dialog the run shows.
  void RunLesson(const LessonScript& lesson, size_t dialogs,
                 std::function<void(int step)> answer = nullptr) {
    lessonStarted_ = false;
    step_ = 0;
    std::vector<std::function<void()>> steps(dialogs, [this, answer] {
      lessonStarted_ = true;
      if (!IsStepDialog()) return test::PressDialogKey(Qt::Key_Return);
      const int step = step_++;
      if (answer) return answer(step);
      test::ClickItem(win::IDOK);
    });
    script_.Run(steps, [&] { test::ChooseMenu(kExamplesMenuPosition, lesson.menuId); });
    lessonStarted_ = false;
    test::Pump();
  }

  QTimer hurry_;
  bool lessonStarted_ = false;
  Qt::Key hurryKey_ = Qt::Key_Shift;
  int step_ = 0;
};

// The dialogs a lesson's commands ask besides its steps: Factor's Big Expand question, the
// Declare Name question for a new function name.
size_t QuestionsOf(const std::string& code) {
  if (code == "C1") return 1;
  if (code == "G4") return 1;
  return 0;
}

TEST_F(GuidedLessons, EveryBuiltLessonRunsToItsEndAndLeavesItsGoldenNotebook) {
  for (const LessonScript& lesson : LessonScripts()) {
    if (!LessonBuilt(lesson)) continue;
    const std::string before = test::NotebookText();
    RunLesson(lesson, lesson.steps.size() + QuestionsOf(lesson.code));
    const std::vector<std::string>& shown = script_.Dialogs();
    const std::string where = std::string("lesson ") + lesson.code + ", last dialog \"" +
                              (shown.empty() ? "" : shown.back()) + "\"";
    EXPECT_TRUE(messages_.empty()) << where << ": " << (messages_.empty() ? "" : messages_.front());
    messages_.clear();
    const std::string added = Added(before, test::NotebookText());
    if (std::getenv("ZV_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(Golden(lesson.code), std::ios::binary) << added;
      continue;
    }
    EXPECT_EQ(added, ReadFile(Golden(lesson.code))) << where;
    // The next lesson starts from a new notebook.
    test::ChooseMenu(1, kMenuNewNotebook);
  }
}

const LessonScript& Lesson(const char* code) {
  for (const LessonScript& lesson : LessonScripts())
    if (std::string(lesson.code) == code) return lesson;
  ADD_FAILURE() << code;
  return LessonScripts().front();
}

// Cancel on step k ends the lesson there: what the earlier steps typed stays, no later step
// runs, and the settings the lesson switched are back.
TEST_F(GuidedLessons, CancelEndsTheLessonWithWhatTheEarlierStepsDid) {
  struct Case {
    const char* lesson;
    int cancelAt;  // the step (from 0) whose dialog is cancelled
    std::vector<std::string> statements;
  };
  const Case cases[] = {
      {"A1", 0, {}},
      {"A1", 4, {"y=x"}},
      {"A3", 4, {"(5-x)/?"}},
      {"C1", 1, {"z^3-4*z+1"}},
  };
  gAutoSimplifyOn = 1;
  for (const Case& c : cases) {
    test::ChooseMenu(1, kMenuNewNotebook);
    RunLesson(Lesson(c.lesson), static_cast<size_t>(c.cancelAt) + 1, [&](int step) {
      if (step == 2 && std::string(c.lesson) == "C1") EXPECT_EQ(gAutoSimplifyOn, 0);
      test::ClickItem(step == c.cancelAt ? win::IDCANCEL : win::IDOK);
    });
    EXPECT_EQ(script_.Dialogs().size(), static_cast<size_t>(c.cancelAt) + 1) << c.lesson;
    EXPECT_EQ(test::StatementTexts(), c.statements) << c.lesson << " cancelled at " << c.cancelAt;
    EXPECT_EQ(gAutoSimplifyOn, 1) << c.lesson;
    EXPECT_TRUE(messages_.empty()) << c.lesson;
  }
}

// A failure while a lesson runs (here the user's interrupt, raised by the pause's poll) ends the
// lesson with its message: no later step dialog opens, the notebook keeps what the earlier
// actions did, and the lesson's settings are back.
TEST_F(GuidedLessons, AFailureEndsTheLessonWithItsMessageAndPutsTheSettingsBack) {
  const LessonScript& lesson = Lesson("D1");
  gAutoSimplifyOn = 1;
  RunLesson(lesson, 2, [](int step) {
    EXPECT_EQ(gAutoSimplifyOn, 0);
    // The first poll of the pause after this Continue fails.
    if (step == 1) Poll().failAfterPolls = 1;
    test::ClickItem(win::IDOK);
  });
  Poll().failAfterPolls = 0;
  EXPECT_EQ(script_.Dialogs().size(), 2u);
  EXPECT_EQ(messages_, std::vector<std::string>{AppText(kErrUserInterrupt)});
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"3*x+5=9"});
  EXPECT_EQ(gAutoSimplifyOn, 1);
}

// With no notebook open a lesson shows all its dialogs, changes nothing and says nothing.
TEST_F(GuidedLessons, WithNoNotebookOpenALessonOnlyShowsItsDialogs) {
  test::ChooseMenu(1, kMenuCloseNotebook);
  ASSERT_EQ(gCurDoc, nullptr);
  const LessonScript& lesson = Lesson("B1");
  RunLesson(lesson, lesson.steps.size());
  EXPECT_EQ(script_.Dialogs().size(), lesson.steps.size());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(gCurDoc, nullptr);
}

// The step dialog: its title names the lesson and the step, its text says what comes, its
// pictures are drawn; Enter is Continue; a dialog the user moved reopens where it was left,
// the others still centred.
TEST_F(GuidedLessons, StepDialogsShowTheirStepAndReopenWhereTheUserLeftThem) {
  const LessonScript& lesson = Lesson("A1");
  QPoint firstPlace, movedTo;
  RunLesson(lesson, 2, [&](int step) {
    win::HWND dialog = CurrentDialog();
    EXPECT_EQ(dialog->title, "Enter y=x^2 - Example A1 - Step " + std::to_string(step + 1));
    EXPECT_EQ(GetDlgText(StepTextItem(lesson.steps[static_cast<size_t>(step)].dialog)),
              AppText(100000 + StepTextItem(lesson.steps[static_cast<size_t>(step)].dialog)));
    EXPECT_TRUE(ShowsPicture());
    if (step == 0) {
      firstPlace = dialog->widget->pos();
      movedTo = firstPlace + QPoint(40, 30);
      dialog->widget->move(movedTo);
      test::PressDialogKey(Qt::Key_Return);
    } else {
      EXPECT_EQ(dialog->widget->pos(), firstPlace);  // another dialog: centred as well
      test::ClickItem(win::IDCANCEL);
    }
  });
  RunLesson(lesson, 1, [&](int) {
    EXPECT_EQ(CurrentDialog()->widget->pos(), movedTo);
    if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(FrameWithDialog().save(QString::fromStdString(std::string(folder) + "/lesson_step.png")));
    }
    test::ClickItem(win::IDCANCEL);
  });
}

}  // namespace
}  // namespace zv
