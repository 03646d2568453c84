// zv_run_engine: runs the engine without a window on a notebook built from assumptions in the
// tests' linear text, one command at a time, printing the notebook's text after each command.
// It is the quickest way to try a computation or to write a regression case.
//
//   zv_run_engine "assume y=x+x" "select 1 1" "apply simplify" "edit 1 y=x+x+x" recompute
//
// With no command arguments the commands are read from standard input, one per line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/simp.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/undo_journal.h"
#include "derive/cascades.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/working_statements.h"
#include "exprtext/expr_text.h"
#include "numeric/value_stack.h"

namespace {

// Thrown for a command that can't be carried out as written. Run catches it inside the guarded
// call, which keeps it apart from engine failures, reported there by number.
struct CommandError {
  std::string text;
};

constexpr const char* kUsage =
    "usage: zv_run_engine [COMMAND...]\n"
    "Commands (propositions are numbered from 1, paths are child indexes of the expression):\n"
    "  assume TEXT         append an assumption in linear text, e.g. assume y=x+x\n"
    "  select N [PATH] [run A:B]   add proposition N, or the part at PATH (e.g. 1 or 1.0),\n"
    "                      or children A..B-1 of that part, to the selection\n"
    "  clear               empty the selection\n"
    "  apply NAME|ID       simplify, expand, collect, calculate, multiplybyone, isolate,\n"
    "                      moveover, or a number\n"
    "  edit N TEXT         replace the expression of assumption N\n"
    "  recompute           recompute every dirty conclusion\n"
    "  declare NAME [constant|variable|matrix|function]   declare a name in the notebook;\n"
    "                      write it 'NAME in expressions to have it bound to this declaration\n"
    "  working N, stop-working N   switch statement N on or off as a working statement\n"
    "  break-above, break-below, divert   the cascade commands on the selection\n";

// Turns a number counted from 1 into a child of the root by adding it to FirstProp: if that is 3,
// proposition 2 is child 4. Text that is no number reads as 0 and is refused with the other values
// out of range.
zv::ObjHandle Proposition(zv::ObjHandle root, const std::string& number) {
  int n = std::atoi(number.c_str());
  if (n < 1 || n > zv::PropCount(root)) throw CommandError{"no proposition " + number};
  return zv::ChildAt(root, zv::FirstProp(root) + n - 1);
}

// Starts at the statement's expression and goes down one child for each index between dots, so
// "1.0" is the first child of the second child. An empty path gives the whole expression.
zv::ObjHandle AtPath(zv::ObjHandle prop, const std::string& path) {
  zv::ObjHandle obj = zv::ChildAt(prop, 0);
  std::stringstream in(path);
  std::string index;
  while (std::getline(in, index, '.')) {
    int i = std::atoi(index.c_str());
    if (!obj || i < 0 || i >= zv::ChildCount(obj)) throw CommandError{"no part " + path};
    obj = zv::ChildAt(obj, i);
  }
  return obj;
}

int ComputationId(const std::string& name) {
  if (name == "simplify") return 1;
  if (name == "expand") return 2;
  if (name == "collect") return 6;
  if (name == "calculate") return 4;
  if (name == "multiplybyone") return 20;
  if (name == "isolate") return 9;
  if (name == "moveover") return 10;
  // Other names are read as a number, so "20" does the same as multiplybyone; a word reads as 0
  // and is refused.
  int id = std::atoi(name.c_str());
  if (id <= 0) throw CommandError{"unknown computation " + name};
  return id;
}

// Parse errors become command errors, so Run reports them in the same way as a mistyped command.
zv::ObjHandle ParseText(const std::string& text) {
  try {
    return zv::test::Parse(text);
  } catch (const zv::test::ParseError& error) {
    throw CommandError{error.what()};
  }
}

void RunCommand(zv::NotebookDoc& doc, const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  // The rest of the line keeps its inner blanks, since the text of an expression may have them; it
  // stays empty for a verb alone.
  std::string rest;
  std::getline(in >> std::ws, rest);
  if (verb == "assume") {
    zv::AppendProp(zv::NewAssumption(ParseText(rest)), doc.root);
  } else if (verb == "select") {
    std::istringstream args(rest);
    std::string number, path, word, run;
    // Words that are missing leave their strings empty. "select 2 1.0 run 0:2" gives proposition
    // 2, path 1.0 and children 0 and 1 of that part.
    args >> number >> path >> word >> run;
    zv::ObjHandle prop = Proposition(doc.root, number);
    // Without a path the proposition itself is selected, not its expression. A path of "." stands
    // for the whole expression, which is also how a run of its top children is given.
    if (path.empty()) return void(zv::Select_Nowin(prop, zv::kRangeWhole));
    zv::ObjHandle obj = AtPath(prop, path == "." ? "" : path);
    zv::SelRange range = zv::kRangeWhole;
    if (word == "run") {
      int a = 0, b = 0;
      if (std::sscanf(run.c_str(), "%d:%d", &a, &b) != 2) throw CommandError{"bad run " + run};
      range = zv::RunRange(a, b);
    }
    zv::Select_Nowin(obj, range);
  } else if (verb == "clear") {
    zv::ClearSelection();
  } else if (verb == "apply") {
    if (!zv::Engine().ApplyComputation(ComputationId(rest)))
      throw CommandError{"no command for computation " + rest};
  } else if (verb == "edit") {
    std::istringstream args(rest);
    std::string number, text;
    args >> number;
    std::getline(args >> std::ws, text);
    zv::ObjHandle prop = Proposition(doc.root, number);
    if (zv::TypeOf(prop) != 'A') throw CommandError{"proposition " + number + " is no assumption"};
    zv::UndoReset();
    // What was selected inside the expression goes with it, as when a person retypes it.
    zv::ObjHandle replaced = zv::ChildAt(prop, 0);
    // Unselects until a pass leaves the count unchanged, as one call may not remove every entry.
    // Starting from -1 makes sure of a first pass; if the count goes 2, 1, 0, a further pass
    // leaves it at 0 and the loop ends. This comes before SetChild so that the selection does not
    // keep parts of the expression being replaced.
    for (int before = -1; zv::CurrentSelection() != nullptr &&
                          before != zv::SelectionCount(*zv::CurrentSelection());) {
      before = zv::SelectionCount(*zv::CurrentSelection());
      zv::Unselect_nowin(replaced);
    }
    // If the text does not parse, this throws before the child is set and the old expression
    // stays. The engine is then told of the new expression, fetched again from the proposition.
    zv::SetChild(prop, 0, ParseText(text));
    zv::Engine().PropositionChanged(zv::ChildAt(prop, 0));
  } else if (verb == "recompute") {
    // The dirty conclusions have to be queued before ReComputeAll is called.
    zv::QueueDirtyConclusions();
    zv::ReComputeAll(doc);
  } else if (verb == "declare") {
    std::istringstream args(rest);
    // When the line ends after the name, reading the kind fails without touching the string, so
    // "variable" remains.
    std::string name, kind = "variable";
    args >> name >> kind;
    // The order is that of the kind numbers, which start at 1: "matrix" is at index 2 and is
    // passed as 3.
    const char* kinds[] = {"constant", "variable", "matrix", "operator", "function"};
    int k = 0;
    while (k < 5 && kind != kinds[k]) ++k;
    if (name.empty() || k == 5) throw CommandError{"declare NAME [kind]"};
    zv::NewDeclarationByName(name.c_str(), k + 1, doc.root);
    zv::Engine().MarkDeclarationsChanged();
  } else if (verb == "working" || verb == "stop-working") {
    // The command works on the selection, so it is emptied first to leave only the named statement
    // in it, and emptied again afterwards. Whatever was selected before is lost.
    zv::ClearSelection();
    zv::Select_Nowin(Proposition(doc.root, rest), zv::kRangeWhole);
    zv::DeclarationsOnOffCommand(verb == "working");
    zv::ClearSelection();
  } else if (verb == "break-above") {
    // The three cascade commands take no arguments; a select command must come before them.
    zv::BreakCascadeAbove();
  } else if (verb == "break-below") {
    zv::BreakCascadeBelow();
  } else if (verb == "divert") {
    zv::DivertCascadeCommand();
  } else {
    throw CommandError{"unknown command " + verb};
  }
}

// Prints the notebook twice: the engine's own text with the steps, then a short outline with one
// line for each statement.
void PrintNotebook(zv::ObjHandle root) {
  zv::oOMemoryStream buffer(zv::kTextBufferSize);
  zv::WriteObjText(buffer, root, zv::TextModes{.withSteps = true});
  const std::string text = buffer.text();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::printf("\n");
  // And an outline people read: number, type, expression, a conclusion's steps and error.
  for (int i = zv::FirstProp(root); i < zv::ChildCount(root); ++i) {
    zv::ObjHandle prop = zv::ChildAt(root, i);
    if (!zv::IsStatement(prop)) continue;
    // The field width indents by level: one blank at level 0, three at level 1, five at level 2.
    std::printf("  %d %c%*s%s", i - zv::FirstProp(root) + 1, zv::TypeOf(prop),
                2 * zv::Hdr(prop).outlineLevel + 1, " ", zv::test::Print(zv::ChildAt(prop, 0)).c_str());
    if (zv::TypeOf(prop) == 'C') {
      std::printf("   [%s]", zv::StepSummary(prop).c_str());
      if (zv::StatementFlags(prop) & zv::kStatementDirty) std::printf(" dirty");
      if (int error = zv::StatementError(prop)) std::printf(" error %d", error);
    }
    std::printf("\n");
  }
}

// Runs one command under an error frame; a failure is reported with its message.
bool Run(zv::NotebookDoc& doc, const std::string& line) {
  std::printf("> %s\n", line.c_str());
  std::string problem;
  // The inner try keeps CommandError from leaving the guarded function; an engine failure comes
  // back as a nonzero number instead.
  int failure = zv::RunGuarded([&] {
    try {
      RunCommand(doc, line);
    } catch (const CommandError& error) {
      problem = error.text;
    }
  });
  // An engine failure is an outcome to look at: it is printed and cleared so the next command
  // starts afresh, the notebook is still shown, and the result is true. A bad command skips the
  // printing and returns false, which makes the exit status 1.
  if (failure != 0) {
    const char* text = zv::LoadAppString(failure);
    std::printf("error %d: %s\n", failure, text ? text : "");
    zv::ClearFailing();
    zv::ClearAlertObj();
  } else if (!problem.empty()) {
    std::printf("zv_run_engine: %s\n", problem.c_str());
    return false;
  }
  PrintNotebook(doc.root);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!zv::StartEngine(false)) return 1;
  zv::StartDeriveModule();
  zv::UndoReset();
  zv::NotebookView* view = zv::NewNotebookDocAndView(nullptr, true);
  // Select_Nowin and ClearSelection are given no document, so the view is made active before any
  // command runs.
  view->activate();
  bool ok = true;
  if (argc > 1) {
    // Run stands before "&& ok" so that later commands are still carried out after one has failed;
    // the other way round they would be skipped.
    for (int i = 1; i < argc; ++i) ok = Run(*view->doc, argv[i]) && ok;
  } else {
    for (std::string line; std::getline(std::cin, line);)
      if (!line.empty()) ok = Run(*view->doc, line) && ok;
  }
  // Shutdown goes in the reverse order of the start: the view and its notebook first, then the
  // derive module, then the engine.
  delete view;
  zv::UndoReset();
  zv::test::ResetTestNames();
  zv::StopDeriveModule();
  zv::StopEngine();
  return ok ? 0 : 1;
}
