// libFuzzer target of the notebook reader: each input is opened as a notebook file would be
// (header, window, settings, body records, locked sections, graphs) and the tree that was read
// is written back. The bytes of expressions are taken by a typing stand-in that keeps nothing,
// so the target exercises everything the reader itself decides. Any failure must be a raised
// error id; a crash, a hang, a leak or a stopped program is a finding.
#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "base/memory.h"
#include "core/input_streams.h"
#include "core/notebook_files.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/text_output.h"
#include "core/view_services.h"
#include "fuzz/fuzz_host.h"
#include "richtext/comments.h"

namespace {

class SilentTyping : public zv::ViewServices {
 public:
  bool TypeNotebookKey(int) override { return true; }
};

bool Prepare() {
  static SilentTyping typing;
  static zv::fuzz::FuzzHost host;
  zv::InitErrors(false);
  zv::SetHost(&host);
  zv::InstallViewServices(&typing);
  zv::RegisterCommentRecords();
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
