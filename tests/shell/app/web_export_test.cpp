// Save as Plug-In with HTML... from the running program with real Qt events: the three files, the
// page read by Python's HTML parser, the notebook read back; and the page writer's texts.
#include "shell/app/web_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/objects.h"
#include "core/statement_record.h"
#include "exprtext/expr_text.h"
#include "ole/web_page.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

// Tests the web export at two levels: the text helpers are called directly with fixed inputs, and
// the menu command is driven end to end through scripted dialogs. In the end-to-end tests Export
// plays the user, leaving its results in a folder private to the test process, and the test then
// reads the files from there. The fixture's fields carry what happened in between: the name the
// program proposed, the message boxes shown and the answer to give them. That answer has to be set
// before the Export that will ask.
TEST(WebPageTexts, NamesEscapesAndTheTag) {
  struct Name {
    const char* notebook;
    const char* proposed;
  };
  // The proposal keeps ASCII letters and digits in lower case and swaps the extension for .zvp:
  // "My Notes (v2).zvn" loses its spaces and brackets and becomes "mynotesv2.zvp", and the
  // accented bytes around the t are dropped rather than turned into plain letters.
  for (const Name& c : {Name{"My Notes (v2).zvn", "mynotesv2.zvp"}, Name{"Web Page.ZVP", "webpage.zvp"},
                        Name{"plain", "plain.zvp"}, Name{"\xE9t\xE9.zvn", "t.zvp"}})
    EXPECT_EQ(ProposedWebNotebookName(c.notebook), c.proposed) << c.notebook;
  // Case does not matter, but the dot does: a bare "zvp" is a name without an extension.
  EXPECT_TRUE(IsWebNotebookName("PAGE.ZVP"));
  EXPECT_FALSE(IsWebNotebookName("page.zvn"));
  EXPECT_FALSE(IsWebNotebookName("zvp"));
  EXPECT_EQ(HtmlEscape("A&B <x> \"q\""), "A&amp;B &lt;x&gt; &quot;q&quot;");
  // Latin-1 bytes from A0 up become named entities, while 85, which has none, passes through as it
  // is.
  EXPECT_EQ(HtmlEscape("\xE9\x85\xA0\xFF"), "&eacute;\x85&nbsp;&yuml;");
  // The space and the square brackets are encoded with lower-case hex digits; the percent sign is
  // left alone, hence the two in a row before 5b.
  EXPECT_EQ(EncodeTagFileName("my notes%[1].zvp"), "my%20notes%%5b1%5d.zvp");

  ObjHandle root = NewObj('N', 0);
  // The box spans 300 by 200, yet the tag must ask for 430 by 227: the object on the page is
  // larger than the notebook's own box.
  Hdr(root).box = Zone{10, 20, 310, 220, 0, 0};
  const std::string tag = WriteHtmlObjectTag("my notes.zvp", root);
  EXPECT_NE(tag.find("width=\"430\" height=\"227\""), std::string::npos) << tag;
  EXPECT_NE(tag.find("#Version=3,5,8\""), std::string::npos) << tag;
  EXPECT_NE(tag.find("<param name=\"src\" value=\"my%20notes.zvp\">"), std::string::npos) << tag;
  EXPECT_NE(tag.find("<embed src=\"my%20notes.zvp\""), std::string::npos) << tag;
  EXPECT_NE(tag.find("?type=downplug&lang=gbl\""), std::string::npos) << tag;
  // The root was never attached to a document, so the test has to dispose of it itself.
  DisposeObj(root);
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps each \r\n as written, which the expected texts rely on. A file that cannot
  // be opened gives an empty string, so a missing file shows up as a failed comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What Python's HTML parser finds in the page: the title, the heading, the object's src
// parameter, the embed's src, and per picture its alt text and whether its data is an SVG document.
constexpr char kPageReader[] = R"(
import base64, html.parser, sys
class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.where = None; self.out = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs); self.where = tag
        if tag == 'param' and a.get('name') == 'src': self.out.append('param ' + a['value'])
        if tag == 'embed': self.out.append('embed ' + a['src'])
        if tag == 'object': self.out.append('object ' + a['width'] + ' ' + a['height'])
        if tag == 'img':
            data = base64.b64decode(a['src'].split(',', 1)[1]).decode()
            self.out.append('img ' + a['alt'].strip() + ' ' + str('<svg' in data and '</svg>' in data))
    def handle_data(self, data):
        if self.where in ('title', 'h1') and data.strip(): self.out.append(self.where + ' ' + data)
        self.where = None
