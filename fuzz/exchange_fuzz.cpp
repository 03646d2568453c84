// libFuzzer target of what another program hands over: each input is read as an equation of
// another equation editor (and its row built and freed), and as pasted text (classified, tested
// for a number table, rewritten as matrix text). A crash, a read past the data, a stopped
// program or a leaked node abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "core/paste_text.h"
#include "fuzz/fuzz_host.h"
#include "ole/foreign_equation.h"
#include "richtext/enode.h"
#include "richtext/rows.h"

namespace {

bool Prepare() {
  static zv::fuzz::FuzzHost host;
  zv::SetHost(&host);
  zv::InitErrors(false);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Prepare();
  (void)ready;
  const int64_t nodes = zv::LiveNodeCount();
  const zv::ForeignEquation equation = zv::ReadMtefEquation(data, size);
  zv::DestroyNode(zv::RowFromForeignEquation(equation));
  if (zv::LiveNodeCount() != nodes) std::abort();

  std::string text(reinterpret_cast<const char*>(data), size);
  for (char language : {'e', 'j'}) (void)zv::LooksLikeExpression(text, language);
  (void)zv::IsNumberTable(text);
  zv::TableTextToMatrixText(text);
  return 0;
}
