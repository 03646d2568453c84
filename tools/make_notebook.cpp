// zv_make_notebook: writes a notebook file holding one assumption per expression given, in the
// linear text the tests use, so that notebook files can be made for tests and read by people.
//
//   zv_make_notebook out.zvn "x^2+1=y" "a+b"
//   zv_make_notebook --read in.zvn [out.zvn]   (reads a notebook and prints it back)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/host.h"
#include "base/memory.h"
#include "core/child_ops.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "exprtext/expr_text.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "richtext/comments.h"
#include "view/layout/relayout.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zv_make_notebook OUT.zvn EXPRESSION...\n"
               "       zv_make_notebook --read IN.zvn [OUT.zvn]\n"
               "Writes a notebook with one assumption per expression, e.g.\n"
               "  zv_make_notebook out.zvn \"x^2+1=y\" \"a+b\"\n"
               "or reads a notebook and prints it back (to OUT when given).\n");
  return 2;
}

// What the program would tell its user while reading (a damaged body, a missing file) goes to
// the standard error; every question is answered as no user would.
class ToolHost final : public zv::NoUserHost {
 public:
  int MessageBox(const char* text, const char* caption, unsigned type) override {
    std::fprintf(stderr, "zv_make_notebook: %s\n", text ? text : "");
    return NoUserHost::MessageBox(text, caption, type);
  }
};

// Appends one assumption per expression text to the notebook's root.
bool AddAssumptions(zv::NotebookDoc& doc, int count, char** texts) {
  for (int i = 0; i < count; ++i) {
    try {
      zv::ObjHandle expr = zv::test::Parse(texts[i]);
      zv::InsertChild(doc.root, zv::ChildCount(doc.root), zv::NewAssumption(expr));
    } catch (const zv::test::ParseError& error) {
      std::fprintf(stderr, "zv_make_notebook: %s\n", error.what());
      return false;
    }
  }
  return true;
}

// Prints what a failure means.
void ReportFailure(int id) {
  char text[1024];
  if (zv::IsFileErrorId(id)) {
    zv::FormatFileErrorText(id, text, sizeof text);
  } else {
    const char* message = zv::LoadAppString(id);
    std::snprintf(text, sizeof text, "%s", message ? message : "failed");
  }
  std::fprintf(stderr, "zv_make_notebook: %s\n", text);
}

void WriteNotebookFile(const char* path, zv::NotebookView* view) {
  std::unique_ptr<zv::oOFileStream> file = zv::NewFileOutStream(path, false);
  zv::WriteNotebookText(*file, view, *view->doc);
  file->close();
}

// Prints the notebook's text (without its window) on the standard output.
void PrintNotebook(zv::NotebookView* view) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  zv::WriteNotebookText(buffer, nullptr, *view->doc);
  const std::string text = buffer.text();
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Reads in (as opening does: the derivation layer reads conclusions and their steps, and encodes
// what was read) and writes it back, to out or the standard output.
int ReadAndWrite(const char* in, const char* out) {
  // Text is measured through the graphics layer, which needs no screen here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ToolHost host;
  zv::Host* previous = zv::SetHost(&host);
  zv::StartDeriveModule();
  zv::RegisterCommentRecords();
  zv::InitDisplayColors();
  zv::InstallNotebookViewServices();
  zv::NotebookView* view = nullptr;
  int failure = zv::RunGuarded([&] {
    view = zv::OpenNotebookFile(in, true);
    if (!view) return;
    if (out) {
      WriteNotebookFile(out, view);
    } else {
      PrintNotebook(view);
    }
  });
  if (failure != 0) ReportFailure(failure);
  delete view;
  zv::InstallViewServices(nullptr);
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  zv::StopDeriveModule();
  zv::SetHost(previous);
  return failure == 0 && view ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  if (!zv::StartEngine(false)) return 1;
  if (std::strcmp(argv[1], "--read") == 0) {
    int status = argc > 4 ? Usage() : ReadAndWrite(argv[2], argc == 4 ? argv[3] : nullptr);
    zv::StopEngine();
    return status;
  }
  zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
  view->activate();
  // Every failure, of the expressions as of the writing, is reported from this frame.
  int status = 1;
  int failure = zv::RunGuarded([&] {
    if (!AddAssumptions(*view->doc, argc - 2, argv + 2)) return;
    WriteNotebookFile(argv[1], view);
    status = 0;
  });
  if (failure != 0) ReportFailure(failure);
  delete view;
  zv::test::ResetTestNames();
  zv::StopEngine();
  return status;
}
