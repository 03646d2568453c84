// zv_make_starters: makes the notebooks of the Starter Library by working in the running program
// as a person does (typing statements and comments, choosing the Compute and Graph menus,
// answering their dialogs) and saving each with Save As under the folder given:
//
//   QT_QPA_PLATFORM=offscreen LC_ALL=C build/tools/zv_make_starters resources/Starters
//
// Names that a notebook does not declare yet are declared as their place proposes. Any alert or
// question the program puts, other than those the recipes answer, fails the run.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/host.h"
#include "core/builtin_names.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/sel_range.h"
#include "core/selection.h"
#include "numeric/builtin_ids.h"
#include "shell/app/application.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/shell_host.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

using test::ChooseMenu;
using test::Pump;
using test::TypeText;

constexpr int kGraphMenu = 5;
// The palette's template buttons: d/dx around the selection, and the integral with its limits.
constexpr int kCodeDerivative = 0x4814;
constexpr int kCodeIntegral = 0x4600;

std::filesystem::path& OutputFolder() {
  static std::filesystem::path folder;
  return folder;
}
// When not empty, only the starters whose paths hold it are made.
std::string& Only() {
  static std::string part;
  return part;
}

// The top-level statements (assumptions and conclusions) of the front notebook, in order.
std::vector<ObjHandle> Statements() {
  std::vector<ObjHandle> found;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (TypeOf(ChildAt(root, i)) == 'A' || TypeOf(ChildAt(root, i)) == 'C')
      found.push_back(ChildAt(root, i));
  return found;
}

// The part of statement `index` (counted from 0; a negative index counts from the last) at the
// path of child indexes into its expression.
ObjHandle Part(int index, const std::vector<int>& path) {
  const std::vector<ObjHandle> all = Statements();
  const int at = index < 0 ? static_cast<int>(all.size()) + index : index;
  if (at < 0 || at >= static_cast<int>(all.size())) return kNoObj;
  ObjHandle obj = ChildAt(all[static_cast<size_t>(at)], 0);
  for (int child : path) {
    if (!obj || child >= ChildCount(obj)) return kNoObj;
    obj = ChildAt(obj, child);
  }
  return obj;
}

// One thing a person does while making a starter.
using Action = std::function<void()>;

// A text comment under the selection, typed into the comment editor, which is then left.
Action Comment(const char* text) {
  return [text] {
    ChooseMenu(test::kNotebookMenu, kMenuTextComment);
    TypeText(text);
    test::PressKey(Qt::Key_Escape);
  };
}

// A statement typed: into the empty statement that is selected (a new notebook's), or as a new
// statement below the selection.
Action Type(const char* text) {
  return [text] {
    const SelEntry& entry = gCurDoc->selection.entries[0];
    if (!entry.obj || TypeOf(entry.obj) != '?') test::PressKey(Qt::Key_Return);
    TypeText(text);
  };
}

// A new empty statement below the selection, to type in.
Action EmptyStatement() {
  return [] { test::PressKey(Qt::Key_Return); };
}

// The empty slots of the template just made, filled in turn (Tab moves to the next).
Action Slots(std::vector<const char*> texts) {
  return [texts] {
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i > 0) test::PressKey(Qt::Key_Tab);
      TypeText(texts[i]);
    }
  };
}

// The part of a statement selected (as a click on it selects it).
Action Select(int statement, std::vector<int> path = {}) {
  return [statement, path] {
    const ObjHandle part = Part(statement, path);
    ASSERT_TRUE(part) << "no part to select in statement " << statement;
    ClearSelection();
    Select_Nowin(part, kRangeWhole);
    Pump();
  };
}

// A menu item chosen, on the selection.
Action Menu(int position, int item) {
  return [position, item] { EXPECT_TRUE(ChooseMenu(position, item)) << "menu item " << item; };
}
Action Compute(int item) { return Menu(test::kComputeMenu, item); }
Action Graph(int item) {
  return [item] {
    EXPECT_TRUE(ChooseMenu(kGraphMenu, item)) << "graph item " << item;
    Pump();
  };
}

