/*
 * Builds the HTML that shows a notebook in a browser, either as a whole page on a stream or as a
 * single object tag on the clipboard. Both routes go through the same tag writer, which takes its
 * size from the root's zone, so the root must be laid out beforehand. For a page, the caller first
 * collects the row pictures and then passes them to the page writer, which embeds them in the HTML
 * itself. Page texts go through entity escaping, while the file name in the tag goes through
 * per-cent encoding instead.
 */
#include "ole/web_page.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/dup_dispose.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/owned_obj.h"
#include "core/streams.h"
#include "ole/clip_data.h"
#include "ole/container_pictures.h"
#include "ole/selection_copy.h"
#include "platform/sys/paths.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"

namespace zv {
namespace {

// A zone 300 wide would give 300 + 16 = 316 and is raised to 430; one 500 wide gives 516.
constexpr int32_t kMinTagWidth = 430;
constexpr char kPluginClassId[] = "7A56504C-7567-496E-8000-000000000001";
constexpr char kPluginDownload[] = "https://www.zorvanta.example/plugin/zvplugin.cab";
constexpr char kPluginPage[] = "https://www.zorvanta.example/download/?type=downplug&lang=";

// ISO 8859-1's entity names for 0xA0 to 0xFF.
constexpr std::array<const char*, 96> kLatin1Entities = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",
    "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",
    "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot",
    "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest",
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",
    "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The version text up to its first space, with full stops and the letter b as commas.
std::string VersionDigits() {
  // The codebase address takes its version as numbers separated by commas, so "2.5b1 x" would
  // become "2,5,1". Without a space, find gives npos and substr keeps the whole text.
  std::string digits = LoadAppString(kStrVersionText);
  digits = digits.substr(0, digits.find(' '));
  std::replace(digits.begin(), digits.end(), '.', ',');
  std::replace(digits.begin(), digits.end(), 'b', ',');
  return digits;
}

}  // namespace

bool IsWebNotebookName(const std::string& path) {
  // Keeps size() - 4 from wrapping round on a shorter path. The bare name ".zvp" passes.
  if (path.size() < 4) return false;
  const std::string end = path.substr(path.size() - 4);
  // Setting bit 0x20 turns a capital ASCII letter into its small one ('Z' 0x5A becomes 0x7A), so
  // one comparison covers both cases.
  return end[0] == '.' && (end[1] | 0x20) == 'z' && (end[2] | 0x20) == 'v' &&
         (end[3] | 0x20) == 'p';
}

std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // A plain char may be signed, and a byte such as 0xE9 would then be negative: it would fail
    // the 0xA0 test below and get no entity.
    const auto byte = static_cast<uint8_t>(c);
    const char* entity = nullptr;
    switch (c) {
      case '"': entity = "quot"; break;
      case '&': entity = "amp"; break;
      case '<': entity = "lt"; break;
      case '>': entity = "gt"; break;
      default:
        // The text is taken as one byte per character: 0xE9 gives index 73, "eacute". Bytes 0x80
        // to 0x9F have no entry in the table and go out unchanged.
        if (byte >= 0xA0) entity = kLatin1Entities[byte - 0xA0u];
    }
    if (entity == nullptr) {
      out += c;
    } else {
      out += '&';
      out += entity;
      out += ';';
    }
  }
  return out;
}

std::string EncodeTagFileName(const std::string& name) {
  static constexpr char kReserved[] = "\"<>[\\]^`";
  std::string out;
  for (const char c : name) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 0x21 && byte <= 0x7A && std::string_view(kReserved).find(c) == std::string_view::npos) {
      out += c;
    } else {
      // Room for the per-cent sign, two digits and the closing zero; a space becomes "%20" and '{'
      // (0x7B, just past the range) "%7b".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", byte);
      out += hex;
    }
  }
  return out;
}

