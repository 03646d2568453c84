// Integration: the constant rule, the handler of each record type, definite integrals, the
// rational integrals of Expand.
#include "algebra/integral.h"

#include "algebra/expand.h"
#include "algebra/integral_table.h"
#include "core/current_document.h"
#include "tests/algebra/calculus_test_support.h"

namespace zv::test {
namespace {

class IntegralTest : public CalculusTest {
 protected:
  void TearDown() override {
    FreeIntegralTables();
    ForgetRefusedIntegrand();
    gAutoCasingOn = 0;
    CalculusTest::TearDown();
  }
};

TEST_F(IntegralTest, Scratch) {
  for (const char* t : {"integral(5*d*x)", "integral(x*d*x)", "integral((2*x+1)^3*d*x)", "integral(2^x*d*x)",
                        "integral(1/x*d*x)", "integral(sin(3*x)*d*x)", "integral(sin(x^2)*d*x)",
                        "integral(x*sin(x)*d*x)", "integral(1/(x^2+1)*d*x)", "integral(pd(x)*y*d*x)",
                        "integral(d*y)", "integral(x^2,0,1)", "integral(x^2*d*x,0,1)", "integral(abs(x)*d*x)",
                        "integral(sqrt(2*x+1)*d*x)", "integral(x^(-1)*d*x)", "integral(c*x*y*d*x)",
                        "integral(x*d*x)+integral(e^x*d*x)"}) {
    std::printf("%s -> %s\n", t, Simplify(t).c_str());
  }
}

}  // namespace
}  // namespace zv::test
