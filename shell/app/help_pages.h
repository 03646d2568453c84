// The help pages: a page named by a short key ("faq", "userslib", ...) opens from the local help
// folder when the program has one among its data folders, else from the product's web site, in
// the user's browser.
#pragma once

#include <string>

namespace zv {

// The product's web site: every help address starts with it.
constexpr const char* kHelpWebSite = "https://zorvanta.example/";
// The local help folder, looked for like a data file; it holds one folder per key with an
// "index.html" page.
constexpr const char* kLocalHelpFolder = "askquorra";

// The address of a page on the web site: the site, the major version, the key and the interface
// language, and with withVersion the whole version text ("ver=", blanks and brackets as '_').
std::string HelpPageAddress(const std::string& key, bool withVersion);
// The local page of the key when the local help folder exists (nothing opens when that page is
// missing), else the web page with the version. The Help menu's pages.
void OpenHelpPage(const char* key);
// The web page of the key, without the version and without looking for the local folder (F1).
void OpenWebPage(const char* key);

// The Help and Examples menus' page items: the command of a menu item opens its page.
void HelpPageCommand(int code);

}  // namespace zv
