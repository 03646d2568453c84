// The per-user settings file: a small text of sections and keys in the user's configuration
// folder, in place of the program's INI file and registry key. It holds the data folder
// ("Directory" / "Preferences") and the interface switches ("Interface" / "NotebookTips",
// "PaletteTips").
//
// The file is read as untrusted text: anything but blank lines, '#' or ';' comments, "[Section]"
// lines and "Key=Value" lines, a key before any section, a control character or a file larger
// than kSettingsFileLimit makes the whole file count as absent, so every setting keeps its default.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace zv {

constexpr size_t kSettingsFileLimit = 64 * 1024;
constexpr const char* kSettingsDirectorySection = "Directory";
constexpr const char* kSettingsDataFolderKey = "Preferences";
constexpr const char* kSettingsInterfaceSection = "Interface";

class Settings {
 public:
  // The value of a key, or null when the file does not set it.
  const std::string* Find(const std::string& section, const std::string& key) const;
  // The value, or `fallback` when the key is not set.
  std::string Get(const std::string& section, const std::string& key,
                  const std::string& fallback = std::string()) const;
  // Sets a value; false (and nothing changed) when a name is empty or a text holds a line break,
  // a NUL, '=' in the key or ']' in the section, which the file could not carry back.
  bool Set(const std::string& section, const std::string& key, const std::string& value);
  bool Empty() const { return sections_.empty(); }

  // The file's text, sections and keys in sorted order, LF line ends.
  std::string Text() const;
  // The settings of a file's text; nullopt when the text is not a well-formed settings file.
  static std::optional<Settings> Parse(const std::string& text);

 private:
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The settings in the file at path; empty settings when it is missing, unreadable or malformed.
Settings ReadSettingsFile(const std::string& path);

}  // namespace zv
