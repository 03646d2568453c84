// zv_make_notebook: writes a notebook file holding one assumption per expression given, in the
// linear text the tests use, so that notebook files can be made for tests and read by people;
// with --read, reads a notebook the way opening it does and prints it back (or writes it to OUT),
// so that `read | write` can be checked from the shell.
//
//   zv_make_notebook out.zvn "x^2+1=y" "a+b"
//   zv_make_notebook --read in.zvn [out.zvn]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/memory.h"
#include "core/child_ops.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "ports/display.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "tests/support/expr_text.h"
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

void Report(int id) {
  char text[1024];
  if (zv::IsFileErrorId(id)) {
    zv::FormatFileErrorText(id, text, sizeof text);
  } else {
    const char* message = zv::LoadAppString(id);
    std::snprintf(text, sizeof text, "%s", message ? message : "failed");
  }
  std::fprintf(stderr, "zv_make_notebook: %s\n", text);
}

int WriteNotebookFile(const char* path, zv::NotebookView* view) {
  zv::ErrorFrame frame;
  try {
    std::unique_ptr<zv::oOFileStream> file = zv::NewFileOutStream(path, false);
    zv::gTextOut = file.get();
    zv::WriteNotebookText(view, *view->doc);
    file->close();
    zv::gTextOut = nullptr;
    return 0;
  } catch (const zv::Failure& failure) {
    zv::gTextOut = nullptr;
    Report(failure.id);
    return 1;
  }
}

// Prints the notebook's text (without its window) on the standard output.
int PrintNotebook(zv::NotebookView* view) {
  zv::BeginTextOutput();
  int failure = zv::RunGuarded([&] { zv::WriteNotebookText(nullptr, *view->doc); });
  size_t length = 0;
  char* text = zv::EndTextOutput(length);
  if (failure == 0) std::fwrite(text, 1, length, stdout);
  zv::FreePtr(text);
  if (failure != 0) Report(failure);
  return failure == 0 ? 0 : 1;
}

// Reads in (as opening does; the reader's failures are reported) and writes it back.
int ReadAndWrite(const char* in, const char* out) {
  // Text is measured through the graphics layer, which needs no screen here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zv::InitStringCache();
  zv::InitDisplayColors();
  zv::InstallNotebookViewServices();
  zv::NotebookView* view = nullptr;
  int failure = zv::RunGuarded([&] { view = zv::OpenNotebookFile(in, true); });
  int status = 1;
  if (failure != 0) {
    Report(failure);
  } else if (view) {
    status = out ? WriteNotebookFile(out, view) : PrintNotebook(view);
    delete view;
  }
  zv::InstallViewServices(nullptr);
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  zv::FreeStringCache();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  zv::InitErrors(false);
  if (std::strcmp(argv[1], "--read") == 0) {
    if (argc > 4) return Usage();
    int status = ReadAndWrite(argv[2], argc == 4 ? argv[3] : nullptr);
    zv::TermErrors();
    return status;
  }
  zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
  view->activate();
  bool built = AddAssumptions(*view->doc, argc - 2, argv + 2);
  int status = built ? WriteNotebookFile(argv[1], view) : 1;
  delete view;
  zv::test::ResetTestNames();
  zv::TermErrors();
  return status;
}
