// A question the program asks while the user types, as a person meets it: the dialog belongs to
// the main window and stays in front of it, holds the keyboard, and the notebook takes no input
// until it is answered. On an X server with a window manager (ZV_WINDOW_MANAGER set, as the
// Makefile's window-manager run does) the window manager's own stacking and focus are checked
// too, after the person clicks the main window behind the dialog.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/program_driver.h"
#include "tests/support/window_stacking.h"

namespace zv {
namespace {

using test::StackedAbove;
using test::UnderWindowManager;
using test::XDoTool;

class ModalDialogs : public test::DialogProgramTest {};

// Takes the declaration of the differential out of the front notebook (a new notebook has one).
void ForgetTheDifferential() {
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'V' && DeclBuiltinId(ChildAt(root, i)) == kBuiltinDifferential)
      return DeleteChildRange(root, i, i + 1);
  FAIL() << "a new notebook declares the differential";
}

TEST_F(ModalDialogs, AQuestionStaysInFrontAndTheNotebookTakesNoKeysUntilItIsAnswered) {
  ForgetTheDifferential();
  test::TypeText("x^2");
  const std::vector<std::string> before = test::StatementTexts();
  ASSERT_EQ(before, std::vector<std::string>{"x^2"});
  // Integral of the exponent: the notebook has no name for the differential yet, so the program
  // asks for one.
  script_.Run({[&] {
                 QWidget* dialog = CurrentDialog()->widget->window();
                 QWidget* frame = MainFrame()->widget->window();
                 ASSERT_NE(dialog->windowHandle(), nullptr);
                 EXPECT_EQ(dialog->windowHandle()->transientParent(), frame->windowHandle());
                 EXPECT_NE(dialog->windowModality(), Qt::NonModal);
                 EXPECT_TRUE(dialog->isVisible());
                 // Keys at the notebook are refused while the question is up.
                 QTest::keyClicks(test::NotebookClient(), "+y");
                 QCoreApplication::processEvents();
                 EXPECT_EQ(test::StatementTexts(), before);
                 if (UnderWindowManager()) {
                   const QString frameId = QString::number(frame->winId());
                   EXPECT_TRUE(StackedAbove(dialog->winId(), frame->winId()));
                   // The person clicks the main window behind the dialog and types.
                   XDoTool({"windowactivate", frameId});
                   XDoTool({"mousemove", "--window", frameId, "200", "150", "click", "1"});
                   XDoTool({"type", "--delay", "20", "zz"});
                   EXPECT_TRUE(StackedAbove(dialog->winId(), frame->winId()));
                   EXPECT_EQ(test::StatementTexts(), before);
                 }
                 test::ClickItem(win::IDCANCEL);
               }},
              [] { test::PressKey(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier); });
  ASSERT_EQ(script_.Dialogs(), std::vector<std::string>{"Must Introduce Predefined Name"});
  // Cancel abandons the command: the notebook is as it was and takes keys again, as if the
  // question had never been asked.
  test::Pump();
  EXPECT_EQ(test::StatementTexts(), before);
  test::TypeText("+y");
  EXPECT_EQ(test::StatementTexts(), std::vector<std::string>{"x^2+y"});
}

}  // namespace
}  // namespace zv
