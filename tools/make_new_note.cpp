// zv_make_new_note: makes the template File > New Notebook opens (NewNote.zvn beside the program)
// from its source text, resources/new_notebook.txt; the build runs it:
//
//   zv_make_new_note resources/new_notebook.txt build/app/NewNote.zvn
//
// The notebook is built with the program's own records and written by its own writer, so the
// template always reads as the program writes. A line of the source that cannot be made (an
// unknown word, a built-in the program does not have, a name given twice) fails the run with its
// line number, and nothing is written.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "algebra/builtin_naming.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/host.h"
#include "core/bare_records.h"
#include "core/child_ops.h"
#include "core/comment_record.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/view_services.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "numeric/builtin_table.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "ports/fonts.h"
#include "ports/port.h"
#include "richtext/comments.h"
#include "view/layout/relayout.h"

namespace {

using zv::ObjHandle;

// A line of the source that cannot be made.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The template records no window place: a new notebook opens where a new window does, until
// the user saves a template of their own.
class TemplateViewServices final : public zv::NotebookViewServices {
 public:
  bool GetWindowPlacement(zv::NotebookView*, zv::WindowPlacement& placement) override {
    placement = zv::WindowPlacement{};
    return true;
  }
};

// Builds the notebook's outline from the source's lines: the heading at level 0, topics under
// it, the declarations under the last topic.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(ObjHandle root) : root_(root) {}

  void Line(const std::string& keyword, const std::string& rest) {
    if (keyword == "heading") return Heading(rest);
    if (keyword == "topic") return Topic(rest);
    if (keyword == "variables") return Declare(rest, zv::kKindVariable);
    if (keyword == "constants") return Declare(rest, zv::kKindConstant);
    if (keyword == "functions") return Declare(rest, zv::kKindFunction);
    if (keyword == "builtins") return Declare(rest, 0);
    throw SourceError("unknown word \"" + keyword + "\"");
  }

  // The empty statement a new notebook starts typing into.
  void Finish() { Append(zv::NewAssumption(zv::NewQuestion()), 0); }

 private:
  void Heading(const std::string& text) {
    if (headed_) throw SourceError("a second heading");
    Append(FoldedComment(text), 0);
    headed_ = true;
  }

  void Topic(const std::string& text) {
    if (!headed_) throw SourceError("a topic before the heading");
    Append(FoldedComment(text), 1);
    inTopic_ = true;
  }

  // Each name of the list declared of kind, or, for kind 0, as the built-in of that name.
  void Declare(const std::string& names, int kind) {
    std::istringstream words(names);
    std::string typed;
    while (words >> typed) {
      std::string text = typed;
      if (!zv::DecodeTypedName(text)) throw SourceError("\"" + typed + "\" is not a name");
      if (!declared_.insert(text).second) throw SourceError("\"" + typed + "\" is declared twice");
      const int declaredKind = kind == 0 ? zv::kKindVariable : kind;
      ObjHandle decl = zv::NewDeclaration(zv::NewName(text.c_str()), declaredKind);
      if (kind == 0) zv::SetDeclBehaviour(decl, BuiltinNamed(text, typed));
      Append(decl, inTopic_ ? 2 : headed_ ? 1 : 0);
    }
  }

  static int BuiltinNamed(const std::string& text, const std::string& typed) {
    int id = 0;
    zv::BuiltinIdsNamed(text.c_str(), &id, 1);
    if (id <= 0) throw SourceError("no built-in is named \"" + typed + "\"");
    return id;
  }

  static ObjHandle FoldedComment(const std::string& text) {
    if (text.empty()) throw SourceError("a comment without text");
    ObjHandle comment = zv::NewCommentFromText(text);
    zv::Hdr(comment).flags |= zv::kObjCollapsed;
    return comment;
  }

  void Append(ObjHandle prop, int level) {
    zv::AppendProp(prop, root_);
    zv::Hdr(prop).outlineLevel = static_cast<uint8_t>(level);
  }

  ObjHandle root_;
  bool headed_ = false;
  bool inTopic_ = false;
  std::set<std::string> declared_;
};

// The source's lines into the notebook; '#' starts a comment line.
void BuildFromSource(const char* path, zv::NotebookDoc& doc) {
  std::ifstream in(path);
  if (!in) throw SourceError("cannot be read");
  TemplateBuilder builder(doc.root);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find(' ', start);
    const std::string keyword = line.substr(start, end - start);
    const size_t restStart = end == std::string::npos ? line.size() : line.find_first_not_of(' ', end);
    const std::string rest = restStart == std::string::npos ? std::string() : line.substr(restStart);
    try {
      builder.Line(keyword, rest);
    } catch (const SourceError& error) {
      throw SourceError("line " + std::to_string(number) + ": " + error.what());
    }
  }
  builder.Finish();
}

void WriteTemplate(const char* path, zv::NotebookView* view) {
  std::unique_ptr<zv::oOFileStream> file = zv::NewFileOutStream(path, false);
  zv::WriteNotebookText(*file, view, *view->doc);
  file->close();
}

std::string FailureText(int id) {
  char text[1024];
  if (zv::IsFileErrorId(id)) {
    zv::FormatFileErrorText(id, text, sizeof text);
    return text;
  }
  const char* message = zv::LoadAppString(id);
  return message ? message : "failed";
}

// Makes the notebook from source and writes it to out; false (with the reason on the standard
// error) when either fails.
bool MakeTemplate(const char* source, const char* out) {
  zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
  view->doc->settings.symbolFontChoice = 0;
  zv::SetCurrentNotebook(view->doc);
  bool made = false;
  const int failure = zv::RunGuarded([&] {
    try {
      BuildFromSource(source, *view->doc);
      WriteTemplate(out, view);
      made = true;
    } catch (const SourceError& error) {
      std::fprintf(stderr, "zv_make_new_note: %s: %s\n", source, error.what());
    }
  });
  if (failure != 0) std::fprintf(stderr, "zv_make_new_note: %s: %s\n", out, FailureText(failure).c_str());
  zv::ClearCurrentNotebook();
  delete view;
  return made && failure == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zv_make_new_note SOURCE.txt OUT.zvn\n");
    return 2;
  }
  // Names and comments are measured through the graphics layer, which needs no screen here.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!zv::StartEngine(false)) return 1;
  zv::NoUserHost host;
  zv::Host* previous = zv::SetHost(&host);
  zv::StartDeriveModule();
  zv::RegisterCommentRecords();
  zv::InitDisplayColors();
  zv::InstallNotebookViewServices();
  TemplateViewServices services;
  zv::ViewServices* replaced = zv::InstallViewServices(&services);
  const bool made = MakeTemplate(argv[1], argv[2]);
  zv::InstallViewServices(replaced);
  zv::ShutdownDisplay();
  zv::DeleteDefaultMeasurePort();
  zv::DeleteFontObjects();
  zv::StopDeriveModule();
  zv::SetHost(previous);
  zv::StopEngine();
  return made ? 0 : 1;
}