page = Page(); page.feed(open(sys.argv[1], encoding='latin-1').read()); print('\n'.join(page.out))
)";

// Runs the export against a folder of its own, with the file dialog replaced by a script and each
// message box recorded and answered from replace_.
class WebExport : public test::DialogProgramTest {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder; what an
    // earlier process with the same id left is removed, since the tests check the folder's exact
    // contents.
    folder_ = std::filesystem::temp_directory_path() / ("zv_web_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    DialogProgramTest::SetUp();
  }
  void TearDown() override {
    // The script holds a pointer to this fixture, so it must not outlive it.
    TheShellHost().fileDialogScript = nullptr;
    DialogProgramTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
  int AnswerMessageBox(const char* text) override {
    messages_.push_back(text);
    return replace_ ? IDYES : IDNO;
  }
  // File > Save as Plug-In with HTML..., the file chosen as `name` and the page's texts typed
  // (or Cancel pressed when title is null).
  void Export(const char* name, const char* title, const char* paragraph) {
    const std::string path = (folder_ / name).string();
    // The path is captured by value because the script stays installed after Export returns, until
    // the next Export or TearDown. It notes the program's proposed name before putting the chosen
    // one in its place.
    TheShellHost().fileDialogScript = [this, path](const FileDialogRequest& request,
                                                   std::string& chosen) {
      proposed_ = request.fileName;
      chosen = path;
      return true;
    };
    script_.Run({[&] {
                  if (title == nullptr) {
                    // Returning here also keeps a null paragraph away from the string stream
                    // below, which cannot be built from null.
                    test::ClickItem(win::IDCANCEL);
                    return;
                  }
                  test::TypeOver(kWebPageTitleEdit, title);
                  // Each line of the paragraph ends with Enter, which stays in the edit.
                  std::istringstream lines(paragraph);
                  std::string line;
                  // The first line replaces what the edit holds; an empty paragraph leaves the
                  // line empty, so the edit is typed over with nothing. Later lines use TypeKeys,
                  // as TypeOver would wipe out the ones before.
                  std::getline(lines, line);
                  test::TypeOver(kWebPageParagraphEdit, line.c_str());
                  while (std::getline(lines, line)) {
                    test::TypeKey(kWebPageParagraphEdit, Qt::Key_Return);
                    test::TypeKeys(kWebPageParagraphEdit, line.c_str());
                  }
                  test::ClickItem(win::IDOK);
                }},
                [] { test::ChooseMenu(test::kFileMenu, kMenuSaveAsWebPage); });
  }

  std::filesystem::path folder_;
  std::string proposed_;
  bool replace_ = false;
};

TEST_F(WebExport, WritesTheNotebookThePageAndHtaccess) {
  test::TypeText("a=11");
  AppendProp(NewAssumption(test::Parse("b=x^2")), gCurDoc->root);
  // Taken before the export, to compare with the notebook read back at the end.
  const std::vector<std::string> statements = test::StatementTexts();
  // The name has capitals and a space to show that the chosen name is tidied too: the files come
  // out as webpage.zvp and webpage.html. The title has characters that HTML must escape.
  Export("Web Page.ZVP", "Squares & <Roots>", "Two rows\nof squares");
  EXPECT_EQ(proposed_.substr(proposed_.size() - 4), ".zvp");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    files.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before comparing; the dot
  // puts .htaccess first.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".htaccess", "webpage.html", "webpage.zvp"}));
  EXPECT_EQ(ReadFile(folder_ / ".htaccess"), "AddType plugin/x-pendrake zvp\r\n");

  const std::string html = ReadFile(folder_ / "webpage.html");
  // Position 0 means the page starts with this text, not merely contains it.
  EXPECT_EQ(html.find("<HTML>\r\n<HEAD>\r\n<META NAME=GENERATOR"), 0u) << html.substr(0, 200);
  EXPECT_NE(html.find("<TITLE>Squares &amp; &lt;Roots&gt;</TITLE>\r\n"), std::string::npos);
  EXPECT_NE(html.find("<P>\r\nTwo rows\r\nof squares\r\n<P>"), std::string::npos) << html;
  const std::string parsed =
      test::RunTool("python3", {"-c", kPageReader, QString::fromStdString((folder_ / "webpage.html").string())});
  std::istringstream lines(parsed);
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) found.push_back(line);
  // Five fixed entries and at least one picture; stopping here keeps the indexing below in range.
  ASSERT_GE(found.size(), 6u) << parsed;
  // The parser undoes the escapes, so the title reads as it was typed.
  EXPECT_EQ(found[0], "title Squares & <Roots>");
  EXPECT_EQ(found[1], "h1 Squares & <Roots>");
  // Only the kind is checked, as the size follows from the notebook's layout.
  EXPECT_EQ(found[2].substr(0, 7), "object ");
  EXPECT_EQ(found[3], "param webpage.zvp");
  EXPECT_EQ(found[4], "embed webpage.zvp");
  size_t pictures = 0, a = std::string::npos, b = std::string::npos, comment = std::string::npos;
  for (size_t i = 5; i < found.size(); ++i) {
    EXPECT_EQ(found[i].substr(0, 4), "img ") << found[i];
    EXPECT_EQ(found[i].substr(found[i].size() - 5), " True") << found[i];
    ++pictures;
    // The rows as a person reads them, not the notebook's own code.
    EXPECT_EQ(found[i].find('~'), std::string::npos) << found[i];
    if (found[i] == "img a=11 True") a = i;
    if (found[i] == "img b=x^2 True") b = i;
    if (found[i] == "img Declarations True") comment = i;
  }
  EXPECT_GE(pictures, 2u);
  // npos is the largest size_t, so without these two checks a missing b would still pass the a < b
  // test.
  ASSERT_NE(a, std::string::npos) << parsed;
  ASSERT_NE(b, std::string::npos) << parsed;
  EXPECT_NE(comment, std::string::npos) << parsed;  // a comment row as its text
  EXPECT_LT(a, b);
  EXPECT_TRUE(messages_.empty());

