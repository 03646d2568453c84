// Pagination, and printing from the running program: File > Print Notebook... with the file
// chosen through the scripted dialog, the PDF read back with poppler's pdfinfo and pdftotext.
#include "shell/print/printing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPrinterInfo>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "base/app_text.h"
#include "base/errors.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/objects.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "platform/gdi/print_dialog_script.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/scroll_bar.h"
#include "resources/palette_legends.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/quick_reference.h"
#include "shell/print/pagination.h"
#include "shell/print/print_dialogs.h"
#include "shell/print/print_setup.h"
#include "shell/print/printer_resolution_dialog.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/program_driver.h"
#include "view/select/page_marks.h"

// The print dialog loads the system's print libraries; a character-set module they open keeps
// its configuration list, which is not the program's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }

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

// The print dialog answered as a person answers it: "Print to File (PDF)" with the file's name.
void ChoosePdfInPrintDialog(const std::string& path) {
  win::SetPrintDialogScript([path](QPrinter& printer, bool setup) {
    EXPECT_FALSE(setup);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    return true;
  });
}

class Printing : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zv_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    DialogProgramTest::SetUp();
  }
  void TearDown() override {
    win::SetPrintDialogScript(nullptr);
    DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  // File > Print Notebook... into a PDF of that name.
  std::string Print(const char* name) {
    const std::string path = (folder_ / name).string();
    ChoosePdfInPrintDialog(path);
    test::ChooseMenu(1, kMenuPrintNotebook);
    return path;
  }
  void Append(const char* text) { AppendProp(NewAssumption(test::Parse(text)), gCurDoc->root); }

  std::filesystem::path folder_;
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
  EXPECT_TRUE(messages_.empty());
  // ZV_SCREENSHOT_DIR=docs: the first page as a picture (docs/printed_page.png).
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    test::RunTool("pdftoppm",
                  {"-png", "-singlefile", "-r", "50", "-f", "1", "-l", "1",
                   QString::fromStdString(path), QString::fromLocal8Bit(docs) + "/printed_page"});
}

// Signs drawn in the symbol font keep their meaning in the PDF's text: a limit to infinity reads
// → and ∞ there, so that the printed page can be searched and copied.
TEST_F(Printing, SymbolsPrintAsTheCharactersTheyShow) {
  test::TypeText("1/t");
  for (int k = 0; k < 6 && gCurDoc->selection.entries[0].obj != ChildAt(ChildAt(gCurDoc->root, ChildCount(gCurDoc->root) - 1), 0); ++k)
    test::ChooseMenu(2, kMenuSelectOut);
  test::PressPaletteButton(0x480E);
  test::PressPaletteButton(0x12A5);
  const std::string path = Print("symbols.pdf");
  const std::string text = PdfText(path);
  EXPECT_NE(text.find("lim"), std::string::npos) << text;
  EXPECT_NE(text.find("t\u2192\u221E"), std::string::npos) << text;
  EXPECT_EQ(text.find("\u00A5"), std::string::npos) << text;
  EXPECT_EQ(text.find("\u00AE"), std::string::npos) << text;
  EXPECT_TRUE(messages_.empty());
}

// The header line keeps to its band at the top of the printable area: rendered with pdftoppm,
// the header's ink starts below the paper's top margin and ends above the page zone (U below the
// margin), and the first row's ink starts in the zone, with white between them. A first row with
// a tall bracket reaches the top of its box.
TEST_F(Printing, TheHeaderStaysAboveTheFirstRow) {
  test::TypeText("[[a,b],[c,d]]=(1+x)");
  Append("b=22");
  const std::string path = Print("header.pdf");
  const std::string png = (folder_ / "header").string();
  test::RunTool("pdftoppm", {"-png", "-gray", "-singlefile", "-r", "150", "-f", "1", "-l", "1",
                             QString::fromStdString(path), QString::fromStdString(png)});
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  const PageMetrics& m = CurrentPagination().metrics;
  // U is 16 points at the printer's resolution: (2r + 4) / 9 pixels of r to the inch.
  const double margin = win::PageMargins{}.top * 150 / 25.4;
  const double band = margin + 150 * 16.0 / 72;
  ASSERT_GT(m.unit, 100);
  auto inked = [&page](int y) {
    for (int x = 0; x < page.width(); ++x)
      if (qGray(page.pixel(x, y)) < 200) return true;
    return false;
  };
  int y = 0;
  while (y < page.height() && !inked(y)) ++y;
  const int headerTop = y;
  while (y < page.height() && inked(y)) ++y;
  const int headerEnd = y;
  while (y < page.height() && !inked(y)) ++y;
  const int rowsTop = y;
  EXPECT_GT(headerTop, margin);
  EXPECT_LT(headerTop, headerEnd);
  EXPECT_LE(headerEnd, band) << "the header reaches into the page zone";
  EXPECT_GE(rowsTop, band - 2);
  EXPECT_LT(rowsTop, page.height());
  EXPECT_TRUE(messages_.empty());
}

