// The Text operation: expressions and propositions as notebook text, checked against golden
// files and against the rules where a golden file would hide the point.
#include <cctype>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/graph_records.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "core/rule_record.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/table_record.h"
#include "core/text_output.h"
#include "tests/core/golden_text.h"
#include "tests/core/notebook_test_support.h"
#include "tests/core/text_test_support.h"
#include "exprtext/expr_text.h"
#include "tests/support/test_comment.h"

namespace zv::test {
namespace {

class TextOperationTest : public NotebookTest {
 protected:
  void TearDown() override {
    ResetTestNames();
    NotebookTest::TearDown();
  }
};

// A record of `type` over children, with the word after the children (a derivative's kind, a
// limit's side).
ObjHandle WithWord(ObjType type, std::vector<ObjHandle> children, int32_t word) {
  int n = static_cast<int>(children.size());
  // One slot more than there are children makes room for the word. childCount leaves it out, so
  // code that walks the children does not take the word for an object handle.
  ObjHandle obj = NewObj(type, (children.size() + 1) * sizeof(ObjSlot));
  Hdr(obj).childCount = n;
  for (int i = 0; i < n; ++i) SetChild(obj, i, children[static_cast<size_t>(i)]);
  Slot(obj, n).int32 = word;
  return obj;
}

// The children belong to the new node afterwards: the tests dispose of the outermost object alone.
ObjHandle NodeOf(ObjType type, std::vector<ObjHandle> children) {
  ObjHandle obj = NewNary(type, static_cast<int>(children.size()));
  for (size_t i = 0; i < children.size(); ++i) SetChild(obj, static_cast<int>(i), children[i]);
  return obj;
}

ObjHandle NumberText(const char* text) { return NewNumberText(text); }

// The expression is built only when its case runs, and whoever calls make has to dispose of the
// result.
struct ExprCase {
  const char* label;
  std::function<ObjHandle()> make;
};

TEST_F(TextOperationTest, ExpressionsMatchGolden) {
  // Spelled out by character because kExponentMark is a constant and cannot be joined to a string
  // literal.
  const char exponentText[] = {'1', '.', '5', kExponentMark, '3', '\0'};
  const char symbolName[] = {'x', '\xB1', '\0'};
  const char typedSymbolName[] = {'x', '\xB9', '\0'};  // typed as 'p
  // Labels and order are part of the golden file, so renaming, moving or adding a case changes the
  // expected text. The lambdas that capture by reference use the arrays above, which live until
  // the test ends. The kind 7 in one of the derivative cases matches none of the letters used by
  // the others, to show what is written for an unknown kind.
  const std::vector<ExprCase> cases = {
      {"difference", [] { return Parse("x-y"); }},
      {"difference first", [] { return Parse("-x+y"); }},
      {"empty sum", [] { return NewNary('+', 0); }},
      {"empty product", [] { return NewNary('*', 0); }},
      {"sum in product", [] { return Parse("(a+b)*c"); }},
      {"negative factor", [] { return Parse("2*(-3)"); }},
      {"negated sum", [] { return NewNegation(Parse("a+b")); }},
      {"powers", [] { return Parse("x^2^3+(a+b)^2+x^(-1)"); }},
      {"quotients", [] { return Parse("a/(b*c)+(a/b)/c"); }},
      {"call in quotient", [] { return Parse("f(x)/2"); }},
      {"call", [] { return Parse("f(x+1)"); }},
      {"relations",
       [] {
         // A chain of relations nests to the right: a is related to a node holding b, which in
         // turn holds the relation of c and d.
         ObjHandle inner = NodeOf(']', {Parse("c"), Parse("d")});
         return NodeOf('[', {Parse("a"), NodeOf('\\', {Parse("b"), inner})});
       }},
      {"range", [] { return Parse("x=1:n"); }},
      {"factorial adjoint index", [] { return Parse("n!*adj(A)*x_1"); }},
      {"cross and dot",
       [] {
         ObjHandle cross = NodeOf('c', {Parse("u"), Parse("v")});
         return NodeOf('+', {cross, NodeOf('d', {Parse("u"), Parse("v")})});
       }},
      {"grouping", [] { return Parse("paren(a)*b"); }},
      {"matrix alone", [] { return Parse("[1,2;3,4]"); }},
      {"matrix in sum", [] { return Parse("[1,2]+[3,4]"); }},
      {"matrix as argument", [] { return Parse("f([1,2;3,4])"); }},
      {"matrix in equation", [] { return Parse("A=[1,x=2;3,4]"); }},
      {"sqrt root abs", [] { return Parse("sqrt(x)+root(x,3)+abs(x)"); }},
      {"Summation", [] { return NodeOf('s', {Parse("i^2"), Parse("i"), Parse("1:n")}); }},
      {"PiProduct", [] { return NodeOf('x', {Parse("k"), Parse("k"), Parse("1"), Parse("n")}); }},
      {"Integral", [] { return NodeOf('j', {Parse("x^2")}); }},
      {"EvaluateAt", [] { return Parse("at(x^2,x=1,x=2)"); }},
      {"Conditional", [] { return Parse("cond([1,x>0;2,x<=0])"); }},
      {"Diff", [] { return WithWord('p', {Parse("x")}, 'p'); }},
      {"Derivative", [] { return WithWord('p', {Parse("x")}, 'd'); }},
      {"DOverDx", [] { return WithWord('p', {Parse("y"), Parse("x")}, 'u'); }},
      {"POverPx", [] { return WithWord('p', {Parse("y"), Parse("x")}, 'v'); }},
      {"Diff of unknown kind", [] { return WithWord('p', {Parse("x")}, 7); }},
      {"Limit", [] { return WithWord('l', {Parse("f(x)"), Parse("x"), Parse("0")}, 0); }},
      {"LimitP", [] { return WithWord('l', {Parse("f(x)"), Parse("x"), Parse("0")}, '+'); }},
      {"LimitN", [] { return WithWord('l', {Parse("f(x)"), Parse("x"), Parse("0")}, '-'); }},
      {"integer", [] { return NewInt(2147483647); }},
      {"reals", [] { return NodeOf('+', {NewReal(0.1), NewReal(1e-20), NewReal(123456.75)}); }},
      {"leading dot", [] { return NumberText(".5"); }},
      {"exponent mark", [&] { return NumberText(exponentText); }},
      {"names", [&] { return Parse("'x*alpha"); }},
      {"symbol without letter", [&] { return NewName(symbolName); }},
      {"symbol a letter types", [&] { return NewName(typedSymbolName); }},
      {"wildcard and slot", [] { return NodeOf('+', {NewWildcard('a'), NewQuestion()}); }},
  };
  std::string text;
  for (const ExprCase& c : cases) {
    ObjHandle expr = c.make();
    // Everything goes into one text that is compared once at the end, so a single wrong case fails
    // the whole comparison; the label at the start of each line tells which.
    text += std::string(c.label) + " | " + TextOf(expr) + "\r\n";
    DisposeObj(expr);
  }
  EXPECT_TRUE(MatchesGolden("text_expressions.txt", text));
}

TEST_F(TextOperationTest, RoundedRealsUseDisplayDigits) {
  ObjHandle third = NewReal(1.0 / 3.0);
  // The display digits outlive the test, so the old value is kept and put back at the end.
  int digits = DisplayDigits();
  SetDisplayDigits(4);
  // Plain text ignores the setting of 4 and writes all 17 digits, so that no precision is lost;
  // only rounded text obeys it.
  EXPECT_EQ(TextOf(third), "0.33333333333333331");
  EXPECT_EQ(TextOf(third, /*rounded=*/true), "0.3333");
  SetDisplayDigits(digits);
  DisposeObj(third);
}

TEST_F(TextOperationTest, NullIsAnEmptySlotAndUnknownTypesStop) {
  // The second child is never set and stays null, which is written as ? just like an empty slot.
  ObjHandle sum = NewNary('+', 2);
  SetChild(sum, 0, NewInt(1));
  EXPECT_EQ(TextOf(sum), "1+?");
  DisposeObj(sum);

  ObjHandle internal = NewBinary('f', NewInt(1), NewInt(2));
  // A type with no text form stops the program through an assertion. Under test this arrives as a
  // ProcessExit exception, so the object still exists afterwards and has to be freed.
  EXPECT_THROW(TextOf(internal), ProcessExit);
  EXPECT_EQ(LastAssertion(), "UnText");
  DisposeObj(internal);
}

// Lines are broken only between objects, once the line has passed 45 bytes, and the count
// starts again after every outline record.
TEST_F(TextOperationTest, LongBodiesContinueBetweenObjects) {
  std::string terms;
  // The 24 terms and their 23 plus signs make 158 bytes, far more than the 45 after which a line
  // may break, so several breaks are needed. The short a=b that follows shows the count starting
  // again.
  for (int i = 1; i <= 24; ++i) terms += (i > 1 ? "+term" : "term") + std::to_string(i);
  Append(Root(), {NewAssumption(Parse(terms)), NewAssumption(Parse("a=b"))});
  std::string text = TextOf(Root());
  EXPECT_TRUE(MatchesGolden("text_continuation.txt", text));
  // A break is a tilde, CR, LF and a space, four bytes, so at + 4 is the first character of the
  // continued line. It has to begin a term, not an operator. The loop passes when there is no
  // break at all; the golden file is what proves that there are some.
  for (size_t at = text.find("~\r\n "); at != std::string::npos; at = text.find("~\r\n ", at + 1))
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(text[at + 4]))) << text.substr(at);
}

