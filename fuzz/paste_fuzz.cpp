// libFuzzer target of Paste: each input is text another program put on the clipboard, pasted
// into a small notebook (y=2 and the matrix m=[1,2;3,4]) as the Paste command does it, with the
// first byte choosing where: the right side of y=2, its whole row, a cell of the matrix, or the
// text taken as the program's own notebook text. A paste that raises an error must leave the
// notebook's text exactly as it was, and one that succeeds must leave a notebook that can be
// written; a crash, a hang, a leak or a stopped program is a finding too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "exprtext/expr_text.h"
#include "fuzz/engine_fuzz.h"
#include "ole/paste.h"

namespace {

std::string Written(zv::NotebookView* view) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  const int failure = zv::RunGuarded([&] { zv::WriteNotebookText(buffer, nullptr, *view->doc); });
  return failure == 0 ? buffer.text() : std::string("(not written)");
}

enum Target : uint8_t { kRightSide, kWholeRow, kMatrixCell, kOwnText, kTargets };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = zv::fuzz::StartNotebookEngine();
  (void)ready;
  if (size == 0) return 0;
  const auto target = static_cast<Target>(data[0] % kTargets);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
  zv::SetCurrentNotebook(view->doc);
  const zv::ObjHandle row = zv::NewAssumption(zv::test::Parse("y=2"));
  zv::AppendProp(row, view->doc->root);
  const zv::ObjHandle matrixRow = zv::NewAssumption(zv::test::Parse("m=[1,2;3,4]"));
  zv::AppendProp(matrixRow, view->doc->root);
  zv::ClearSelection();
  const std::string before = Written(view);

  const zv::ObjHandle equation = zv::ChildAt(row, 0);
  if (target == kWholeRow)
    zv::Select_Nowin(row, zv::kRangeWhole);
  else if (target == kMatrixCell)
    zv::Select_Nowin(zv::ChildAt(zv::ChildAt(zv::ChildAt(matrixRow, 0), 1), 3), zv::kRangeWhole);
  else
    zv::Select_Nowin(zv::ChildAt(equation, 1), zv::kRangeWhole);

  const int failure = zv::RunGuarded([&] { zv::PasteText(text, target == kOwnText); });
  zv::ClearFailing();
  if (failure != 0) {
    // The selection is written too; what was selected may differ.
    zv::ClearSelection();
    const std::string after = Written(view);
    if (after != before) {
      std::fprintf(stderr, "paste failed with %d and left\n%s\nin place of\n%s\n", failure,
                   after.c_str(), before.c_str());
      std::abort();
    }
  } else if (Written(view) == "(not written)") {
    // What a paste leaves the notebook must be able to save.
    std::fprintf(stderr, "paste succeeded but the notebook cannot be written\n");
    std::abort();
  }
  zv::ClearCurrentNotebook();
  delete view;
  zv::test::ResetTestNames();
  zv::ClearAlertObj();
  return 0;
}
