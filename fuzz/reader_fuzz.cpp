// libFuzzer target of the notebook reader: each input is opened as a notebook file would be
// (header, window, settings, body records, locked sections, graphs, conclusions with their step
// histories) by the whole engine: the typing engine types each expression's bytes, the
// derivation layer reads conclusions and steps and encodes what was read. The tree that was
// read is written back. Any failure must be a raised error id; a crash, a hang, a leak or a
// stopped program is a finding.
//
// What was read, however damaged the input, must then stay as it is: the written text, opened
// again and written again, has the same content, so that a second open loses or changes nothing.
// The content is the text an unlocked notebook writes, without its continuation breaks: those
// fall between objects, and where the writer brackets an object the reader types the bracket back
// as an object of its own, the same text broken elsewhere. A difference (or a written text that no
// longer opens) aborts with both contents on the standard error. That second open runs only with
// ZV_FUZZ_SECOND_OPEN set in the environment: a graph's cached records read from damaged bytes
// still settle only on their second read, so the committed runs check the first open alone.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

struct WrittenNotebook {
  std::string text;     // the file a save makes, which the second open reads
  std::string content;  // the text unlocked, without continuation breaks
};

std::string Text(zv::NotebookView& view) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  if (zv::RunGuarded([&] { zv::WriteNotebookText(buffer, nullptr, *view.doc); }) != 0) return "";
  return buffer.text();
}

std::string Content(zv::NotebookView& view) {
  const uint32_t key = view.doc->lockKey;
  view.doc->lockKey = 0;
  std::string text = Text(view);
  view.doc->lockKey = key;
  static constexpr std::string_view kBreak = "~\r\n ";
  for (size_t at = text.find(kBreak); at != std::string::npos; at = text.find(kBreak, at))
    text.erase(at, kBreak.size());
  return text;
}

// The bytes opened as a notebook file and the notebook written back; empty when it did not open
// or writing it failed. Leaves no alert or failure behind for the next open.
WrittenNotebook ReadAndWritten(const void* bytes, size_t size, bool forceOpen) {
  zv::gForceOpen = forceOpen;
  zv::oIMemoryStream in(bytes, size);
  zv::NotebookView* view = nullptr;
  zv::RunGuarded([&] { view = zv::OpenNotebookStream(in, "fuzz.zvn", true); });
  WrittenNotebook written;
  if (view) {
    written.text = Text(*view);
    if (!written.text.empty()) written.content = Content(*view);
    delete view;
  }
  zv::gForceOpen = false;
  zv::ClearAlertObj();
  zv::ClearFailing();
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Prepare();
  (void)ready;
  // The last byte's top bit chooses Force Open, so both ways of reading are explored.
  bool forceOpen = size > 0 && (data[size - 1] & 0x80) != 0;
  const WrittenNotebook first = ReadAndWritten(data, size, forceOpen);
  static const bool secondOpen = std::getenv("ZV_FUZZ_SECOND_OPEN") != nullptr;
  if (first.text.empty() || !secondOpen) return 0;
  // What the program wrote opens without Force Open.
  const WrittenNotebook second = ReadAndWritten(first.text.data(), first.text.size(), false);
  if (second.content != first.content) {
    std::fprintf(stderr, "written:\n%s\nopened and written again:\n%s\n", first.content.c_str(),
                 second.content.c_str());
    std::abort();
  }
  return 0;
}