std::string WriteHtmlObjectTag(const std::string& fileName, ObjHandle root) {
  const Zone& zone = Hdr(root).box;
  const std::string width = std::to_string(std::max(zone.right - zone.left + 16, kMinTagWidth));
  const std::string height = std::to_string(zone.bottom - zone.top + 27);
  // Encoding also turns '"' into "%22", so the name cannot end the quoted src attributes it is put
  // into.
  const std::string file = EncodeTagFileName(fileName);
  std::string tag;
  tag += " <object id=\"ZVPlugin\" name=\"ZVPlugin\" classid=\"clsid:";
  tag += kPluginClassId;
  tag += "\" \ncodebase=\"";
  tag += kPluginDownload;
  tag += "#Version=" + VersionDigits() + "\" \n";
  tag += "align=\"baseline\" border=\"0\" width=\"" + width + "\" height=\"" + height + "\" >\n";
  tag += "<param name=\"type\" value=\"plugin/x-pendrake\"> \n";
  tag += "<param name=\"src\" value=\"" + file + "\">\n";
  // The embed element sits inside the object element, so a browser that does not know object falls
  // through to it; both get the same file and size.
  tag += "<embed src=\"" + file + "\" height=\"" + height + "\" width=\"" + width +
         "\" type=\"plugin/x-pendrake\" pluginspage=\"";
  tag += kPluginPage;
  tag += LoadAppString(kStrLanguageCode);
  tag += "\">\n </embed>\n<noembed>\n    No support for ZV Objects \n</noembed>\n</object>\n";
  return tag;
}

std::vector<RowPicture> RowPictures(ObjHandle root) {
  std::vector<RowPicture> pictures;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle row = ChildAt(root, i);
    if (row == kNoObj || (Hdr(row).flags & kObjHidden) != 0 || TypeOf(row) == 'B') continue;
    // The picture is made from a copy that is disposed of at the end of each pass, while the row
    // itself stays in the notebook and supplies the text.
    OwnedObj copy(DupObj(row));
    std::unique_ptr<PictureObject> picture = PictureOfPart(copy.get());
    // A row that yields no picture is left out, so the list can be shorter than the root's rows
    // and its indexes do not match theirs.
    if (picture == nullptr) continue;
    // The row as a person reads it, as the picture's alternative text.
    pictures.push_back({RowLinearText(row), PictureToSvg(*picture)});
  }
  return pictures;
}

void WriteHtmlPage(stream& out, const std::string& title, const std::string& baseName,
                   ObjHandle root, const std::string& description,
                   const std::vector<RowPicture>& pictures) {
  // Escaped once for both the title element and the heading. It is passed as an argument to a "%s"
  // format, so a per-cent sign in a title is printed as it stands.
  const std::string escapedTitle = HtmlEscape(title);
  out.writeln("<HTML>");
  out.writeln("<HEAD>");
  out.printfln("<META NAME=GENERATOR content=\"Zorvanta Maker %s\">\n", LoadAppString(kStrVersionText));
  out.printfln("<TITLE>%s</TITLE>", escapedTitle.c_str());
  out.writeln("</HEAD>");
  out.writeln("<BODY bgcolor=#FFFFFF>");
  out.printfln("<H1>%s</H1>", escapedTitle.c_str());
  out.writeln("<P>");
  out.writeln(HtmlEscape(description).c_str());
  out.writeln("<P>");
  out.writeln(WriteHtmlObjectTag(baseName + ".zvp", root).c_str());
  // Without the plug-in, each row as a picture.
  out.writeln("<DIV class=\"rows\">");
  // The SVG travels inside the page as a base64 data address, so no picture files have to
  // accompany it. Base64 has no quotes or angle brackets and needs no escaping, unlike the alt
  // text.
  for (const RowPicture& picture : pictures)
    out.printfln("<P><IMG alt=\"%s\" src=\"data:image/svg+xml;base64,%s\"></P>",
                 HtmlEscape(picture.text).c_str(), Base64(picture.svg).c_str());
  out.writeln("</DIV>");
  out.writeln("</body></html>");
}

void CopyWebObjectTag() {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr || doc->viewCount == 0 || doc->views[0] == nullptr) return;
  // Only the file name goes into the tag, without its folder, so a browser looks for the notebook
  // beside the page that holds the tag.
  const std::string name = GetFileNamePart(doc->views[0]->path);
  // This is advice only: the tag is still copied, with the name unchanged.
  if (!IsWebNotebookName(name)) InfoAlert(kStrRenameForPlugin);
  const std::string tag = WriteHtmlObjectTag(name, doc->root);
  if (!BeginClipboardData()) return;
  OfferClipboardText(tag);
  EndClipboardData();
}

}  // namespace zv
