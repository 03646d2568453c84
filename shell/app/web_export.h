// Save as Plug-In with HTML...: the front notebook published as a web page. Three files go into
// the folder the user chooses, named from the notebook's name made safe for the web: the notebook
// itself as a web notebook (.zvp), an HTML page that embeds it and shows each row as a picture,
// and ".htaccess", which tells the web server the type of .zvp files.
#pragma once

#include <string>

namespace zv {

constexpr int kSaveAsWebPageDialog = 4140;
constexpr int kWebPageTitleEdit = 11112;
constexpr int kWebPageParagraphEdit = 11115;

// What "Save as Web Page" asks: the page's title and the paragraph at its top.
struct WebPageRequest {
  std::string pageTitle;
  std::string pageParagraph;
};
// 1 for OK (the texts copied back, at most 239 characters each), 0 for Cancel.
int RunSaveAsWebPageDialog(WebPageRequest& request);

// Keeps a-z, 0-9, '_' and '.', turns A-Z into a-z and drops every other character.
std::string WebSafeFileName(const std::string& name);
// The .zvp name proposed for a notebook file name.
std::string ProposedWebNotebookName(const std::string& fileName);
// The export; true when the three files were written.
bool SaveAsWebPage();
void SaveAsWebPageCommand(int code);
void CopyWebObjectTagCommand(int code);

}  // namespace zv