// The words of a page holding `part`, in reading order.
std::vector<test::PdfWord> WordsWith(const test::PdfPageWords& page, const std::string& part) {
  std::vector<test::PdfWord> found;
  for (const test::PdfWord& word : page.words)
    if (word.text.find(part) != std::string::npos) found.push_back(word);
  return found;
}

// A new notebook's "Declarations" heading, then a formula, a comment row of rich text (one word
// bold) and a formula, printed as a person prints: in the PDF every word stands whole and apart
// in its place as on the screen. The comment's words run in order along one line between the rows
// above and below it; the header line stands above the first row; and all the ink lies inside
// the paper's margins.
TEST_F(Printing, CommentsAndTheHeaderPrintInPlaceInsideTheMargins) {
  test::TypeText("a=111");
  test::ChooseMenu(test::kNotebookMenu, kMenuTextComment);
  test::TypeText("Seven words of a ");
  test::ChooseMenu(test::kEditMenu, kMenuStyleBold);
  test::TypeText("bold");
  test::ChooseMenu(test::kEditMenu, kMenuStyleBold);
  test::TypeText(" comment print");
  Append("b=222");
  const std::string path = Print("comment.pdf");
  ASSERT_EQ(PdfPages(path), 1);
  const test::PdfPageWords page = test::PdfWords(path, 1);
  ASSERT_GT(page.width, 0);

  const std::vector<test::PdfWord> heading = WordsWith(page, "Decla");
  ASSERT_EQ(heading.size(), 1u);
  EXPECT_EQ(heading[0].text, "Declarations");
  const std::vector<test::PdfWord> above = WordsWith(page, "111");
  const std::vector<test::PdfWord> below = WordsWith(page, "222");
  ASSERT_EQ(above.size(), 1u);
  ASSERT_EQ(below.size(), 1u);
  // The formulas' names end before their signs begin, each as wide as the printer draws it.
  const std::vector<test::PdfWord> signs = WordsWith(page, "=");
  ASSERT_EQ(signs.size(), 2u);
  for (const test::PdfWord& sign : signs)
    for (const test::PdfWord& word : page.words)
      if (word.text != "=" && std::abs(word.bottom - sign.bottom) < 1.0 && word.left < sign.left) {
        EXPECT_LE(word.right, sign.left) << word.text << " runs into its sign";
      }
  const std::vector<std::string> expected = {"Seven", "words", "of", "a", "bold", "comment",
                                             "print"};
  // Each word of the comment as pdftotext reads on from the one before.
  std::vector<test::PdfWord> comment;
  auto from = page.words.begin();
  for (const std::string& text : expected) {
    from = std::find_if(from, page.words.end(),
                        [&text](const test::PdfWord& w) { return w.text == text; });
    ASSERT_NE(from, page.words.end()) << text;
    comment.push_back(*from++);
  }
  for (size_t k = 0; k < comment.size(); ++k) {
    SCOPED_TRACE(comment[k].text);
    EXPECT_NEAR(comment[k].bottom, comment[0].bottom, 1.0);
    EXPECT_GE(comment[k].top, above[0].bottom - 0.5);
    EXPECT_LE(comment[k].bottom, below[0].top + 0.5);
    if (k > 0) {
      EXPECT_GT(comment[k].left, comment[k - 1].right);
    }
  }

  // The header is the line of the word "page", above every row.
  const std::vector<test::PdfWord> header = WordsWith(page, "page");
  ASSERT_EQ(header.size(), 1u);
  for (const test::PdfWord& word : page.words) {
    SCOPED_TRACE(word.text);
    if (std::abs(word.bottom - header[0].bottom) > 1.0) {
      EXPECT_GE(word.top, header[0].bottom - 0.5);
    }
  }
  EXPECT_LT(header[0].bottom, heading[0].top);

  // Rendered at 72 dots per inch, a pixel is a point: no ink between the margins and the paper's
  // edges, and ink near the margins' top-left corner (the header).
  const std::string png = (folder_ / "comment").string();
  test::RunTool("pdftoppm", {"-png", "-gray", "-singlefile", "-r", "72", "-f", "1", "-l", "1",
                             QString::fromStdString(path), QString::fromStdString(png)});
  const QImage image(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(image.isNull());
  const win::PageMargins margins;
  const auto points = [](double millimetres) { return static_cast<int>(millimetres * 72 / 25.4); };
  const QRect inside(QPoint(points(margins.left), points(margins.top)),
                     QPoint(image.width() - 1 - points(margins.right),
                            image.height() - 1 - points(margins.bottom)));
  int outside = 0, nearCorner = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 200) continue;
      if (!inside.contains(x, y)) ++outside;
      if (x < inside.left() + 36 && y < inside.top() + 18) ++nearCorner;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(nearCorner, 0);
  EXPECT_GE(header[0].left, inside.left() - 0.5);
  EXPECT_GE(header[0].top, inside.top() - 2);
  EXPECT_TRUE(messages_.empty());
}

