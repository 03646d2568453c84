// More of a person's first hour with the program, with real Qt events: what the program says
// when a number is too large to calculate, and the README's matrix inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/sel_range.h"
#include "shell/app/app_context.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::StatementTexts;
using test::TypeText;

class FirstHourMore : public test::ProgramFilesTest {
 protected:
  void SetUp() override {
    test::ProgramFilesTest::SetUp();
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    CloseAllNotebooks(false);
    ShutdownApplication();
    test::ProgramFilesTest::TearDown();
  }
};

// 200! is past the largest real: the result stays undefined, and the status line says why.
TEST_F(FirstHourMore, AFactorialTooLargeToCalculateSaysSo) {
  TypeText("200!");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_EQ(StatementTexts().size(), 2u);
  EXPECT_NE(StatusText().find("too large to calculate"), std::string::npos) << StatusText();
  // A factorial within the reals says nothing of the kind.
  test::PressKey(Qt::Key_Return);
  TypeText("170!");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_EQ(StatementTexts().size(), 4u);
  EXPECT_EQ(StatusText().find("too large"), std::string::npos) << StatusText();
}

// The numbers of a matrix's linear text "[a,b;c,d]", row by row.
std::vector<double> MatrixNumbers(const std::string& text) {
  std::vector<double> numbers;
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const double value = std::strtod(at, &end);
    if (end == at) {
      ++at;
      continue;
    }
    numbers.push_back(value);
    at = end;
  }
  return numbers;
}

// The README's matrix step: [1,2;3,4] typed, ^-1 after it, Calculate gives the inverse, exactly:
// 1.5 in the notebook's text, not 1.4999999999999998. A singular matrix is refused with a message.
TEST_F(FirstHourMore, TheReadmesMatrixInverse) {
  TypeText("[1,2;3,4]^-1");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  std::vector<std::string> texts = StatementTexts();
  ASSERT_EQ(texts.size(), 2u);
  const std::string prefix = "[1,2;3,4]^(-1)=";
  ASSERT_EQ(texts[1].rfind(prefix, 0), 0u) << texts[1];
  const std::vector<double> inverse = MatrixNumbers(texts[1].substr(prefix.size()));
  const std::vector<double> expected = {-2, 1, 1.5, -0.5};
  ASSERT_EQ(inverse.size(), expected.size()) << texts[1];
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(inverse[i], expected[i]) << texts[1];
  EXPECT_EQ(texts[1].find("999"), std::string::npos) << texts[1];

  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
    alerts.push_back(text);
    return static_cast<int>(IDOK);
  };
  test::PressKey(Qt::Key_Return);
  TypeText("[1,2;2,4]^-1");
  test::SelectStatement();
  ChooseMenu(test::kComputeMenu, kMenuCalculate);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("singular"), std::string::npos) << alerts[0];
  texts = StatementTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "[1,2;2,4]^(-1)");
}

// The statement's expression selected whole.
void SelectExpressionOf(ObjHandle row) {
  ClearSelection();
  Select_Nowin(ChildAt(row, 0), kRangeWhole);
}

// A name declared a second time: Simplify shows the two declarations, says so once, and stops
// there; the row keeps the brackets typed in it. With the second declaration deleted (Delete, as
// the alert says), Simplify answers.
TEST_F(FirstHourMore, ANameDeclaredTwiceStopsTheCommandAndKeepsTheTypedBrackets) {
  std::vector<std::string> alerts;
  TheShellHost().messageBoxScript = [&alerts](const char* text, unsigned) {
    alerts.push_back(text);
    return static_cast<int>(IDOK);
  };
  TypeText("1+(2)");
  const ObjHandle row = ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1);
  ChooseMenu(test::kNotebookMenu, kMenuNameDeclaration);
  TypeText("x");
  ASSERT_EQ(StatementTexts(), std::vector<std::string>{"1+paren(2)"});
  SelectExpressionOf(row);
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  ASSERT_EQ(alerts.size(), 1u) << ::testing::PrintToString(alerts);
  EXPECT_NE(alerts[0].find("declared twice"), std::string::npos) << alerts[0];
  EXPECT_EQ(StatementTexts(), std::vector<std::string>{"1+paren(2)"});
  // The declaration the alert selected goes with Delete; then Simplify answers.
  ASSERT_EQ(TypeOf(gCurDoc->selection.entries[0].obj), 'V');
  test::PressKey(Qt::Key_Delete);
  SelectExpressionOf(row);
  ChooseMenu(test::kComputeMenu, kMenuSimplify);
  EXPECT_EQ(alerts.size(), 1u) << ::testing::PrintToString(alerts);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"1+2", "1+2=3"}));
}

}  // namespace
}  // namespace zv
