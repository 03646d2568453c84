// The host of the fuzz targets: no user, so alerts are answered at once; a stopped program (a
// failed internal check) aborts, so that the fuzzer keeps the input, with the check's tag on the
// standard error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/host.h"

namespace zv::fuzz {

class FuzzHost final : public Host {
 public:
  int MessageBox(const char* text, const char* caption, unsigned) override {
    if (caption && std::strcmp(caption, "Assertion Failure") == 0)
      std::fprintf(stderr, "assertion: %s\n", text ? text : "");
    return 2;
  }
  bool AskFileName(const FileDialogRequest&, std::string&) override { return false; }
  bool ChooseColour(uint32_t&, int& error) override {
    error = 0;
    return false;
  }
  void Beep() override {}
  uint32_t Ticks() override { return 0; }
  std::tm LocalTime() override { return std::tm{}; }
  int16_t KeyState(int) override { return 0; }
  int16_t AsyncKeyState(int) override { return 0; }
  bool PeekKeyMessage(KeyMessage&) override { return false; }
  void PeekAnyMessage() override {}
  NewPress NewKeyOrButtonPress() override { return NewPress::kNone; }
  void ForgetEscape() override {}
  bool HasActivePane() override { return false; }
  void BeginBusyCursor() override {}
  // The Declare Name question: declared with the proposed kind unless a target says otherwise.
  int AskDeclareName(int, const char*, const int*, int&) override { return declareAnswer; }
  SystemFontSpec SystemFont(char) override { return {"Times", 12, false, false, false}; }
  char LanguageClass() override { return 'r'; }
  void RequestQuit(int) override {}
  void SaveRecoveryCopies() override {}
  void CloseAllWindows(bool) override {}
  void ShutdownModules() override {}
  [[noreturn]] void ExitProcess(int) override { std::abort(); }

  int declareAnswer = 0;
};

}  // namespace zv::fuzz