// "Printer Resolution" shows the resolution it is given; "Printer Default" changes nothing and
// leaves the dialog up; OK gives the text typed, Cancel keeps the old one whatever was typed.
TEST_F(Printing, PrinterResolutionKeepsTheTextTypedOnlyOnOK) {
  struct Case {
    int button;
    int result;
    const char* kept;
  };
  for (const Case& c : {Case{win::IDCANCEL, 0, "300"}, Case{win::IDOK, 1, "600"}}) {
    std::string resolution = "300";
    int result = -1;
    script_.Run({[] {
                   EXPECT_EQ(GetDlgText(kPrinterResolutionEdit), "300");
                   test::TypeOver(kPrinterResolutionEdit, "600");
                   test::ClickItem(kPrinterDefaultButton);
                 },
                 [&c] {
                   EXPECT_EQ(GetDlgText(kPrinterResolutionEdit), "600");
                   test::ClickItem(c.button);
                 }},
                [&] { result = RunPrinterResolutionDialog(resolution); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(resolution, c.kept);
  }
  ASSERT_FALSE(script_.Dialogs().empty());
  EXPECT_EQ(script_.Dialogs().front(), "Printer Resolution");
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
  EXPECT_TRUE(messages_.empty());
}

// Notebook > Formatting > Page Break after the row being typed: the next row starts page 2, and
// Undo takes the break back.
TEST_F(Printing, PageBreakFromTheMenuStartsANewPageAndUndoTakesItBack) {
  test::TypeText("a=11");
  Append("b=22");
  test::ChooseMenu(test::kNotebookMenu, kMenuPageBreak);
  const std::string path = Print("menu_break.pdf");
  ASSERT_EQ(PdfPages(path), 2);
  EXPECT_NE(PdfText(path, 1).find("a=11"), std::string::npos);
  EXPECT_NE(PdfText(path, 2).find("b=22"), std::string::npos);
  test::ChooseMenu(test::kEditMenu, kMenuUndo);
  EXPECT_EQ(PdfPages(Print("undone.pdf")), 1);
  EXPECT_TRUE(messages_.empty());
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

// Control-P runs the print dialog: Cancel there prints nothing; the paper and the margins chosen
// in Printer Setup... stay for the next print.
TEST_F(Printing, ControlPRunsThePrintDialogAndPrinterSetupChoosesThePaper) {
  test::TypeText("a=11");
  int asked = 0;
  win::SetPrintDialogScript([&asked](QPrinter&, bool) { return ++asked < 0; });
  test::PressKey(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));

  const std::string path = (folder_ / "key.pdf").string();
  ChoosePdfInPrintDialog(path);
  test::PressKey(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(PdfPages(path), 1);
  EXPECT_NE(PdfText(path).find("a=11"), std::string::npos);

  win::SetPrintDialogScript([](QPrinter& printer, bool setup) {
    EXPECT_TRUE(setup);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(30, 40, 30, 30), QPageLayout::Millimeter);
    return true;
  });
  test::ChooseMenu(1, kMenuPrinterSetup);
  const std::string wide = Print("landscape.pdf");
  const test::PdfPageWords words = test::PdfWords(wide, 1);
  ASSERT_FALSE(words.words.empty());
  // A word's box is as tall as its font's, which reaches a little above the letters' ink.
  for (const test::PdfWord& word : words.words) {
    EXPECT_GE(word.left, 30 * 72 / 25.4 - 0.5) << word.text;
    EXPECT_GE(word.top, 40 * 72 / 25.4 - 2) << word.text;
  }
  const std::string info = test::RunTool("pdfinfo", {QString::fromStdString(wide)});
  int width = 0, height = 0;
  const size_t at = info.find("Page size:");
  ASSERT_NE(at, std::string::npos) << info;
  ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %d x %d", &width, &height), 2) << info;
  EXPECT_GT(width, height);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Printing, WithoutAPrinterTheAlertSaysSo) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer exists";
  test::TypeText("a=11");
  win::SetPrintDialogScript([](QPrinter&, bool) { return true; });
  test::ChooseMenu(1, kMenuPrintNotebook);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].find("No printer device drivers were found"), 0u) << messages_[0];
  EXPECT_FALSE(CurrentPrintJob().printing);
  // The pagination then works with the default page.
  ReleasePrinter();
  const PrinterPage page = GetPrinterPageMetrics();
  EXPECT_EQ(page.width, 2150);
  EXPECT_EQ(page.height, 3000);
  EXPECT_EQ(page.resolution, 300);
}

