// libFuzzer target of the notebook writer and reader together: each input is an expression in
// the tests' linear text ("x^(a+b)+1"), put in a notebook as an assumption and written; that
// text is opened as a notebook file is (typed back through the typing engine, then encoded) and
// written again. The two texts must be the same bytes: a difference aborts with both on the
// standard error, as does a crash, a leak or a stopped program. Left out are expressions no
// notebook can hold as they stand: calls of a function name (the notebook holds no declaration
// of it, and its reader rightly types such a call as a product), names and wildcards typing
// cannot make, matrices of one cell, and sums or products with more parts than slots. Opening
// asks how to declare the notebook's names: the answer is Cancel, so that they stay undeclared,
// as the file has them.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/containers.h"
#include "core/dup_dispose.h"
#include "core/input_streams.h"
#include "core/name_binding.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "exprtext/expr_text.h"
#include "fuzz/engine_fuzz.h"

namespace {

// A name typing cannot make: the linear text takes digits and primes into a name ("a9a"),
// where typing ends the name at the digit, and makes an empty name of a lone prime.
bool UntypableName(zv::ObjHandle obj) {
  const char* text = zv::NameText(obj);
  if (!text) return false;
  if (!*text) return true;
  for (; *text; ++text)
    if (!std::isalpha(static_cast<unsigned char>(*text))) return true;
  return false;
}

// The same for a wildcard: typing makes one of '?' and a small letter.
bool UntypableWildcard(zv::ObjHandle obj) {
  return zv::TypeOf(obj) == '`' && !std::islower(zv::WildcardPayload(obj)[0]);
}

// A matrix of one cell, written like a bracket: editing turns such a matrix into its cell.
bool OneCellMatrix(zv::ObjHandle obj) { return zv::TypeOf(obj) == 'm' && zv::ChildCount(obj) == 1; }

// A sum or product with more parts than its template has slots.
bool OverfullSumOrProduct(zv::ObjHandle obj) {
  return (zv::TypeOf(obj) == 's' && zv::ChildCount(obj) > 3) ||
         (zv::TypeOf(obj) == 'x' && zv::ChildCount(obj) > 4);
}

bool LeftOut(zv::ObjHandle obj) {
  if (!obj) return false;
  if (zv::TypeOf(obj) == ';' || UntypableName(obj) || UntypableWildcard(obj) ||
      OneCellMatrix(obj) || OverfullSumOrProduct(obj))
    return true;
  for (int i = 0; i < zv::ChildCount(obj); ++i)
    if (LeftOut(zv::ChildAt(obj, i))) return true;
  return false;
}

// The notebook's text, or "" when writing it failed.
std::string Written(zv::NotebookView* view) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  int failure = zv::RunGuarded([&] { zv::WriteNotebookText(buffer, nullptr, *view->doc); });
  return failure == 0 ? buffer.text() : std::string();
}

// The text opened as a notebook file and written again; "" when it did not open.
std::string ReadAndWritten(const std::string& text) {
  zv::oIMemoryStream in(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  zv::NotebookView* view = nullptr;
  zv::RunGuarded([&] { view = zv::OpenNotebookStream(in, "fuzz.zvn", true); });
  if (!view) return "";
  std::string again = Written(view);
  delete view;
  return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = zv::fuzz::StartNotebookEngine();
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zv::ObjHandle expr = zv::kNoObj;
  try {
    expr = zv::test::Parse(text);
  } catch (const zv::test::ParseError&) {
  }
  if (expr && LeftOut(expr)) {
    zv::DisposeObj(expr);
    expr = zv::kNoObj;
  }
  if (expr) {
    zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
    zv::AppendProp(zv::NewAssumption(expr), view->doc->root);
    std::string first = Written(view);
    delete view;
    if (!first.empty()) {
      std::string again = ReadAndWritten(first);
      if (again != first) {
        std::fprintf(stderr, "written:\n%s\nread and written again:\n%s\n", first.c_str(),
                     again.c_str());
        std::abort();
      }
    }
  }
  zv::test::ResetTestNames();
  zv::ClearAlertObj();
  zv::ClearFailing();
  return 0;
}
