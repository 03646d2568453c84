// Pagination, and printing from the running program: File > Print Notebook... with the file
// chosen through the scripted dialog, the PDF read back with poppler's pdfinfo and pdftotext.
#include "shell/print/printing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/objects.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/print/pagination.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

TEST(Pagination, MetricsLettersAndHeaders) {
  const PageMetrics m = PageMetricsFor(300, 2150, 3000);
  EXPECT_EQ(m.unit, 67);
  EXPECT_EQ(m.usable, 2933);
  EXPECT_EQ(m.width, 2150);
  struct Letters {
    int column;
    const char* text;
  };
  for (const Letters& c : {Letters{0, "a"}, Letters{25, "z"}, Letters{26, "aa"}, Letters{51, "zz"},
                           Letters{129, "zzzzz"}, Letters{130, "-131"}})
    EXPECT_EQ(PageLetters(c.column), c.text) << c.column;
  Pagination pagination;
  pagination.title = "squares.zvn";
  pagination.slice = 2;
  pagination.column = 1;
  EXPECT_EQ(ExpandHeaderPattern("?n             page ?p?a", pagination),
            "squares.zvn             page 3b");
  EXPECT_EQ(ExpandHeaderPattern("?? ?q end?", pagination), "? ?q end?");
  EXPECT_EQ(ExpandHeaderPattern(std::string(300, 'x'), pagination).size(), 255u);
}

using test::PdfPages;
using test::PdfText;

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zv_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    TheShellHost().messageBoxScript = [this](const char* text, unsigned) {
      alerts_.push_back(text);
      return static_cast<int>(IDOK);
    };
    ASSERT_TRUE(StartApplication({"/NoSplash"}));
    test::Pump();
  }
  void TearDown() override {
    TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
    TheShellHost().fileDialogScript = nullptr;
    CloseAllNotebooks(false);
    ShutdownApplication();
    TheShellHost().messageBoxScript = nullptr;
    std::filesystem::remove_all(folder_);
  }
  // File > Print Notebook... into a PDF of that name.
  std::string Print(const char* name) {
    const std::string path = (folder_ / name).string();
    TheShellHost().fileDialogScript = [path](const FileDialogRequest& request,
                                             std::string& chosen) {
      EXPECT_TRUE(request.save);
      chosen = path;
      return true;
    };
    test::ChooseMenu(1, kMenuPrintNotebook);
    return path;
  }
  void Append(const char* text) { AppendProp(NewAssumption(test::Parse(text)), gCurDoc->root); }

  std::filesystem::path folder_;
  std::vector<std::string> alerts_;
};

TEST_F(Printing, ANotebookPrintsToPdfWithItsFormulasInOrder) {
  test::TypeText("a=11");
  Append("b=22");
  Append("c=33");
  const std::string path = Print("three.pdf");
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(PdfPages(path), 1);
  const std::string text = PdfText(path);
  const size_t a = text.find("a=11"), b = text.find("b=22"), c = text.find("c=33");
  ASSERT_NE(a, std::string::npos) << text;
  ASSERT_NE(b, std::string::npos) << text;
  ASSERT_NE(c, std::string::npos) << text;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(text.find("page1a"), std::string::npos) << text;  // the header
  EXPECT_TRUE(alerts_.empty());
  // ZV_SCREENSHOT_DIR=docs: the first page as a picture (docs/printed_page.png).
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    test::RunTool("pdftoppm",
                  {"-png", "-singlefile", "-r", "50", "-f", "1", "-l", "1",
                   QString::fromStdString(path), QString::fromLocal8Bit(docs) + "/printed_page"});
}

TEST_F(Printing, APageBreakStartsANewPageAndLongNotebooksRunOn) {
  test::TypeText("a=11");
  ObjHandle pageBreak = NewObj('B', 0);
  AppendProp(pageBreak, gCurDoc->root);
  Append("b=22");
  const std::string path = Print("break.pdf");
  ASSERT_EQ(PdfPages(path), 2);
  EXPECT_NE(PdfText(path, 1).find("a=11"), std::string::npos);
  EXPECT_EQ(PdfText(path, 1).find("b=22"), std::string::npos);
  EXPECT_NE(PdfText(path, 2).find("b=22"), std::string::npos);

  for (int i = 0; i < 120; ++i) Append("d=44");
  const std::string longer = Print("long.pdf");
  const int pages = PdfPages(longer);
  EXPECT_GE(pages, 3);
  EXPECT_EQ(pages, CurrentPagination().pageCount);
  EXPECT_NE(PdfText(longer, pages).find("d=44"), std::string::npos);
  EXPECT_TRUE(alerts_.empty());
}

// Cancel after page 2, and Escape during page 2: the job stops, the error is raised, and neither
// a half PDF nor a change to the earlier file is left.
TEST_F(Printing, CancelOrAnInterruptLeavesNoHalfFile) {
  test::TypeText("a=11");
  for (int i = 0; i < 120; ++i) Append("d=44");
  const std::string path = Print("kept.pdf");
  const int pages = PdfPages(path);
  ASSERT_GE(pages, 3);
  const auto before = std::filesystem::last_write_time(path);

  static int printed = 0;
  struct Case {
    const char* what;
    void (*page)(oGr& port, int page);
  };
  const Case cases[] = {
      {"cancel",
       [](oGr& port, int page) {
         PrintPage(port, page);
         ++printed;
         if (page == 2) CurrentPrintJob().cancel = true;
       }},
      {"interrupt",
       [](oGr& port, int page) {
         if (page == 2) Fail(kErrUserInterrupt);
         PrintPage(port, page);
         ++printed;
       }},
  };
  for (const Case& c : cases) {
    printed = 0;
    const std::string other = (folder_ / (std::string(c.what) + ".pdf")).string();
    const int failure = RunGuarded([&] { PrintNotebookToPdf(*gCurDoc, "kept", other, c.page); });
    ClearFailing();
    EXPECT_EQ(failure, kErrUserInterrupt) << c.what;
    EXPECT_LE(printed, 2) << c.what;
    EXPECT_FALSE(std::filesystem::exists(other)) << c.what;
  }
  EXPECT_EQ(std::filesystem::last_write_time(path), before);
  EXPECT_FALSE(CurrentPrintJob().printing);
}

}  // namespace
}  // namespace zv