// A PDF that cannot be put where it was asked for: the alert names the file, and nothing is left.
TEST_F(Printing, APdfThatCannotBeWrittenSaysWhere) {
  test::TypeText("a=11");
  const std::string path = (folder_ / "missing" / "x.pdf").string();
  ChoosePdfInPrintDialog(path);
  test::ChooseMenu(1, kMenuPrintNotebook);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("x.pdf"), std::string::npos) << messages_[0];
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

// The PDF is made in a private file of the user's runtime folder, never under a fixed name in
// the shared temporary folder, where someone else may have put a link to one of the user's
// files; nothing is left behind.
TEST_F(Printing, ThePdfIsMadeInAPrivateFileAndNothingIsLeft) {
  const std::filesystem::path runtime = folder_ / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  const char* previous = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::filesystem::path victim = folder_ / "victim.txt";
  { std::ofstream(victim) << "mine"; }
  const std::filesystem::path planted =
      std::filesystem::temp_directory_path() / ("zv_print_" + std::to_string(::getpid()) + ".pdf");
  std::filesystem::remove(planted);
  std::filesystem::create_symlink(victim, planted);

  test::TypeText("a=11");
  const std::string path = Print("private.pdf");
  if (previous != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove(planted);
  EXPECT_TRUE(messages_.empty());
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_NE(PdfText(path).find("a=11"), std::string::npos);
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "mine");
  EXPECT_TRUE(std::filesystem::is_empty(runtime));
}

// The "Printing" window names the notebook and the page; a click on its Cancel during page 2
// stops the job after that page, with no PDF left.
TEST_F(Printing, CancelInThePrintingWindowStopsAfterThePageInProgress) {
  test::TypeText("a=11");
  for (int i = 0; i < 120; ++i) Append("d=44");
  static int printed = 0;
  static std::string shownName, shownPage;
  printed = 0;
  const std::string path = (folder_ / "cancelled.pdf").string();
  const int failure = RunGuarded([&] {
    PrintNotebookToPdf(*gCurDoc, "squares", path, [](oGr& port, int page) {
      win::HWND window = PrintingWindow();
      ASSERT_NE(window, nullptr);
      char text[64];
      win::GetDlgItemText(window, kPrintingDocumentText, text, sizeof text);
      shownName = text;
      win::GetDlgItemText(window, kPrintingPageText, text, sizeof text);
      shownPage = text;
      PrintPage(port, page);
      ++printed;
      if (page == 2) {
        QWidget* cancel = win::GetDlgItem(window, win::IDCANCEL)->widget->client();
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
      }
    });
  });
  ClearFailing();
  EXPECT_EQ(failure, kErrUserInterrupt);
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(shownName, "squares");
  EXPECT_EQ(shownPage, "2");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(PrintingWindow(), nullptr);
  EXPECT_FALSE(CurrentPrintJob().printing);
}

