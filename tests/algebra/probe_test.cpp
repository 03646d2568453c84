/*
 * Prints what FactorStep makes of a fixed list of expressions, each with the id RunGuarded
 * returns. Nothing is asserted, and a step that raises leaves the printed result empty.
 */
#include "tests/algebra/poly_test_support.h"
#include "algebra/factor_commands.h"
#include "core/constructors.h"
#include "core/numbers.h"
namespace zv::test {
TEST_F(PolyTest, Probe) {
  SkipLeakCheck();
  for (const char* t : {"x-x", "0*x^2+0", "2*x-2*x+1", "0*x+1", "x^2*0", "1.0", "0.0", "x/x", "0/x", "(x^2-1)/(x-1)", "x^2-2", "x^2-x", "a*x^2-a", "x^4+x^2", "x^6-1", "-x^2+1", "2.5*x^2-2.5"}) {
    ObjHandle e = Parse(t);
    std::string out;
    int id = RunGuarded([&]{ ObjHandle f = FactorStep(e); out = Print(f); DisposeObj(f); });
    std::cout << t << " -> " << out << " id " << id << "\n";
  }
}
}
