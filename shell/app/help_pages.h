// The program's help pages: a page per key (a short lower-case word such as "faq"), read from
// the local help folder when one is installed among the data folders, else from the product's
// web site.
#pragma once

#include <string>

namespace zv {

// The web address of the page: the site, the version's first three characters, the key and the
// interface language, and with withVersion the whole version text (blanks and brackets made
// '_'). Empty for a key that is not a plain lower-case word.
std::string HelpPageWebAddress(const std::string& key, bool withVersion);
// Opens the local page of the key when the local help folder exists (nothing when the folder
// has no such page), else its web address with the version.
void OpenHelpPage(const std::string& key);
// Asks with message whether to go to the key's page now (Surf the Web) and opens it as
// OpenHelpPage does when the user says to go; "Not Now" opens nothing.
void ConfirmAndOpenHelpPage(const std::string& message, const std::string& key);
// Opens the web address of the key without the version, never the local page.
void OpenWebPage(const std::string& key);
// The page of F1 and Shift+F1: the local page of the key when the local help folder exists, so
// that help answers with no network, else its web address without the version.
void OpenKeyHelpPage(const std::string& key);

}  // namespace zv
