// The program's command line: the notebooks to open and the switches. A line that as a whole
// names an existing file is that one path, blanks and all; otherwise it is split into tokens
// (a double-quoted token keeps its blanks), "-" starting a switch, and "/" too unless the token
// is an absolute path (a second "/" in it, or an existing file).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zv {

constexpr int kMaxCommandToken = 1023;

struct CommandLine {
  std::vector<std::string> files;  // in command-line order
  bool showSplash = true;          // cleared by "nosplash"
  bool embedding = false;          // set by "EMBEDDING"
  bool setup = false;              // set by "SETUP": register with the desktop
  bool uninstall = false;          // set by "UNINSTALLER": remove that registration
};

// The next token from `position` (a token longer than 1,023 characters is cut there); false at
// the end of the text. `position` moves past the token and its closing quote.
bool NextCommandToken(const std::string& text, size_t& position, std::string& token);
// Parses the whole command line; `exists` tells whether a path names an existing file.
CommandLine ParseCommandLine(const std::string& text, const std::function<bool(const std::string&)>& exists);
// The command line of a process as one text: the arguments after the program's name joined by
// blanks, an argument with a blank in double quotes.
std::string JoinArguments(const std::vector<std::string>& arguments);

}  // namespace zv
