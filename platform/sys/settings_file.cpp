/*
 * Keeps settings as a sorted map of sections and converts them to and from text. ReadSettingsFile
 * loads the bytes and leaves the judgement to Parse, turning every failure into empty settings.
 * Set refuses what Parse would reject or read back differently, so the two sets of rules must
 * change together.
 */
#include "platform/sys/settings_file.h"

#include <fstream>
#include <sstream>

namespace zv {
namespace {

bool HasControl(const std::string& text) {
  // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would
  // otherwise be negative and pass for control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  return false;
}

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

}  // namespace

const std::string* Settings::Find(const std::string& section, const std::string& key) const {
  auto s = sections_.find(section);
  if (s == sections_.end()) return nullptr;
  auto k = s->second.find(key);
  return k == s->second.end() ? nullptr : &k->second;
}

std::string Settings::Get(const std::string& section, const std::string& key,
                          const std::string& fallback) const {
  const std::string* value = Find(section, key);
  return value ? *value : fallback;
}

bool Settings::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (Trim(section).empty() || Trim(key).empty() || Trim(section) != section || Trim(key) != key)
    return false;
  if (HasControl(section) || HasControl(key) || HasControl(value)) return false;
  if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
  // At the start of a line these characters would make Parse see a section or a comment instead of
  // a key.
  if (key[0] == '[' || key[0] == '#' || key[0] == ';') return false;
  if (Trim(value) != value) return false;  // reading trims, so the value would not come back
  sections_[section][key] = value;
  return true;
}

std::string Settings::Text() const {
  std::string text;
  for (const auto& [section, keys] : sections_) {
    text += "[" + section + "]\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\n";
  }
  return text;
}

std::optional<Settings> Settings::Parse(const std::string& text) {
  if (text.size() > kSettingsFileLimit) return std::nullopt;
  Settings settings;
  std::istringstream lines(text);
  std::string line;
  std::string section;
  while (std::getline(lines, line)) {
    // Removes the CR of a CRLF line end first, since HasControl would otherwise refuse the whole
    // text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (HasControl(line)) return std::nullopt;
    std::string item = Trim(line);
    if (item.empty() || item[0] == '#' || item[0] == ';') continue;
    if (item[0] == '[') {
      if (item.back() != ']') return std::nullopt;
      section = Trim(item.substr(1, item.size() - 2));
      if (section.empty() || section.find(']') != std::string::npos) return std::nullopt;
      // A heading alone stores nothing; the section appears with its first key, and a repeated
      // heading adds to the same section.
      continue;
    }
    size_t equals = item.find('=');
    if (section.empty() || equals == std::string::npos || equals == 0) return std::nullopt;
    std::string key = Trim(item.substr(0, equals));
    if (key.empty()) return std::nullopt;
    // The first '=' divides the line, so "a = b=c" gives key "a" and value "b=c". A key set twice
    // keeps the later value.
    settings.sections_[section][key] = Trim(item.substr(equals + 1));
  }
  return settings;
}

Settings ReadSettingsFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Settings();
  std::string text;
  char buffer[4096];
  // The last, short block makes read fail although it delivered bytes; gcount tells that they
  // still have to be added.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
    if (text.size() > kSettingsFileLimit) return Settings();
  }
  if (file.bad()) return Settings();
  return Settings::Parse(text).value_or(Settings());
}

}  // namespace zv
