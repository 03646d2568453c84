/*
 * Lists a folder's entries of one type, or of many types in table order. ListFolderFiles makes the
 * folder end with a slash, collects bare names and turns them into paths last. Subfolders and
 * FilesOfType each supply a test, and Names runs it over the directory and sorts what passes, so
 * the order is settled group by group and not over the whole result.
 */
#include "shell/ui/folder_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/file_types.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// For '*' the rows past this count are left out, even when their filterClass is 0.
constexpr int kListedTypeRows = 14;

bool EndsWithNoCase(const std::string& name, const std::string& ending) {
  if (ending.size() > name.size()) return false;
  return std::equal(ending.rbegin(), ending.rend(), name.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The sorted names in the folder that pass `keep`.
template <class Keep>
std::vector<std::string> Names(const std::string& folder, Keep keep) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms keep the scan from throwing: a folder that cannot be opened gives no
  // names, and a failure midway keeps those found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (keep(*it, kindError) && !kindError) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Subfolders(const std::string& folder) {
  return Names(folder, [](const fs::directory_entry& entry, std::error_code& error) {
    return entry.is_directory(error) && entry.path().filename().string()[0] != '.';
  });
}

// The files with an extension of `type` (an extension text may list several, split at ';').
std::vector<std::string> FilesOfType(const std::string& folder, char type) {
  std::vector<std::string> extensions;
  for (const FileTypeRecord& record : FileTypeTable()) {
    if (record.type != type) continue;
    std::string text = record.extension;
    // ".a;.b" gives ".a" with start moving to 3, then ".b" with start at 6, which ends the loop.
    // Empty pieces are dropped because an empty ending would match every name.
    for (size_t start = 0; start <= text.size();) {
      size_t end = std::min(text.find(';', start), text.size());
      if (end > start) extensions.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  return Names(folder, [&](const fs::directory_entry& entry, std::error_code& error) {
    if (!entry.is_regular_file(error)) return false;
    std::string name = entry.path().filename().string();
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::string& extension) {
      return EndsWithNoCase(name, extension);
    });
  });
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, char type) {
  std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<std::string> names;
  if (type == 'd' || type == '*') names = Subfolders(base);
  if (type == '*') {
    auto table = FileTypeTable();
    char previous = 0;
    for (int row = 0; row < kListedTypeRows && row < static_cast<int>(table.size()); ++row) {
      const FileTypeRecord& record = table[static_cast<size_t>(row)];
      bool skip = record.filterClass != 0 || record.type == previous ||
                  (record.type == 'n' && std::string(record.extension) == ".zvp");
      // Set for skipped rows too, so a run of neighbouring rows of one type is judged by its first
      // row alone.
      previous = record.type;
      if (skip) continue;
      std::vector<std::string> files = FilesOfType(base, record.type);
      names.insert(names.end(), files.begin(), files.end());
    }
  } else if (type != 'd') {
    names = FilesOfType(base, type);
  }
  std::vector<std::string> paths;
  // Types may share an extension; the name keeps its first place.
  std::set<std::string> seen;
  for (const std::string& name : names)
    if (seen.insert(name).second) paths.push_back(base + name);
  return paths;
}

}  // namespace zv