// Compute > Tabular > Generate Table... over the selection, from `from` to `to` in `points`
// points, the table then named by typing over its empty name.
Action Table(const char* from, const char* to, const char* points, const char* name) {
  return [=] {
    test::DialogScript script;
    script.Run({[from] { test::TypeOver(kTableRangeEdits[kRangeFrom], from); },
                [to] { test::TypeOver(kTableRangeEdits[kRangeTo], to); },
                [points] { test::TypeOver(kTableRangeEdits[kRangePoints], points); },
                [] { test::ClickItem(IDOK); }},
               [] { ChooseMenu(test::kComputeMenu, kMenuGenerateTable); });
    Pump();
    TypeText(name);
    // The name's edit ends as the selection leaves the table, as a click elsewhere ends it.
    Select(-1)();
    ChooseMenu(test::kComputeMenu, kMenuReComputeNow);
    Pump();
  };
}

// A palette button's command on the selection (a derivative, an integral, a limit around it).
Action Palette(int code) {
  return [code] {
    RunCommandAndLayOut(code);
    Pump();
  };
}

// More names declared beside those of a new notebook: the user's own of their kinds, and
// built-in names.
Action Declare(std::vector<std::pair<const char*, int>> names, std::vector<int> builtins) {
  return [names, builtins] {
    for (int id : builtins) DeclareBuiltin(gCurDoc->root, id);
    for (const auto& [name, kind] : names) NewDeclarationByName(name, kind, gCurDoc->root);
    Engine().MarkDeclarationsChanged();
    Pump();
  };
}

struct Starter {
  const char* path;  // under the Starters folder
  std::vector<Action> actions;
};

// Makes one starter in a new notebook and saves it.
void Make(const Starter& starter) {
  SCOPED_TRACE(starter.path);
  ASSERT_TRUE(ChooseMenu(test::kFileMenu, kMenuNewNotebook));
  Pump();
  for (const Action& action : starter.actions) {
    action();
    Pump();
  }
  const std::filesystem::path path = OutputFolder() / starter.path;
  std::filesystem::create_directories(path.parent_path());
  TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
    chosen = path.string();
    return true;
  };
  ChooseMenu(test::kFileMenu, kMenuSaveAs);
  TheShellHost().fileDialogScript = nullptr;
  EXPECT_TRUE(std::filesystem::exists(path));
  // What was made, for the maker to read.
  std::printf("%s\n", starter.path);
  for (const std::string& statement : test::StatementTexts())
    std::printf("  %s\n", statement.c_str());
  ChooseMenu(test::kFileMenu, kMenuCloseNotebook);
  Pump();
}

