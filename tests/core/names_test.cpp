/*
 * Checks how names in expressions are tied to declarations: lookup from a container outwards,
 * binding a name in place, asking the user to declare an unknown one, and turning a bound variable
 * back into text. Tests build detached objects, attach them to the notebook with AppendProp and
 * then call the binding code, because what a name can see depends on where it sits. A dialog
 * answer is queued on the scripted host before the call that may ask, and the question recorded by
 * the host is checked afterwards. The ask-to-declare flag, the undo journal and the notebook
 * itself are shared state that the fixture renews for every test.
 */
#include <cstring>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declaration_index.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/name_unbinding.h"
#include "core/numbers.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/undo_journal.h"
#include "tests/core/notebook_test_support.h"

namespace zv {
namespace {

using test::Append;
using test::Assume;
using test::Outline;

using NamesTest = test::NotebookTest;

// Lookup starts in the given container and goes on to those around it, never down into nested
// ones. From the theory both x and y are found, while from the root y is out of reach.
TEST_F(NamesTest, DeclarationsAreSeenFromNestedTheoriesOnly) {
  ObjHandle outer = NewDeclarationByName("x", kKindVariable, Root());
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  ObjHandle inner = NewDeclarationByName("y", kKindVariable, theory);
  EXPECT_EQ(FindDeclByName(theory, "x"), outer);
  EXPECT_EQ(FindDeclByName(theory, "y"), inner);
  EXPECT_EQ(FindDeclByName(Root(), "y"), kNoObj);
  EXPECT_EQ(FindDeclByName(Root(), "X"), kNoObj);  // case matters

  // Assume returns a detached proposition, so it is appended before binding: its place decides
  // which declarations it sees. Binding answers 'v' when the name now refers to a declaration and
  // '\'' when it stays a plain name.
  ObjHandle inTheory = Assume("x");
  AppendProp(inTheory, theory);
  ObjHandle inRoot = Assume("y");
  AppendProp(inRoot, Root());
  EXPECT_EQ(TryBindName(ChildAt(inTheory, 0)), 'v');
  EXPECT_EQ(getvardef(ChildAt(inTheory, 0)), outer);
  EXPECT_EQ(TryBindName(ChildAt(inRoot, 0)), '\'');
  // The name inside its own declaration stays undeclared.
  EXPECT_EQ(TryBindName(ChildAt(outer, 0)), '\'');
}

// Opening encodes a whole notebook with its declarations indexed by name (a scan per name made
// opening quadratic in the rows); the index must answer as the scan does however the
// declarations change meanwhile.
TEST_F(NamesTest, OpeningLooksUpNamesThroughAnIndexThatSeesEveryChangeOfTheDeclarations) {
  ObjHandle outer = NewDeclarationByName("x", kKindVariable, Root());
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  ObjHandle inner = NewDeclarationByName("y", kKindVariable, theory);
  // The scope opens after x and y are declared and lasts to the end of the test, so the lookups
  // below cover declarations older than the scope as well as those added, deleted or renamed while
  // it is open.
  DeclarationIndexScope scope;
  EXPECT_EQ(FindDeclByName(theory, "x"), outer);
  EXPECT_EQ(FindDeclByName(theory, "y"), inner);
  EXPECT_EQ(FindDeclByName(Root(), "y"), kNoObj);
  // Declared meanwhile: a new name, and a second x, which goes to the top and so comes first.
  ObjHandle z = NewDeclarationByName("z", kKindVariable, theory);
  EXPECT_EQ(FindDeclByName(theory, "z"), z);
  ObjHandle second = NewDeclarationByName("x", kKindConstant, Root());
  EXPECT_EQ(FindDeclByName(theory, "x"), second);
  // The end of the range is exclusive, so this removes just the second x and the first one answers
  // again.
  DeleteChildRange(Root(), IndexInParent(second), IndexInParent(second) + 1);
  EXPECT_EQ(FindDeclByName(theory, "x"), outer);
  // A declaration whose name is retyped no longer answers to the old one.
  SetTextPayload(DeclName(outer), "w");
  EXPECT_EQ(FindDeclByName(Root(), "x"), kNoObj);
  EXPECT_EQ(FindDeclByName(Root(), "w"), outer);
}

TEST_F(NamesTest, UnbindingGivesTheDeclaredTextOrAnEmptySlot) {
  ObjHandle named = NewDeclarationByName("alpha", kKindVariable, Root());
  // A question mark in the name slot makes a declaration with no name text, which is why unbinding
  // its variable below leaves '?' instead of a name.
  ObjHandle unnamed = NewDeclaration(NewQuestion(), kKindVariable);
  AppendProp(unnamed, Root());
  EXPECT_FALSE(Decl(unnamed).measured);
  EXPECT_EQ(Decl(named).knowledgeIndex, kUnencodedKnowledgeIndex);
  EXPECT_EQ(Decl(named).behaviour.item, kBehaviourUserDefined);
  EXPECT_EQ(Decl(named).kind.value, kKindVariable);

  ObjHandle sum = NewSum(NewBoundVar(named), NewBoundVar(unnamed));
  EXPECT_STREQ(NameText(ChildAt(sum, 0)), "alpha");
  // UnbindVar works on the slot inside the sum, so the children are fetched from the sum again
  // rather than kept in variables. The sum was never attached to the notebook and has to be
  // disposed of here.
  UnbindVar(ChildAt(sum, 0));
  UnbindVar(ChildAt(sum, 1));
  EXPECT_EQ(test::Describe(sum), "+('alpha,?)");
  DisposeObj(sum);

  // Asking for the declaration of an unbound name is a broken precondition: it ends the program,
  // which the test host turns into a ProcessExit exception, with the assertion's name kept for
  // LastAssertion.
  ObjHandle notBound = NewName("n");
  EXPECT_THROW(getvardef(notBound), test::ProcessExit);
  EXPECT_EQ(LastAssertion(), "getvardef");
  DisposeObj(notBound);
}

TEST_F(NamesTest, BindOrDeclareAsksAndDeclaresAtTheTopOfTheNotebook) {
  ObjHandle theory = NewCaseTheory();
  AppendProp(theory, Root());
  // The parenthesised matrix on the other side of the equation is what makes the dialog propose a
  // matrix for M. The answer, a constant, wins over that proposal in the declaration made.
  ObjHandle matrix = NewMatrixObj(1, 1);
  SetChild(matrix, 0, NewInt(1));
  ObjHandle prop = NewAssumption(NewEquation(NewName("M"), NewUnary('(', matrix)));
  AppendProp(prop, theory);
  ObjHandle name = ChildAt(ChildAt(prop, 0), 0);

  // Empties the journal after the theory and the proposition are in place, so that the single undo
  // below takes back the declaration and leaves the theory as the first proposition.
  UndoReset();
  host.AnswerNextDeclare(kDeclareConstant);
  EXPECT_EQ(BindOrDeclare(name, true, true), 'v');
  ASSERT_EQ(host.declareQuestions.size(), 1u);
  EXPECT_EQ(host.declareQuestions[0].dialogId, kDeclareNameDialog);
  EXPECT_EQ(host.declareQuestions[0].name, "M");
  EXPECT_EQ(host.declareQuestions[0].proposedKind, kKindMatrix);
  ObjHandle decl = getvardef(name);
  EXPECT_EQ(ChildAt(Root(), FirstProp(Root())), decl);
  EXPECT_EQ(Decl(decl).kind.value, kKindConstant);
  // Undo removes the declaration again.
  UndoPerform();
  EXPECT_EQ(ChildAt(Root(), FirstProp(Root())), theory);
}

TEST_F(NamesTest, CancelStopsTheQuestionsUntilTheNextFullReEncode) {
  // A name multiplied by a parenthesised argument, f(t), is proposed as a function. Cancelling
  // leaves it a plain name and also clears the ask-to-declare flag, so the later attempt on t
  // returns '\'' with no question and no declaration added.
  ObjHandle product = NewProduct(NewName("f"), NewUnary('(', NewName("t")));
  ObjHandle prop = NewAssumption(product);
  AppendProp(prop, Root());
  host.AnswerNextDeclare(kDeclareCancel);
  EXPECT_EQ(BindOrDeclare(ChildAt(product, 0), true, false), '\'');
  ASSERT_EQ(host.declareQuestions.size(), 1u);
  EXPECT_EQ(host.declareQuestions[0].proposedKind, kKindFunction);
  EXPECT_FALSE(AskToDeclare());
  // Not asked again (an unscripted question would fail the test).
  EXPECT_EQ(BindOrDeclare(ChildAt(ChildAt(product, 1), 0), true, false), '\'');
  EXPECT_EQ(PropCount(Root()), 1);
  SetAskToDeclare(true);
}

class TwoMeanings : public EngineServices {
 public:
  void PredefinedMeanings(const char*, int meanings[kMaxPredefinedMeanings]) override {
    meanings[0] = 1;
    meanings[1] = 291;
    meanings[2] = 0;
  }
  void MarkDeclarationsChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(NamesTest, PredefinedMeaningsChooseTheDialogAndTheBehaviour) {
  TwoMeanings engine;
  // The engine is a local object, so the previous one has to be installed again before this test
  // returns; otherwise later calls would go through a dangling pointer.
  EngineServices* previous = InstallEngineServices(&engine);
  ObjHandle prop = Assume("e");
  AppendProp(prop, Root());
  host.AnswerNextDeclare(kDeclareSecondMeaning);
  EXPECT_EQ(BindOrDeclare(ChildAt(prop, 0), true, false), 'v');
  EXPECT_EQ(host.declareQuestions[0].dialogId, kDeclareNameTwoMeaningsDialog);
  // The answer picks the second entry of the meanings array, so the declaration's behaviour takes
  // the value 291 and not 1.
  EXPECT_EQ(Decl(getvardef(ChildAt(prop, 0))).behaviour.value, 291);
  EXPECT_EQ(engine.changes, 1);
  // Without asking only the change of declarations is noted.
  ObjHandle other = Assume("g");
  AppendProp(other, Root());
  EXPECT_EQ(BindOrDeclare(ChildAt(other, 0), false, false), '\'');
  EXPECT_EQ(engine.changes, 2);
  InstallEngineServices(previous);
}

TEST_F(NamesTest, FreshNamesCountOnAndWrap) {
  // One scripted answer serves both names: the first call asks about the prefix c and declares it,
  // the second finds it declared.
  host.AnswerNextDeclare(kDeclareVariable);
  ObjHandle first = NewFreshName('r');
  ObjHandle second = NewFreshName('r');  // c is declared now: no question
  EXPECT_EQ(test::Describe(first).substr(0, 2), "_(");
  EXPECT_EQ(IntPayload(ChildAt(first, 1)), 100);
  EXPECT_EQ(IntPayload(ChildAt(second, 1)), 101);
  EXPECT_STREQ(NameText(ChildAt(second, 0)), "c");
  // A new notebook starts counting at 100, so the names above took 100 and 101. Here the counter
  // is set to the largest number in use: that number is still handed out, and the counter then
  // goes back to 0 instead of growing a tenth digit.
  gCurSettings->serialNumber = 999999999;
  ObjHandle last = NewFreshName('r');
  EXPECT_EQ(IntPayload(ChildAt(last, 1)), 999999999);
  EXPECT_EQ(gCurSettings->serialNumber, 0);
  for (ObjHandle name : {first, second, last}) DisposeObj(name);
}

TEST_F(NamesTest, DeclareCommandSelectsTheNewNameSlot) {
  ObjHandle a = Assume("a");
  AppendProp(a, Root());
  // Both commands take no arguments and work from the current selection, so the name is selected
  // first. DeclareCommand puts its declaration after the selected assumption and moves the
  // selection to the empty name slot, ready for typing.
  Select_Nowin(ChildAt(a, 0), kRangeWhole);
  DeclareCommand();
  EXPECT_EQ(Outline(Root()), "a V:?");
  ObjHandle selected = view->doc->selection.entries[0].obj;
  EXPECT_EQ(TypeOf(selected), '?');
  EXPECT_EQ(TypeOf(ParentOf(selected)), 'V');
  EXPECT_EQ(SelectionCount(view->doc->selection), 1);
  IndependenceCommand();
  // The assumption is at offset 0, the declaration at 1 and the new independence statement at 2.
  // The one undo below removes only that statement, so each command is its own undo step.
  ObjHandle independence = ChildAt(Root(), FirstProp(Root()) + 2);
  EXPECT_EQ(TypeOf(independence), 'I');
  EXPECT_EQ(Independence(independence).choice.item, 13313);
  UndoPerform();
  EXPECT_EQ(Outline(Root()), "a V:?");
}

}  // namespace
}  // namespace zv
