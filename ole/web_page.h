// The web page of a notebook saved for the web plug-in (".zvp"): the object tag that loads the
// plug-in, with an embed element for browsers that use plug-ins instead, the page written around
// it, and the HTML escaping of the page's texts. The plug-in no longer exists, so the page also
// shows every row of the notebook as an SVG picture that any browser displays.
#pragma once

#include <string>
#include <vector>

#include "base/language_class.h"
#include "core/objects.h"

namespace zv {

class stream;

constexpr int kStrVersionText = 581;
constexpr int kStrRenameForPlugin = 809;

// Whether the path ends in ".zvp", in either case.
bool IsWebNotebookName(const std::string& path);
// The text with '"', '&', '<' and '>' and every byte from 0xA0 up written as HTML entities.
std::string HtmlEscape(const std::string& text);
// A file name as the tag's addresses carry it: bytes outside 0x21..0x7A, and '"', '<', '>', '[',
// '\\', ']', '^' and '`', as a per-cent sign and two lower-case hexadecimal digits.
std::string EncodeTagFileName(const std::string& name);
// The object tag for the notebook file `fileName`, sized from the root's laid-out zone (at least
// 430 wide).
std::string WriteHtmlObjectTag(const std::string& fileName, ObjHandle root);

// A row of the notebook as a picture for the page: its notebook text and its SVG document.
struct RowPicture {
  std::string text;
  std::string svg;
};
// The shown rows of the root, each drawn as a picture.
std::vector<RowPicture> RowPictures(ObjHandle root);
// The page: title, heading, paragraph, the object tag for baseName + ".zvp", then the rows'
// pictures. Every line ends in CR LF on a text stream.
void WriteHtmlPage(stream& out, const std::string& title, const std::string& baseName,
                   ObjHandle root, const std::string& description,
                   const std::vector<RowPicture>& pictures);

// Edit > Copy HTML Tag: the object tag of the front notebook on the clipboard (with advice to
// rename a notebook whose name does not end in ".zvp").
void CopyWebObjectTag();

}  // namespace zv