const std::vector<Starter>& Starters() {
  static const std::vector<Starter> starters = {
      {"a) Getting_Started/a) Blank_Notebook.zvn",
       {Comment("A blank notebook. Besides x, y, z, a, c, n and k it declares the constant b, the "
                "variable t, the functions f and g, the matrices A and B, and e, exp, ln and tan. "
                "Type an assumption in the empty statement below."),
        Declare({{"b", kKindConstant},
                 {"t", kKindVariable},
                 {"f", kKindFunction},
                 {"g", kKindFunction},
                 {"A", kKindMatrix},
                 {"B", kKindMatrix}},
                {kBuiltinE, kBuiltinExp, kBuiltinLn, kBuiltinTan}),
        EmptyStatement()}},
      {"a) Getting_Started/b) First_Steps.zvn",
       {Comment("An assumption is what you type; a conclusion is what the program derives from it. "
                "Select the right side of y = 2x + 3x and choose Compute > Simplify: the "
                "conclusion below was made so. Change the assumption and the conclusion follows."),
        Type("y=2*x+3*x"), Select(-1, {1}), Compute(kMenuSimplify)}},
      {"b) Algebra/a) Expand_and_Factor.zvn",
       {Comment("Compute > Expand multiplies out the selection; Compute > Factoring > Factor "
                "writes a polynomial as a product."),
        Type("y=(x+2)*(x-3)"), Select(-1, {1}), Compute(kMenuExpand), Type("z=x^2-9"),
        Select(-1, {1}), Compute(kMenuFactor)}},
      {"b) Algebra/b) Complete_the_Square.zvn",
       {Comment("Compute > Macros: Algebra > Complete The Square rewrites a quadratic so that its "
                "vertex can be read off."),
        Type("y=x^2+6*x+5"), Select(-1), Compute(kMenuCompleteSquare)}},
      {"c) Solving/a) Quadratic_by_Factoring.zvn",
       {Comment("Compute > Macros: Solving > Solve by Factoring factors the left side and solves "
                "for each factor. Change a coefficient: the solutions follow."),
        Type("x^2-5*x+6=0"), Select(-1), Compute(kMenuSolveByFactoring)}},
      {"c) Solving/b) Linear_Equation.zvn",
       {Comment("Select the x and choose Compute > Manipulations > Isolate: the equation is "
                "solved for x."),
        Type("3*x+4=19"), Select(-1, {0, 0, 1}), Compute(kMenuIsolate)}},
      {"d) Calculus/a) Derivative.zvn",
       {Comment("A derivative: the d/dx template around the right side, then Compute > "
                "Simplify on it."),
        Type("y=x^3-3*x"), Select(-1, {1}), Palette(kCodeDerivative), Select(-1, {1}),
        Compute(kMenuSimplify)}},
      {"d) Calculus/b) Integral.zvn",
       {Comment("A definite integral: the integral template around the right side, its limits "
                "typed in, then Compute > Simplify on it."),
        Type("s=x^2"), Select(-1, {1}), Palette(kCodeIntegral), Slots({"0", "2"}), Select(-1, {1}),
        Compute(kMenuSimplify)}},
      {"e) Graphs/a) Parabola.zvn",
       {Comment("Select the equation and choose Graph > 2D Graph > Curve. Change the equation: "
                "the graph is drawn again."),
        Type("y=x^2-2*x-3"), Select(-1), Graph(kMenuGraphCurve)}},
      {"e) Graphs/b) Sine_Wave.zvn",
       {Comment("The sine curve, graphed with Graph > 2D Graph > Curve."), Type("y=sin(x)"),
        Select(-1), Graph(kMenuGraphCurve)}},
      {"f) Matrices/a) Matrix_Inverse.zvn",
       {Comment("A matrix and its inverse: select the right side and choose Compute > Calculate."),
        Type("M=[2,1;5,3]"), Type("N=M^(-1)"), Select(-1, {1}), Compute(kMenuCalculate)}},
      {"f) Matrices/b) Row_Reduce.zvn",
       {Comment("Compute > Macros: Algebra > Row Reduce brings a matrix to row-echelon form."),
        Type("[1,2,3;4,5,6;7,8,10]"), Select(-1), Compute(kMenuRowReduce)}},
      {"g) Tables/a) Table_of_Squares.zvn",
       {Comment("Compute > Tabular > Generate Table... tabulates the selected equation; the "
                "table is named f(x) by typing over its empty name."),
        Declare({{"f", kKindFunction}}, {}), Type("y=x^2"), Select(-1),
        Table("0", "5", "6", "f(x)")}},
  };
  return starters;
}

TEST(MakeStarters, EachIsMadeAndSaved) {
  std::vector<std::string> messages;
  TheShellHost().messageBoxScript = [&messages](const char* text, unsigned) {
    messages.push_back(text);
    return static_cast<int>(IDOK);
  };
  ASSERT_TRUE(StartApplication({"/NoSplash"}));
  Pump();
  for (const Starter& starter : Starters())
    if (Only().empty() || std::string(starter.path).find(Only()) != std::string::npos)
      Make(starter);
  EXPECT_TRUE(messages.empty()) << messages.front();
  TheShellHost().messageBoxScript = [](const char*, unsigned) { return static_cast<int>(IDNO); };
  CloseAllNotebooks(false);
  ShutdownApplication();
  TheShellHost().messageBoxScript = nullptr;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zv_make_starters FOLDER [PART-OF-A-PATH]\n");
    return 2;
  }
  zv::OutputFolder() = argv[1];
  if (argc == 3) zv::Only() = argv[2];
  return RUN_ALL_TESTS();
}
