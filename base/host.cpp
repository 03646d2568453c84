/*
 * Holds the one pointer through which the engine reaches its host, plus a host that answers at
 * once with nobody present. gHost starts at the static gNoUser and SetHost swaps null for it, so
 * CurrentHost can dereference without a check. An installed host must outlive its use, since only
 * its address is kept.
 */
#include "base/host.h"

#include <cstdlib>

#include "base/language_class.h"

namespace zv {

int NoUserHost::MessageBox(const char*, const char*, unsigned) { return IDCANCEL; }
bool NoUserHost::AskFileName(const FileDialogRequest&, std::string&) { return false; }
bool NoUserHost::ChooseColour(uint32_t&, int& error) {
  // Zero with false means cancelled, not failed.
  error = 0;
  return false;
}
void NoUserHost::Beep() {}
uint32_t NoUserHost::Ticks() { return 0; }
std::tm NoUserHost::LocalTime() { return std::tm{}; }
int16_t NoUserHost::KeyState(int) { return 0; }
int16_t NoUserHost::AsyncKeyState(int) { return 0; }
bool NoUserHost::PeekKeyMessage(KeyMessage&) { return false; }
void NoUserHost::PeekAnyMessage() {}
NewPress NoUserHost::NewKeyOrButtonPress() { return NewPress::kNone; }
void NoUserHost::ForgetEscape() {}
bool NoUserHost::HasActivePane() { return false; }
void NoUserHost::BeginBusyCursor() {}
int NoUserHost::AskDeclareName(int, const char*, const int*, int&) { return kDeclareCancel; }
SystemFontSpec NoUserHost::SystemFont(char) { return {"Times", 12, false, false, false}; }
char NoUserHost::LanguageClass() { return GetLanguageClass(); }
void NoUserHost::RequestQuit(int) {}
void NoUserHost::SaveRecoveryCopies() {}
void NoUserHost::CloseAllWindows(bool) {}
void NoUserHost::ShutdownModules() {}
// _Exit skips atexit handlers and static destructors.
void NoUserHost::ExitProcess(int code) { std::_Exit(code); }

namespace {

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
  // Passing the returned pointer back later restores the earlier host.
  gHost = host ? host : &gNoUser;
  return previous;
}

}  // namespace zv
