// libFuzzer target of the notebook reader: each input is opened as a notebook file would be
// (header, window, settings, body records, locked sections, graphs, conclusions with their step
// histories) by the whole engine: the typing engine types each expression's bytes, the
// derivation layer reads conclusions and steps and encodes what was read. The tree that was
// read is written back. Any failure must be a raised error id; a crash, a hang, a leak or a
// stopped program is a finding.
#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/input_streams.h"
#include "core/notebook_files.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "fuzz/engine_fuzz.h"
#include "richtext/comments.h"

namespace {

bool Prepare() {
  zv::fuzz::StartNotebookEngine();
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
    zv::oOMemoryStream buffer(zv::kTextBufferSize);
    zv::RunGuarded([&] { zv::WriteNotebookText(buffer, nullptr, *view->doc); });
    delete view;
  }
  zv::gForceOpen = false;
  zv::ClearAlertObj();
  zv::ClearFailing();
  return 0;
}