// A row wider than the paper: "Print Wide?" says how many pages across; "Cancel Printing" prints
// nothing, "OK, Print" prints every column, headed 1a, 1b, ...
TEST_F(Printing, AWideNotebookAsksPrintWideFirst) {
  std::string sum = "w=1";
  for (int i = 2; i < 160; ++i) sum += "+" + std::to_string(i);
  test::TypeText("a=11");
  Append(sum.c_str());
  const std::string path = (folder_ / "wide.pdf").string();
  ChoosePdfInPrintDialog(path);
  std::string text;
  script_.Run({[&] {
                text = GetDlgText(kPrintWideText);
                test::ClickItem(win::IDCANCEL);
              }},
              [] { test::ChooseMenu(1, kMenuPrintNotebook); });
  const int across = CurrentPagination().pagesAcross;
  ASSERT_GE(across, 2);
  EXPECT_EQ(text, "This notebook is " + std::to_string(across) + " pages wide. ");
  EXPECT_FALSE(std::filesystem::exists(path));

  script_.Run({[] { test::ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(1, kMenuPrintNotebook); });
  ASSERT_EQ(PdfPages(path), across);
  EXPECT_NE(PdfText(path, 1).find("page1a"), std::string::npos);
  EXPECT_NE(PdfText(path, 2).find("page1b"), std::string::npos);
  EXPECT_NE(PdfText(path, 1).find("a=11"), std::string::npos);
  EXPECT_TRUE(messages_.empty());
}

// The dark pixels of column x of the image between rows top and bottom (bottom left out).
int DarkInColumn(const QImage& image, int x, int top, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y) dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

// The printer's page width shows on the notebook window as short ticks at its top and bottom
// edges, a page width right of the notebook's left edge; a narrower paper chosen in Printer Setup
// and printed on moves them, and scrolling leaves none behind.
TEST_F(Printing, ThePageWidthShowsAsTicksAtTheWindowsEdges) {
  test::TypeText("a=11");
  NotebookWidget* widget = FrontNotebookWidget();
  const win::HWND window = widget->pane()->window();
  // The window's client x of the first tick, and the rows of the two bands the ticks stand in.
  const auto tickX = [widget] {
    return widget->originX + Hdr(gCurDoc->root).box.left + CurrentPageMarks().screenWidth;
  };
  const int length = PageMarkLength(widget->textScale);
  const auto expectTicks = [&](int x, int expected) {
    test::Pump();
    win::UpdateWindow(window);
    const QImage& image = window->store->image;
    const int top = widget->originY + widget->bounds.top;
    const int bottom = widget->originY + widget->bounds.bottom;
    ASSERT_LT(x, image.width());
    EXPECT_EQ(DarkInColumn(image, x, top, top + length), expected) << x;
    EXPECT_EQ(DarkInColumn(image, x, bottom - length, bottom), expected) << x;
    EXPECT_EQ(DarkInColumn(image, x - 2, top, top + length), 0) << x;
  };
  const int letterX = tickX();
  ASSERT_GT(length, 1);
  expectTicks(letterX, length);

  win::SetPrintDialogScript([](QPrinter& printer, bool setup) {
    EXPECT_TRUE(setup);
    printer.setPageSize(QPageSize(QPageSize::A5));
    return true;
  });
  test::ChooseMenu(1, kMenuPrinterSetup);
  // The paper's width is known once a printer is asked: here at the print into a PDF.
  Print("a5.pdf");
  const int a5X = tickX();
  EXPECT_LT(a5X, letterX - 50);
  expectTicks(a5X, length);
  expectTicks(letterX, 0);

  for (int i = 0; i < 200; ++i) Append("d=44");
  View().ResizeAll(gCurDoc);
  widget->layOut();
  const QPoint at(100, 100);
  QWheelEvent wheel(QPointF(at), QPointF(test::NotebookClient()->mapToGlobal(at)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(test::NotebookClient(), &wheel);
  test::Pump();
  ASSERT_GT(widget->verticalBar->position, 0);
  expectTicks(a5X, length);
  test::ExpectNoStalePixels();
  EXPECT_TRUE(messages_.empty());
}

// Help > Print Palette/Keyboard QuickRef prints the palette legends' pages, a sheet each, with
// their texts as text.
TEST_F(Printing, TheQuickReferencePrintsTheLegendsPagesToPdf) {
  const std::string path = (folder_ / "quickref.pdf").string();
  ChoosePdfInPrintDialog(path);
  script_.Run({[] { test::ClickItem(win::IDOK); }},
              [] { test::ChooseMenu(7, kMenuPrintQuickReference); });
  ASSERT_TRUE(std::filesystem::exists(path));
  ASSERT_GT(QuickReferenceSheetCount(), 1);
  EXPECT_EQ(PdfPages(path), QuickReferenceSheetCount());
  const LegendPage& first = PaletteLegends()[0].pages[0];
  ASSERT_FALSE(first.texts.empty());
  const std::string words = AppText(100000 + first.texts[0].id);
  const std::string firstWord = words.substr(0, words.find(' '));
  EXPECT_NE(PdfText(path, 1).find(firstWord), std::string::npos) << firstWord;
  EXPECT_TRUE(messages_.empty());
}

// The leftmost ink of each row of the picture's zone, as an offset from the zone's left (-1 for a
// row without ink): the outline of an opening bracket drawn there.
std::vector<int> OuterInk(const QImage& picture, const QRect& zone) {
  std::vector<int> outer;
  for (int y = zone.top(); y <= zone.bottom(); ++y) {
    int found = -1;
    for (int k = 0; k < zone.width() && found < 0; ++k)
      if (picture.valid(zone.left() + k, y) && qGray(picture.pixel(zone.left() + k, y)) < 160) found = k;
    outer.push_back(found);
  }
  return outer;
}

// Whether the outline (outermost ink per row, from OuterInk) of a parenthesis shows its shape:
// ends by the content, shoulders, then straight flanks out to one point halfway down.
::testing::AssertionResult ShouldersAndAPoint(const std::vector<int>& outer) {
  // The longest run of inked rows (a dotted rule above it stays out).
  int top = 0, bottom = -1;
  for (int y = 0, start = 0; y <= static_cast<int>(outer.size()); ++y) {
    if (y < static_cast<int>(outer.size()) && outer[static_cast<size_t>(y)] >= 0) continue;
    if (y - 1 - start > bottom - top) {
      top = start;
      bottom = y - 1;
    }
    start = y + 1;
  }
  const int height = bottom - top;
  if (height < 8) return ::testing::AssertionFailure() << "no parenthesis";
  auto at = [&](double share) { return outer[static_cast<size_t>(top + std::lround(share * height))]; };
  int point = top;
  for (int y = top; y <= bottom; ++y)
    if (outer[static_cast<size_t>(y)] >= 0 && outer[static_cast<size_t>(y)] < outer[static_cast<size_t>(point)]) point = y;
  if (std::abs(2 * (point - top) - height) > height / 5)
    return ::testing::AssertionFailure() << "the point is not halfway down: row " << point - top << " of " << height;
  const int reach = std::max(at(0), at(1)) - outer[static_cast<size_t>(point)];
  if (reach < 2) return ::testing::AssertionFailure() << "the ends are not by the content";
  // Straight flanks: from below the upper shoulder to the point, and back to the lower one.
  for (const auto& [a, b, c] : {std::tuple{0.17, 0.335, 0.5}, {0.5, 0.665, 0.83}}) {
    const double middle = (at(a) + at(c)) / 2.0;
    if (std::fabs(at(b) - middle) > std::max(1.0, reach / 8.0))
      return ::testing::AssertionFailure() << "a bowed flank: " << at(a) << " " << at(b) << " " << at(c);
  }
  return ::testing::AssertionSuccess();
}

// Whether the bracket whose outline OuterInk gives is drawn as one smooth stroke: along its slants
// (from below the upper shoulder to above the lower one) most rows have shades between ink and
// paper at the stroke's edge, and from its top to its bottom each row's ink touches the next
// row's, so that it has no gap at its shoulders or its point.
::testing::AssertionResult SmoothAndWhole(const QImage& picture, const QRect& zone) {
  const std::vector<int> outer = OuterInk(picture, zone);
  int top = 0, bottom = -1;  // the longest run of inked rows, as in ShouldersAndAPoint
  for (int y = 0, start = 0; y <= static_cast<int>(outer.size()); ++y) {
    if (y < static_cast<int>(outer.size()) && outer[static_cast<size_t>(y)] >= 0) continue;
    if (y - 1 - start > bottom - top) {
      top = start;
      bottom = y - 1;
    }
    start = y + 1;
  }
  if (bottom - top < 8) return ::testing::AssertionFailure() << "no bracket";
  // The columns of each row with any ink, darker than the paper.
  auto inked = [&](int y, int x) {
    return qGray(picture.pixel(zone.left() + x, zone.top() + y)) < 232;
  };
  int shadedRows = 0, slantRows = 0;
  for (int y = top; y < bottom; ++y) {
    bool touches = false;
    for (int x = 0; x < zone.width() && !touches; ++x)
      for (int dx = -1; dx <= 1 && !touches; ++dx)
        touches = inked(y, x) && x + dx >= 0 && x + dx < zone.width() && inked(y + 1, x + dx);
    if (!touches)
      return ::testing::AssertionFailure()
             << "a gap below row " << y - top << " of " << bottom - top;
    const int h = bottom - top;
    if (y < top + h / 5 || y > bottom - h / 5 || std::abs(2 * (y - top) - h) < h / 6) continue;
    ++slantRows;
    bool shaded = false;
    for (int x = 0; x < zone.width(); ++x) {
      const int grey = qGray(picture.pixel(zone.left() + x, zone.top() + y));
      shaded = shaded || (grey > 48 && grey < 208);
    }
    shadedRows += shaded;
  }
  if (2 * shadedRows < slantRows)
    return ::testing::AssertionFailure()
           << "crisp slants: " << shadedRows << " of " << slantRows << " rows shaded";
  return ::testing::AssertionSuccess();
}

// 2^(3(4 + 5)) typed: the exponent's parenthesis, too short for straight sides, is drawn with its
// shoulders and its point in the window and on the printed page, as one smooth stroke.
TEST_F(Printing, AShortParenthesisHasShouldersAndAPointOnScreenAndOnPaper) {
  test::TypeText("2^(3*(4+5))");
  test::PressKey(Qt::Key_Return);
  ObjHandle group = kNoObj;
  std::vector<ObjHandle> open;
  for (int i = FirstProp(gCurDoc->root); i < ChildCount(gCurDoc->root); ++i) open.push_back(ChildAt(gCurDoc->root, i));
  while (!open.empty() && !group) {
    const ObjHandle o = open.back();
    open.pop_back();
    if (TypeOf(o) == '(') group = o;
    for (int i = 0; i < ChildCount(o); ++i)
      if (ChildAt(o, i)) open.push_back(ChildAt(o, i));
  }
  ASSERT_TRUE(group);
  // In the window: the opening parenthesis in the few columns left of its content.
  const QRect content = test::ClientBoxOf(ChildAt(group, 0));
  const QImage shown = test::NotebookClient()->grab().toImage();
  const QRect opening(content.left() - 7, content.top(), 7, content.height());
  EXPECT_TRUE(ShouldersAndAPoint(OuterInk(shown, opening)));
  EXPECT_TRUE(SmoothAndWhole(shown, opening));
  // On paper, at 600 dots to the inch: between the base 2 and the exponent's 3.
  const std::string path = Print("paren.pdf");
  const test::PdfPageWords words = test::PdfWords(path, 1);
  const std::vector<test::PdfWord> twos = WordsWith(words, "2"), threes = WordsWith(words, "3");
  ASSERT_FALSE(threes.empty());
  const test::PdfWord& three = threes.back();
  const test::PdfWord* base = nullptr;  // the base 2, just left of the exponent
  for (const test::PdfWord& word : twos)
    if (word.text == "2" && word.right <= three.left && (base == nullptr || word.right > base->right)) base = &word;
  ASSERT_NE(base, nullptr);
  // The strip between them, rendered alone.
  const double dots = 600 / 72.0;
  const QRect printed(static_cast<int>(base->right * dots) + 1, static_cast<int>((three.top - 2) * dots),
                      static_cast<int>((three.left - base->right) * dots) - 1,
                      static_cast<int>((three.bottom - three.top + 4) * dots));
  ASSERT_GT(printed.width(), 8);
  const std::string png = (folder_ / "paren").string();
  test::RunTool("pdftoppm", {"-png", "-gray", "-singlefile", "-r", "600", "-f", "1", "-l", "1", "-x",
                             QString::number(printed.left()), "-y", QString::number(printed.top()), "-W",
                             QString::number(printed.width()), "-H", QString::number(printed.height()),
                             QString::fromStdString(path), QString::fromStdString(png)});
  const QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(ShouldersAndAPoint(OuterInk(page, page.rect())));
  EXPECT_TRUE(SmoothAndWhole(page, page.rect()));
}

}  // namespace
}  // namespace zv
