/*
 * Publishes the current notebook's first view as a web page in a folder the user picks.
 * SaveAsWebPage proposes a web-safe file name, asks for the path and then for the page's texts,
 * and reduces the chosen path to a folder and a base name. MayReplace asks before existing files
 * are overwritten, and writing starts after that: the notebook, the page, then the server's type
 * line. A step that is cancelled or refused ends the export with false.
 */
#include "shell/app/web_export.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/app_text.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/streams.h"
#include "ole/web_page.h"
#include "platform/sys/paths.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/file_dialogs.h"
#include "shell/ui/text_fields_dialog.h"

namespace zv {
namespace {

constexpr int kStrSave = 560;
constexpr int kStrReplaceWebFiles = 1400;
constexpr char kHtaccessName[] = ".htaccess";
constexpr char kHtaccessLine[] = "AddType plugin/x-pendrake zvp";

void BuildTemplate() {
  DialogBuilder(kSaveAsWebPageDialog, 538, 392)
      .Add(win::kButtonClass, win::BS_GROUPBOX, 11110, {12, 8, 532, 228})
      .Add(win::kButtonClass, win::BS_GROUPBOX, 11111, {12, 236, 532, 344})
      .Text(11109, {28, 28, 516, 52})
      .Edit(kWebPageTitleEdit, {28, 56, 516, 82})
      .Text(11113, {28, 92, 176, 204})
      .Edit(kWebPageParagraphEdit, {188, 92, 520, 180},
            win::ES_MULTILINE | win::ES_WANTRETURN | win::ES_AUTOVSCROLL | win::ES_AUTOHSCROLL)
      .Text(11114, {188, 184, 520, 232})
      .Text(11116, {28, 252, 520, 284})
      .Text(11117, {28, 284, 520, 336})
      .Button(win::IDOK, {252, 356, 372, 380}, true)
      .Button(win::IDCANCEL, {404, 356, 524, 380})
      .Register();
}

// The name cut at its last '.'.
std::string WithoutExtension(const std::string& name) {
  // "a.b.zvp" gives "a.b", and ".zvp" gives an empty string, a case SaveAsWebPage turns away.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool SameContent(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // One byte more than the text is asked for, so that a longer file shows itself: with a 10-byte
  // text, a 40-byte file yields 11 bytes and compares unequal.
  std::string content(text.size() + 1, '\0');
  const size_t n = std::fread(content.data(), 1, content.size(), file);
  std::fclose(file);
  return content.substr(0, n) == text;
}

// True when nothing would be replaced, or the user agreed to replace what exists.
bool MayReplace(const std::string& folder, const std::string& base) {
  std::string existing;
  for (const std::string& name : {base + ".zvp", base + ".html"}) {
    if (!FileExists(folder + name)) continue;
    if (!existing.empty()) existing += ", ";
    existing += name;
  }
  // An .htaccess that already holds exactly the line to be written, ended by CR LF, loses nothing
  // and is left out of the question.
  const std::string htaccess = folder + kHtaccessName;
  if (FileExists(htaccess) && !SameContent(htaccess, std::string(kHtaccessLine) + "\r\n"))
    existing += (existing.empty() ? "" : ", ") + std::string(kHtaccessName);
  if (existing.empty()) return true;
  const std::string question = AppTextWith(kStrReplaceWebFiles, existing);
  const std::string caption = AppText(kStrAppName);
  return CurrentHost().MessageBox(question.c_str(), caption.c_str(), MB_YESNO | MB_ICONINFORMATION) ==
         IDYES;
}

}  // namespace

int RunSaveAsWebPageDialog(WebPageRequest& request) {
  RegisterTemplatesOnce<BuildTemplate>();
  return RunTextFieldsDialog(kSaveAsWebPageDialog, {{kWebPageTitleEdit, &request.pageTitle},
                                                    {kWebPageParagraphEdit, &request.pageParagraph}});
}

std::string WebSafeFileName(const std::string& name) {
  std::string safe;
  for (const char c : name) {
    // Bytes outside ASCII pass neither test, so an accented letter in UTF-8 vanishes altogether:
    // "My Été.zvp" becomes "myt.zvp".
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')
      safe += c;
    else if (c >= 'A' && c <= 'Z')
      safe += static_cast<char>(c - 'A' + 'a');
  }
  return safe;
}

std::string ProposedWebNotebookName(const std::string& fileName) {
  const std::string safe = WebSafeFileName(fileName);
  // A name that already counts as a web notebook's is kept; otherwise the last extension is
  // exchanged, as from "plan.txt" to "plan.zvp".
  return IsWebNotebookName(safe) ? safe : WithoutExtension(safe) + ".zvp";
}

bool SaveAsWebPage() {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr || doc->viewCount == 0 || doc->views[0] == nullptr) return false;
  NotebookView* view = doc->views[0];
  std::string path = MakeFilePath(view->path, ProposedWebNotebookName(GetFileNamePart(view->path)), "");
  if (!AskSaveFileName(AppText(kStrSave), path)) return false;
  WebPageRequest request;
  if (RunSaveAsWebPageDialog(request) != 1) return false;
  // The files the program names, in the chosen folder only.
  const std::string base = WithoutExtension(WebSafeFileName(GetFileNamePart(path)));
  if (base.empty()) return false;
  // The '/' stays in the folder, so names can be appended directly. Without one, npos + 1 wraps to
  // 0 and the folder is empty.
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  // The names written can differ from the one chosen ("My Plan.zvp" is saved as "myplan.zvp"), so
  // existing files are looked for under the final names.
  if (!MayReplace(folder, base)) return false;
  std::string notebookPath = folder + base + ".zvp";
  // The notebook goes first: when it can't be saved, neither the page that refers to it nor
  // .htaccess is created.
  if (!SaveViewFile(view, notebookPath)) return false;
  const std::vector<RowPicture> pictures = RowPictures(doc->root);
  std::unique_ptr<oOFileStream> page = NewFileOutStream((folder + base + ".html").c_str(), false);
  WriteHtmlPage(*page, request.pageTitle, base, doc->root, request.pageParagraph, pictures);
  page->close();
  std::unique_ptr<oOFileStream> htaccess = NewFileOutStream((folder + kHtaccessName).c_str(), false);
  htaccess->writeln(kHtaccessLine);
  htaccess->close();
  return true;
}

void SaveAsWebPageCommand(int) { SaveAsWebPage(); }

void CopyWebObjectTagCommand(int) { CopyWebObjectTag(); }

}  // namespace zv
