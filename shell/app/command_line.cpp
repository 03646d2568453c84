/*
 * Turns the command line's text into a list of files and a set of switches, and builds such text
 * from an argument vector. Parsing tries the whole line as one path first, then takes tokens one
 * at a time and sorts each into switch or file. The only state carried between tokens is the
 * caller's position in the text.
 */
#include "shell/app/command_line.h"

#include <strings.h>

namespace zv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// "-" always starts a switch. "/" starts one too, but on this system it also starts every
// absolute path: a token with a second "/" or naming an existing file is a path.
bool IsSwitch(const std::string& token, const std::function<bool(const std::string&)>& exists) {
  if (token[0] == '-') return true;
  if (token[0] != '/') return false;
  // With no file of that name, "/setup" is a switch, while "/home/a" is a path by its second
  // slash, without asking `exists`.
  return token.find('/', 1) == std::string::npos && !exists(token);
}

}  // namespace

bool NextCommandToken(const std::string& text, size_t& position, std::string& token) {
  token.clear();
  while (position < text.size() && IsBlank(text[position])) ++position;
  if (position >= text.size()) return false;
  if (text[position] == '"') {
    ++position;
    while (position < text.size() && text[position] != '"') {
      // Characters past the limit are dropped but still stepped over, so the tail of a long token
      // does not come back as another token.
      if (token.size() < kMaxCommandToken) token += text[position];
      ++position;
    }
    if (position < text.size()) ++position;  // the closing quote
    return true;
  }
  while (position < text.size() && !IsBlank(text[position])) {
    if (token.size() < kMaxCommandToken) token += text[position];
    ++position;
  }
  return true;
}

CommandLine ParseCommandLine(const std::string& text, const std::function<bool(const std::string&)>& exists) {
  CommandLine line;
  size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  if (start >= text.size()) return line;
  const std::string rest = text.substr(start);
  if (exists(rest)) {
    line.files.push_back(rest);
    return line;
  }
  size_t position = start;
  std::string token;
  while (NextCommandToken(text, position, token)) {
    // An empty pair of quotes gives an empty token, which is neither a switch nor a file.
    if (token.empty()) continue;
    if (IsSwitch(token, exists)) {
      const char* name = token.c_str() + 1;
      if (strcasecmp(name, "nosplash") == 0) line.showSplash = false;
      if (strcasecmp(name, "embedding") == 0) line.embedding = true;
      if (strcasecmp(name, "setup") == 0) line.setup = true;
      if (strcasecmp(name, "uninstaller") == 0) line.uninstall = true;
      continue;  // any other switch is ignored
    }
    line.files.push_back(token);
  }
  return line;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ' ';
    // The arguments "a b" and "-setup" give "a b" in quotes, a blank, then -setup, which
    // NextCommandToken splits back into the same two.
    text += argument.find_first_of(" \t") == std::string::npos ? argument : '"' + argument + '"';
  }
  return text;
}

}  // namespace zv