  // The .zvp opens with the same statements.
  CloseAllNotebooks(false);
  // The exported notebook has been closed, so the statements compared below come from the file.
  ASSERT_NE(OpenNotebookByPath((folder_ / "webpage.zvp").string().c_str(), false), nullptr);
  test::Pump();
  EXPECT_EQ(test::StatementTexts(), statements);
}

// Cancel in "Save as Web Page" writes nothing; files already there are replaced only when the
// user agrees.
TEST_F(WebExport, CancelWritesNothingAndReplacingAsksFirst) {
  test::TypeText("a=11");
  Export("page.zvp", nullptr, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  EXPECT_TRUE(messages_.empty());

  // The cancelled export left the folder empty, so nothing is there to replace and no question is
  // due.
  Export("page.zvp", "First", "");
  const std::string first = ReadFile(folder_ / "page.html");
  EXPECT_NE(first.find("<H1>First</H1>"), std::string::npos);
  EXPECT_TRUE(messages_.empty());
  Export("page.zvp", "Second", "");
  // One question covers both files; replace_ is still false, so it is answered No and the page
  // must keep its first text.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("page.zvp, page.html"), std::string::npos) << messages_[0];
  EXPECT_EQ(ReadFile(folder_ / "page.html"), first);
  // From here the same question is answered Yes, and the new title must reach the page.
  replace_ = true;
  Export("page.zvp", "Second", "");
  EXPECT_NE(ReadFile(folder_ / "page.html").find("<H1>Second</H1>"), std::string::npos);
}

}  // namespace
}  // namespace zv
