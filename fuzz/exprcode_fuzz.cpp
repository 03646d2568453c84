// libFuzzer target of the exprcode reader (rich text as notebooks, the clipboard and HTML pages
// hold it): each input is searched for exprcode as pasted text is, and read whole as a comment's
// content is. What reads must write again and read back to the same text; text the reader
// refuses is an expected outcome. A crash, a hang, a stopped program, a leaked node or a round
// trip that changes the text aborts. (Text read from outside may hold two words of the same
// style side by side, which the writer runs together and the reader reads as one word: the first
// writing may differ from the input's form, the second must not differ from the first.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "fuzz/fuzz_host.h"
#include "richtext/enode.h"
#include "richtext/exprcode.h"
#include "richtext/style_table.h"

namespace {

bool Prepare() {
  static zv::fuzz::FuzzHost host;
  zv::SetHost(&host);
  zv::ResetStyleTable();
  return true;
}

// The text written from the tree, read back and written again.
std::string Rewritten(const std::string& text) {
  zv::NodeOwner again;
  const int failure =
      zv::RunGuarded([&] { again.reset(zv::ReadExprCodeFromBuffer(text.data(), text.size())); });
  if (failure != 0 || again == nullptr) {
    std::fprintf(stderr, "exprcode written does not read back:\n%s\n", text.c_str());
    std::abort();
  }
  return zv::ExprCodeText(*again, {});
}

void CheckRoundTrip(const zv::eExpr& read) {
  const std::string once = Rewritten(zv::ExprCodeText(read, {}));
  if (Rewritten(once) != once) {
    std::fprintf(stderr, "exprcode written does not read back the same:\n%s\n", once.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Prepare();
  (void)ready;
  const auto* bytes = reinterpret_cast<const char*>(data);
  const int64_t liveAtStart = zv::LiveNodeCount();
  for (const bool search : {false, true}) {
    zv::NodeOwner read;
    const int failure = zv::RunGuarded([&] {
      read.reset(search ? zv::FindExprCode(bytes, size) : zv::ReadExprCodeFromBuffer(bytes, size));
    });
    if (failure == 0 && read != nullptr) {
      const int written = zv::RunGuarded([&] { CheckRoundTrip(*read); });
      // Writing fails only on the writer's own bounds (too many fonts), never on what it read.
      if (written != 0 && written != zv::kErrTooManyFonts) std::abort();
    }
    zv::ClearAlertObj();
    zv::ClearFailing();
  }
  if (zv::LiveNodeCount() != liveAtStart) {
    std::fprintf(stderr, "nodes leaked: %lld\n",
                 static_cast<long long>(zv::LiveNodeCount() - liveAtStart));
    std::abort();
  }
  return 0;
}
