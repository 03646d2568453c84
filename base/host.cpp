#include "base/host.h"

#include <cstdlib>

#include "base/language_class.h"

namespace zv {
namespace {

// Used until the shell or a test installs its own host: no user, a clock that stands still.
class NoUserHost final : public Host {
 public:
  int MessageBox(const char*, const char*, unsigned) override { return IDCANCEL; }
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
  bool KeyOrButtonQueued() override { return false; }
  bool HasActivePane() override { return false; }
  void BeginBusyCursor() override {}
  int AskDeclareName(int, const char*, const int*, int&) override { return kDeclareCancel; }
  SystemFontSpec SystemFont(char) override { return {"Times", 12, false, false, false}; }
  char LanguageClass() override { return GetLanguageClass(); }
  void RequestQuit(int) override {}
  void SaveRecoveryCopies() override {}
  void CloseAllWindows(bool) override {}
  void ShutdownModules() override {}
  [[noreturn]] void ExitProcess(int code) override { std::_Exit(code); }
};

NoUserHost gNoUser;
Host* gHost = &gNoUser;

}  // namespace

void ExitProgram(int code) {
  gHost->ExitProcess(code);
  std::_Exit(code);
}

Host& CurrentHost() { return *gHost; }

Host* SetHost(Host* host) {
  Host* previous = gHost;
  gHost = host ? host : &gNoUser;
  return previous;
}

}  // namespace zv