TEST_F(TextOperationTest, PropositionRecordsMatchGolden) {
  ObjHandle definition = NewAssumption(Parse("x^2+1=y"));
  // Flags and the error number are written straight into the words of the record, so that the text
  // must carry states which building the statements does not give.
  Slot(definition, kStatementFlagsWord).uint32 = kStatementDefinition;
  ObjHandle derived = MakeConclusion(Parse("y-1=x^2"), {definition});
  Slot(derived, kStatementFlagsWord).uint32 = kStatementDirty;
  Slot(derived, kStatementErrorWord).int32 = 755;

  ObjHandle theory = NewCaseTheory();
  ObjHandle inCase = NewAssumption(Parse("x>0"));
  // One source lies in the same case theory and the other outside it, so the steps have to name
  // places at different depths.
  ObjHandle caseResult = MakeConclusion(Parse("sqrt(y-1)=x"), {inCase, derived});
  Hdr(caseResult).outlineLevel = 1;
  Hdr(caseResult).flags = kObjCollapsed | kObjLocked;
  Append(theory, {inCase, caseResult});
  Hdr(theory).outlineLevel = 1;

  ObjHandle pageBreak = NewObj('B', 0);
  ObjHandle constant = NewDeclaration(NewName("c"), kKindConstant);
  SetDeclBehaviour(constant, 1);
  ObjHandle independence = NewIndependence(Parse("x"), kIndependentOfAll);
  ObjHandle rule = NewUserRule(NewProduct(NewWildcard('a'), NewZero()), NewZero());
  SetRuleComputation(rule, kRuleSimplify);
  ObjHandle inlineRule = NewUserRule(Parse("u"), Parse("v"));
  Hdr(inlineRule).outlineLevel = kOutlineInline;
  ObjHandle table = NewRealTable(0, 1, 0, nullptr);
  SetChild(table, 0, Parse("g(t)"));
  ObjHandle comment = NewTestComment();

  // Sources are written as places in the notebook, so everything must be in it before the text is
  // made. The order here is also the order in the golden file.
  Append(Root(), {definition, derived, theory, pageBreak, constant, independence, rule,
                  inlineRule, table, comment});
  EXPECT_TRUE(MatchesGolden("text_propositions.txt", TextOf(Root(), false, /*steps=*/true)));
}

