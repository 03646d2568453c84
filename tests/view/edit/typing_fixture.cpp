/*
 * Feeds strings of keys to a fresh notebook and prints the resulting document and selection as
 * short text for tests to compare. Type sends plain characters and named commands to the program's
 * own key handling, which changes the document; Tree and Sel then read the result back through the
 * recursive Dump and through DumpRange. All of them work on view_, so they need SetUp to have run
 * first.
 */
#include "tests/view/edit/typing_fixture.h"

#include <map>
#include <stdexcept>

#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/number_text.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "view/edit/command_codes.h"
#include "view/edit/router.h"
#include "view/layout/layout.h"
#include "view/layout/math_style.h"

namespace zv::test {
namespace {

// One static map serves every call, so the iterator from find and the end() it is compared with in
// Type belong to the same container.
const std::map<std::string, int>& CommandNames() {
  static const std::map<std::string, int> names = {
      {"Tab", kCharTab},
      {"Home", kCmdSelectHome},
      {"SelIn", kCmdSelectIn},
      {"SelOut", kCmdSelectOut},
      {"Left", kCmdArrowLeft},
      {"Right", kCmdArrowRight},
      {"Up", kCmdArrowUp},
      {"Down", kCmdArrowDown},
      {"Del", kCmdDelete},
      {"Undo", kCmdUndo},
      {"Redo", kCmdRedo},
      {"Stmt", kCmdMathStatement},
      {"Integral", 0x4800},
      {"Integral1", 0x4815},
      {"DefIntegral", 0x4600},
      {"Derivative", 0x4814},
      {"Limit", 0x480E},
      {"M24", 0x5224},
      {"NewRow", kCmdNewMatrixRow},
      {"NewCol", kCmdNewMatrixColumn},
      {"Neg", 0x480C},
      {"Sqrt", 0x4304},
      {"Power", 0x4202},
      {"Clear", kCmdClear},
  };
  return names;
}

}  // namespace

// Prints prefix notation by recursion: y=x^2 becomes (= y (^ x 2)). Leaves print as bare text, and
// a null handle as "null".
std::string Dump(ObjHandle obj) {
  if (!obj) return "null";
  const ObjType type = TypeOf(obj);
  switch (type) {
    case '?':
      return "?";
    case '\'':
    case 'v':
      return NameText(obj);
    case '`':
      return std::string("`") + static_cast<char>(WildcardPayload(obj)[0]);
    case 'n': {
      // This is a copy, so replacing the exponent mark leaves the number in the document
      // untouched.
      std::string text = TextPayload(obj);
      for (char& c : text)
        if (c == kExponentMark) c = 'E';
      return text;
    }
    case 'i':
      return std::to_string(IntPayload(obj));
    default:
      break;
  }
  std::string out = "(";
  out += type;
  // Cells print as one flat list, so without the size a 2x4 and a 4x2 matrix would look alike.
  if (type == 'm') {
    int rows = 0, columns = 0;
    GetDimensions(obj, rows, columns);
    out += " " + std::to_string(rows) + "x" + std::to_string(columns);
  }
  for (int i = FirstChildIndex(obj); i < ChildCount(obj); ++i) out += " " + Dump(ChildAt(obj, i));
  return out + ")";
}

std::string DumpRange(const SelRange& r) {
  switch (r.kind) {
    case RangeKind::kWhole:
      return "W";
    case RangeKind::kWholeOut:
      return "O";
    case RangeKind::kCaretBefore:
      return "<";
    case RangeKind::kCaretAfter:
      return ">";
    // Equal ends are a caret: [2,2] in yz stands after the z.
    case RangeKind::kRun:
      return "[" + std::to_string(r.start) + "," + std::to_string(r.end) + "]" +
             (r.edgeSpace ? "+" : "");
    // The end row and column are exclusive: {0,0,1,2} covers the first two cells of the top row.
    case RangeKind::kBlock:
      return "{" + std::to_string(r.cells.firstRow) + "," + std::to_string(r.cells.firstCol) + "," +
             std::to_string(r.cells.endRow) + "," + std::to_string(r.cells.endCol) + "}";
  }
  return "?";
}

void TypingTest::SetUp() {
  LayoutTest::SetUp();
  InstallNotebookViewServices();
  previousServices_ = InstallViewServices(&services_);
  typingPort_.setBounds(Zone{0, 0, 500, 300, 0, 0});
  UseLayoutPort(&typingPort_);
  view_ = NewNotebookDocAndView(nullptr, true);
  view_->activate();
  SetMathStyle(&view_->doc->settings);
  UseLayoutPort(&typingPort_);
  UndoReset();
}

// The view is deleted while services_ is still installed; only then do the previous services
// return.
void TypingTest::TearDown() {
  UndoReset();
  delete view_;
  InstallViewServices(previousServices_);
  LayoutTest::TearDown();
}

// "x{SelOut}" sends x as a key, then runs kCmdSelectOut. An unknown name throws, with the earlier
// keys already applied.
void TypingTest::Type(const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '{') {
      size_t close = keys.find('}', i);
      std::string name = keys.substr(i + 1, close - i - 1);
      auto found = CommandNames().find(name);
      if (found == CommandNames().end()) throw std::invalid_argument("no command " + name);
      DoCommand(found->second);
      i = close;
      continue;
    }
    // The cast keeps characters above 0x7F from turning into negative codes.
    NotebookKey(view_->doc, static_cast<unsigned char>(keys[i]));
  }
}

ObjHandle TypingTest::Root() const { return view_->doc->root; }

// Two statements give "A:x; A:y"; one without children prints only its type and colon.
std::string TypingTest::Tree() const {
  std::string out;
  ObjHandle root = Root();
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle prop = ChildAt(root, i);
    if (!out.empty()) out += "; ";
    out += TypeOf(prop);
    out += ":" + (ChildCount(prop) > 0 ? Dump(ChildAt(prop, 0)) : std::string());
  }
  return out;
}

std::string TypingTest::Sel() const {
  std::string out;
  const Selection& selection = view_->doc->selection;
  // An entry with a null object ends the list.
  for (int i = 0; selection.entries[i].obj; ++i) {
    if (!out.empty()) out += "; ";
    out += Dump(selection.entries[i].obj) + " " + DumpRange(selection.entries[i].range);
  }
  return out;
}

ObjHandle TypingTest::AddStatement(ObjHandle expr, ObjType type) {
  ObjHandle prop = NewAssumption(expr);
  // The record is built as an assumption and then retagged, so any other type passed here keeps an
  // assumption's structure.
  Hdr(prop).type = type;
  AppendProp(prop, Root());
  return prop;
}

}  // namespace zv::test
