#include "tests/algebra/poly_test_support.h"
#include "algebra/poly_factor.h"
#include "algebra/questions.h"
namespace zv::test {
TEST_F(PolyTest, Probe) {
  SkipLeakCheck();
  for (const char* t : {"x^4+3*x+5", "x^4+0.5*x^3+3*x+5"}) {
  host.AnswerNextBigExpand(kBigExpandYes);
  ObjHandle e = Parse(t);
  FindPolyVar(e);
  ObjHandle f;
  int id = 0;
  try { id = RunGuarded([&]{ f = FactorPolynomial(e); std::cout << Print(f) << "\n"; }); }
  catch (std::exception& ex) { std::cout << "std exception " << ex.what() << "\n"; }
  catch (...) { std::cout << "other exception\n"; }
  std::cout << "id " << id << "\n";
  }
}
}