TEST_F(TextOperationTest, ConclusionsCarryStepsOnlyWhenAsked) {
  ObjHandle source = NewAssumption(Parse("a=b"));
  ObjHandle derived = MakeConclusion(Parse("b=a"), {source});
  Append(Root(), {source, derived});
  // The steps follow the finished record after ~s; without them the text is the same up to that
  // point. The child on its own gives the bare expression with no record marks.
  EXPECT_EQ(TextOf(derived, false, /*steps=*/true), "~A(b=a)~p0\r\n0 ~s^ _");
  EXPECT_EQ(TextOf(derived, false, /*steps=*/false), "~A(b=a)~p0\r\n0 ");
  EXPECT_EQ(TextOf(ChildAt(derived, 0)), "b=a");
}

TEST_F(TextOperationTest, DeclarationAndRuleLettersOutsideTheirChoices) {
  ObjHandle decl = NewDeclaration(NewName("z"), kKindVariable);
  // Neither the kind 0 nor the computation 4 below has a letter. The writer puts ? in its place
  // and goes on, whereas an unknown object type stops it.
  Decl(decl).kind.value = 0;
  ObjHandle rule = NewUserRule(Parse("u"), Parse("v"));
  SetRuleComputation(rule, 4);
  Append(Root(), {decl, rule});
  EXPECT_EQ(TextOf(decl), "~V?-0 (z)~p0\r\n0 ");
  EXPECT_EQ(TextOf(rule), "~H?(u):(v)~p0\r\n0 ");
}

