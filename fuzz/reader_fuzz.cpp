// libFuzzer target of the notebook reader: each input is opened as a notebook file would be
// (header, window, settings, body records, locked sections, graphs) and the tree that was read
// is written back. The bytes of expressions are taken by a typing stand-in that keeps nothing,
// so the target exercises everything the reader itself decides. Any failure must be a raised
// error id; a crash, a hang, a leak or a stopped program is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/errors.h"
#include "base/host.h"
#include "base/memory.h"
#include "core/input_streams.h"
#include "core/notebook_files.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/text_output.h"
#include "core/view_services.h"
#include "graphs/graph_record_ops.h"

namespace {

class SilentTyping : public zv::ViewServices {
 public:
  bool TypeNotebookKey(int) override { return true; }
};

// No user: alerts are answered at once; a stopped program (a failed internal check) aborts, so
// that the fuzzer keeps the input, with the check's tag on the standard error.
class FuzzHost final : public zv::Host {
 public:
  int MessageBox(const char* text, const char* caption, unsigned) override {
    if (caption && std::strcmp(caption, "Assertion Failure") == 0)
      std::fprintf(stderr, "assertion: %s\n", text ? text : "");
    return 2;
  }
  bool AskFileName(const zv::FileDialogRequest&, std::string&) override { return false; }
  bool ChooseColour(uint32_t&, int& error) override {
    error = 0;
    return false;
  }
  void Beep() override {}
  uint32_t Ticks() override { return 0; }
  std::tm LocalTime() override { return std::tm{}; }
  int16_t KeyState(int) override { return 0; }
  int16_t AsyncKeyState(int) override { return 0; }
  bool PeekKeyMessage(zv::KeyMessage&) override { return false; }
  void PeekAnyMessage() override {}
  bool KeyOrButtonQueued() override { return false; }
  bool HasActivePane() override { return false; }
  void BeginBusyCursor() override {}
  int AskDeclareName(int, const char*, const int*, int&) override { return 0; }
  zv::SystemFontSpec SystemFont(char) override { return {"Times", 12, false, false, false}; }
  char LanguageClass() override { return 'r'; }
  void RequestQuit(int) override {}
  void SaveRecoveryCopies() override {}
  void CloseAllWindows(bool) override {}
  void ShutdownModules() override {}
  [[noreturn]] void ExitProcess(int) override { std::abort(); }
};

bool Prepare() {
  static SilentTyping typing;
  static FuzzHost host;
  zv::InitErrors(false);
  zv::SetHost(&host);
  zv::InstallViewServices(&typing);
  zv::RegisterGraphRecordOps();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Prepare();
  (void)ready;
  // The last byte's top bit chooses Force Open, so both ways of reading are explored.
  zv::gForceOpen = size > 0 && (data[size - 1] & 0x80) != 0;
  zv::oIMemoryStream in(data, size);
  zv::NotebookView* view = nullptr;
  zv::RunGuarded([&] { view = zv::OpenNotebookStream(in, "fuzz.zvn", true); });
  if (view) {
    zv::BeginTextOutput();
    zv::RunGuarded([&] { zv::WriteNotebookText(nullptr, *view->doc); });
    size_t length = 0;
    zv::FreePtr(zv::EndTextOutput(length));
    delete view;
  }
  zv::gForceOpen = false;
  return 0;
}
