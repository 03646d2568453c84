// Expand, MiniExpand, Collect and Simplify of products interrupted at every poll they reach:
// each run ends with 594 or the uninterrupted result, and leaves the record pool as it found it.
#include "algebra/collect.h"
#include "algebra/expand.h"
#include "algebra/questions.h"
#include "core/declarations.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/fault_injection.h"

namespace zv::test {
namespace {

// Runs each pair of operation and input from the table below as a test of its own, leaving the
// interrupting and the pool check to ExpectInterruptsLeaveThePool. SetUp gives the cases a common
// start: it resets the remembered answer on big expansions and gives k, n, c and x their rows in
// the knowledge table. TearDown clears those rows again, so no case sees the knowledge of another.
class OperationFaultTest : public AlgebraTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    // This answer is kept outside the fixture, so without the reset a case could run on what an
    // earlier one left there.
    RememberedBigExpandAnswers().expand = 0;
    // Summation variables take values while an iteration is written out; Collect gathers x.
    for (const char* name : {"k", "n", "c", "x"})
      DeclareKnowledge(DeclareTestName(name, kKindVariable), kClassVariable);
  }
  void TearDown() override {
    // The rows were made from declarations, so they go while the base fixture is still up.
    ClearKnowledge();
    AlgebraTest::TearDown();
  }
};

TEST_P(OperationFaultTest, EveryInterruptLeavesThePoolAsItWas) {
  ExpectInterruptsLeaveThePool(GetParam().operation, GetParam().input);
}

// The inputs lead an operation down different paths: a sum with bounds 1 to 4 beside one from n+1
// to c*n, and dot products of equal lengths beside one of lengths 2 and 3. With no name generator
// given, the tests are numbered by position, so a case inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(
    Operations, OperationFaultTest,
    ::testing::Values(FaultCase{"expand", ExpandStep, "(a+b)^4*(x-1)"},
                      FaultCase{"expand", ExpandStep, "(x+1)*(x+2)*(x+3)*(y+z)"},
                      FaultCase{"expand", ExpandStep, "sum(k,1,4)*x^k*(x+k)"},
                      FaultCase{"expand", ExpandStep, "sum(k,n+1,c*n)*5"},
                      FaultCase{"expand", ExpandStep, "iprod(x+k,k,1,3)"},
                      FaultCase{"expand", ExpandStep, "log(a*b*c)+sqrt(a*b)*abs(a/b)"},
                      FaultCase{"expand", ExpandStep, "dot([a,b,c],[x,y,z])*(A*B)^(-2)"},
                      FaultCase{"expand", ExpandStep, "dot([a,b],[x,y,z])+(x+1)^2"},
                      FaultCase{"miniexpand", MiniExpandStep, "(a+b)*(c+x)*(x-1)"},
                      FaultCase{"collect", CollectObj, "6*x^2+9*x+3*x*y"},
                      FaultCase{"collect", CollectObj, "a*x^(-2)+b*x^(-1)+A*x*B+A*y*B"},
                      FaultCase{"collect", CollectObj, "12*x^3+a^(b+c)"},
                      FaultCase{"collect", CollectObj, "at(integral(x^2),x=0,x=1)"},
                      FaultCase{"collect", CollectObj, "(x+1)^(a*b*c)"},
                      FaultCase{"collect", CollectObj, "(x+1)^(-3)"},
                      FaultCase{"collect", CollectObj, "(x+1)^(a+b+c)"},
                      FaultCase{"simplify", AutoSimplify, "(x+1)^2*(x+1)*x^3*y/(x*y^2)"},
                      FaultCase{"simplify", AutoSimplify, "2*x*sqrt(72)*x^(1/2)*3*root(-8,3)"},
                      FaultCase{"simplify", AutoSimplify, "[1,2;3,4]*[x,y;1,2]*x*(x+1)^2"},
                      FaultCase{"simplify", AutoSimplify, "(a*b)^3*(a/b)^2*abs(a*b)*f(x)^2"},
                      FaultCase{"simplify", AutoSimplify, "y=a/b"},
                      FaultCase{
                          "simplify", AutoSimplify,
                          "(6/3)*y*z-(4/6)*x*y^2-(2/2)*x*y*z+(3/1)*x+3*x^2+y*x-x^0*y+(1/2)*z-5"}));

}  // namespace
}  // namespace zv::test