// A source that is no longer in the notebook: alert 796 once, an empty path in its place, and
// the remaining sources still written, so the record keeps its count.
TEST_F(TextOperationTest, UnplacedSourceIsReportedAndKeepsTheRecordWhole) {
  // Two of the four sources will have no place: detached is alive but never put into the notebook,
  // and released is freed after the conclusion was built on it.
  ObjHandle first = NewAssumption(Parse("a=1"));
  ObjHandle detached = NewAssumption(Parse("b=2"));
  ObjHandle released = NewAssumption(Parse("c=3"));
  ObjHandle last = NewAssumption(Parse("d=4"));
  ObjHandle derived = MakeConclusion(Parse("a+b+c+d=10"), {first, detached, released, last});
  DisposeObj(released);
  Append(Root(), {first, last, derived});
  std::string text = TextOf(Root(), false, true);
  // Each place is a list of indexes ended by -1. After the count of 4 come the conclusion itself
  // (2 -1), first (0 -1), two empty places for detached and released (-1 -1) and last (1 -1).
  // Leaving the empty ones out would make the count wrong for a reader.
  EXPECT_NE(text.find("~c4\r\n2 -1 0 -1 -1 -1 1 -1 "), std::string::npos) << text;
  // Two sources are missing, yet the alert is shown once for the whole text.
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text.rfind("You've hit the dreaded SAVE SPOT error.", 0), 0u);
  // Not in the notebook, so nothing else frees it.
  DisposeObj(detached);
}

// Graphs are written with their box, settings, range children and plots; plots with their
// choices and colour. The record's numbers count toward the line length.
TEST_F(TextOperationTest, GraphRecordsCarryBoxChildrenAndPlots) {
  ObjHandle graph = NewGraphRecord('G');
  // The text gives each pair of the box in the opposite order: 10, 20, 310, 220 is written as 20
  // 10 220 310.
  GraphOf(graph).box = Zone{10, 20, 310, 220, 0, 0};
  // A new graph already has a child here, so the old one is taken out and freed before its place
  // is filled.
  DisposeObj(TakeChild(graph, 71));
  SetChild(graph, 71, Parse("x=0:1"));
  ObjHandle curve = NewPlotRecord('L');
  // Colours are written in decimal: 0xFF0000 appears as 16711680.
  SetPlotColour(curve, 0xFF0000);
  SetChoiceByValue(PlotOf(curve).choice[0], kLineStyleMenu, 3);
  DisposeObj(TakeChild(curve, 1));
  SetChild(curve, 1, Parse("x^2"));
  // Children 71 to 75 are the five written in parentheses after the settings, so 76 puts the curve
  // directly behind them.
  InsertChild(graph, 76, curve);
  Append(Root(), {graph});
  // The break shows that the numbers are counted. With line ends included, 44 bytes stand before
  // the third child and 48 before the fourth, so the fourth is the first to find the line past 45.
  EXPECT_EQ(TextOf(graph),
            "~G20 10 220 310\r\n0 1 5 4 10\r\n(x=0...1):(?):(?):(~\r\n ?):(?)"
            "~L3 16711680 ? (x^2):(?)~p0\r\n0 ~t~p0\r\n0 ");
}

TEST_F(TextOperationTest, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  std::string saved = previous ? previous : "C";
  // Either locale will do, since both write a decimal comma; the second is tried only when the
  // first is not installed.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  ObjHandle real = NewReal(2.5);
  EXPECT_EQ(TextOf(real), "2.5");
  DisposeObj(real);
  // The locale belongs to the whole process. The check above is an EXPECT, so this line is reached
  // even when it fails.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace zv::test
