/*
 * Builds the texts of a desktop entry, a MIME package and three SVG icons, and writes or removes
 * them below a data folder. UpdateDesktopRegistration checks the folder and the program path, then
 * takes each file of DesktopRegistrationFiles through the owned-file functions, handing them the
 * same mark that the text builders put into every text. The results are summed into one outcome.
 * The desktop's tools run last, because they read the files from disk.
 */
#include "shell/app/desktop_registration.h"

#include <QString>

#include "base/app_strings.h"
#include "platform/sys/owned_files.h"
#include "resources/desktop_icons.h"

namespace zv {
namespace {

constexpr const char* kNotebookType = "application/x-pendrake";
constexpr const char* kPluginType = "application/x-pendrake-plugin";
constexpr const char* kProgramIconName = "zorvanta";

// The icon name the desktop looks up for a media type: its '/' becomes '-'.
std::string TypeIconName(const std::string& type) {
  // The type must contain a '/', since the result of find is used as an index unchecked; both type
  // constants do.
  std::string name = type;
  name[name.find('/')] = '-';
  return name;
}

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // Working character by character keeps the '&' of an entity just written from being escaped
    // again: "a<b&c" becomes "a&lt;b&amp;c".
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

// An XML text with the mark in a comment after its declaration.
std::string MarkedXml(const std::string& text) {
  // XML allows nothing before its declaration, so the mark goes behind it; the 3 added below skips
  // "?>" and the line break. A text without a declaration gets the mark in front.
  const std::string comment = std::string("<!-- ") + kRegistrationMark +
                              ": written by the program; its UNINSTALLER switch removes it -->\n";
  const size_t declarationEnd = text.find("?>\n");
  if (declarationEnd == std::string::npos) return comment + text;
  return text.substr(0, declarationEnd + 3) + comment + text.substr(declarationEnd + 3);
}

bool WritableInEntry(const std::string& path) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
  // non-ASCII path would be refused.
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  // Decoding replaces invalid UTF-8 with a substitute character, so only valid text comes back
  // from the round trip unchanged.
  return !path.empty() && QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))
                              .toUtf8()
                              .toStdString() == path;
}

// The program's path as the first word of an Exec key: always quoted, with the characters that
// quoting reserves escaped, '%' doubled, and then the desktop entry's own escaping of '\'.
std::string ExecProgramWord(const std::string& path) {
  std::string word = "\"";
  for (char c : path) {
    // The literal is two backslashes, which the entry's own unescaping turns into the one that
    // quoting needs. So /opt/a$b is written as "/opt/a\\$b", a backslash in the path becomes four,
    // and 50% becomes 50%%, as a single '%' would start a field code.
    if (c == '"' || c == '`' || c == '$' || c == '\\') word += "\\\\";
    if (c == '%') word += '%';
    word += c == '\\' ? "\\\\" : std::string(1, c);
  }
  return word + "\"";
}

std::string DesktopEntry(const std::string& programPath) {
  return std::string("# ") + kRegistrationMark +
         ": written by the program; its UNINSTALLER switch removes it\n"
         "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + LoadAppString(kStrDesktopEntryName) + "\n" +
         "Exec=" + ExecProgramWord(programPath) + " %f\n" +
         "Icon=" + kProgramIconName + "\n" +
         "Terminal=false\n"
         "Categories=Education;Math;\n"
         "MimeType=" + kNotebookType + ";" + kPluginType + ";\n";
}

std::string MimeType(const std::string& type, const char* pattern) {
  return "  <mime-type type=\"" + type + "\">\n" +
         "    <comment>" + XmlEscaped(LoadAppString(kStrNotebookTypeName)) + "</comment>\n" +
         "    <icon name=\"" + TypeIconName(type) + "\"/>\n" +
         "    <glob pattern=\"" + pattern + "\"/>\n" +
         "  </mime-type>\n";
}

std::string MimePackage() {
  return MarkedXml(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n" +
      MimeType(kNotebookType, "*.zvn") + MimeType(kPluginType, "*.zvp") + "</mime-info>\n");
}

// The folder is part of the icon theme's layout, and the name must equal the one in the entry's
// Icon key or the type's icon element, or the desktop finds no icon.
std::string IconPath(const char* context, const std::string& name) {
  return std::string("icons/hicolor/scalable/") + context + "/" + name + ".svg";
}

}  // namespace

RegistrationRequest RegistrationRequestOf(const CommandLine& line) {
  if (line.uninstall) return RegistrationRequest::kRemove;
  return line.setup ? RegistrationRequest::kInstall : RegistrationRequest::kRefresh;
}

// Removal walks this list too and uses just the paths, so a path dropped from it would leave an
// installed file behind.
std::vector<RegistrationFile> DesktopRegistrationFiles(const std::string& programPath) {
  return {
      {kDesktopEntryPath, DesktopEntry(programPath)},
      {kMimePackagePath, MimePackage()},
      {IconPath("apps", kProgramIconName), MarkedXml(ProgramIconSvg())},
      {IconPath("mimetypes", TypeIconName(kNotebookType)), MarkedXml(NotebookIconSvg())},
      {IconPath("mimetypes", TypeIconName(kPluginType)), MarkedXml(NotebookIconSvg())},
  };
}

RegistrationOutcome UpdateDesktopRegistration(RegistrationRequest request,
                                              const std::string& dataHome,
                                              const std::string& programPath) {
  RegistrationOutcome outcome;
  // A relative folder would make the place of the files depend on the current directory.
  if (dataHome.empty() || dataHome[0] != '/') {
    outcome.failed = request == RegistrationRequest::kRefresh ? 0 : 1;
    return outcome;
  }
  // Removal goes on with any program path, because it writes none.
  if (request != RegistrationRequest::kRemove && !WritableInEntry(programPath)) {
    ++outcome.failed;
    return outcome;
  }
  // The desktop entry alone stands for the whole installation: if it is missing or lacks the mark,
  // a refresh touches none of the files.
  if (request == RegistrationRequest::kRefresh &&
      !IsOwnedFile(dataHome, kDesktopEntryPath, kRegistrationMark))
    return outcome;
  bool entryChanged = false;
  bool typesChanged = false;
  for (const RegistrationFile& file : DesktopRegistrationFiles(programPath)) {
    const OwnedFileResult result =
        request == RegistrationRequest::kRemove
            ? RemoveOwnedFile(dataHome, file.path, kRegistrationMark)
            : WriteOwnedFile(dataHome, file.path, file.text, kRegistrationMark);
    if (result == OwnedFileResult::kNotOurs) ++outcome.skipped;
    if (result == OwnedFileResult::kFailed) ++outcome.failed;
    // A failed or skipped file doesn't end the loop, so the remaining files are still handled.
    if (result != OwnedFileResult::kWritten && result != OwnedFileResult::kRemoved) continue;
    ++outcome.changed;
    entryChanged = entryChanged || file.path == kDesktopEntryPath;
    typesChanged = typesChanged || file.path == kMimePackagePath;
  }
  // The tools may be missing; the files are in place all the same.
  if (typesChanged) RunTool("update-mime-database", {dataHome + "mime"});
  // The folder name is appended directly, which is why dataHome has to end in '/'. Changed icons
  // alone start neither tool.
  if (entryChanged) RunTool("update-desktop-database", {dataHome + "applications"});
  return outcome;
}

}  // namespace zv
