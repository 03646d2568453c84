// The canonical order over generated terms and factors (names, numbers, powers and roots, sums,
// negations, functions, products, matrices), as written and as Simplify leaves them: each
// comparator must be antisymmetric and transitive, or sorting a product or sum could give a
// different order on every pass.
#include <random>
#include <string>
#include <vector>

#include "algebra/order.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

class TermGenerator {
 public:
  explicit TermGenerator(unsigned seed) : rng_(seed) {}

  std::string Term(int depth) {
    if (depth == 0) return Leaf();
    std::string a = Term(depth - 1), b = Term(depth - 1);
    switch (Pick(13)) {
      case 0:
        return "(" + a + "+" + b + ")";
      case 1:
        return "(" + a + "-" + b + ")";
      case 2:
        return "(" + a + "*" + b + ")";
      case 3:
        return "(-" + a + ")";
      case 4:
        return "(" + a + ")^" + std::to_string(2 + Pick(2));
      case 5:
        return "(" + a + ")^(-1)";
      case 6:
        return "(" + a + ")^(1/" + std::to_string(2 + Pick(2)) + ")";
      case 7:
        return "sqrt(" + a + ")";
      case 8:
        return "(" + a + ")^n";
      case 9:
        return kFunctions[Pick(4)] + std::string("(") + a + ")";
      case 10:
        return "(" + a + "/" + b + ")";
      case 11:
        return "[" + a + "," + b + ";1,0]";
      default:
        return a;
    }
  }

 private:
  static constexpr const char* kFunctions[] = {"sin", "exp", "ln", "abs"};

  std::string Leaf() {
    static const char* const kLeaves[] = {"x",  "y", "z", "a",   "2",  "3", "1/2", "2.5",
                                          "pi", "i", "e", "0.1", "x1", "7", "x_1", "2^x"};
    return kLeaves[Pick(16)];
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
};

class OrderPropertyTest : public AlgebraTest {
 protected:
  void TearDown() override {
    for (ObjHandle e : terms_) DisposeObj(e);
    AlgebraTest::TearDown();
  }

  // Terms as written and as simplified, each text once.
  void Generate(int count) {
    TermGenerator gen(13);
    std::vector<std::string> seen;
    auto add = [&](ObjHandle e) {
      std::string text = Print(e);
      for (const std::string& s : seen)
        if (s == text) return DisposeObj(e);
      seen.push_back(text);
      terms_.push_back(e);
    };
    for (int attempt = 0; static_cast<int>(terms_.size()) < count; ++attempt) {
      std::string text = gen.Term(attempt % 3);
      add(Parse(text));
      ObjHandle simplified = Parse(text);
      if (RunGuarded([&] { simplified = AutoSimplify(simplified); }) == 0) add(simplified);
    }
  }

  // Every pair antisymmetric; every triple transitive in its order and its ties. Reports the
  // first violations.
  void ExpectConsistent(OrderComparator comparator, const char* name) {
    size_t n = terms_.size();
    std::vector<int> r(n * n);
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) r[i * n + j] = comparator(terms_[i], terms_[j]);
    auto at = [&](size_t i, size_t j) { return r[i * n + j]; };
    auto text = [&](size_t i) { return Print(terms_[i]); };
    int faults = 0;
    for (size_t i = 0; i < n && faults < 5; ++i) {
      for (size_t j = 0; j < n && faults < 5; ++j) {
        int mirror = at(i, j) == kOrderFirst   ? kOrderAfter
                     : at(i, j) == kOrderAfter ? kOrderFirst
                                               : kOrderSame;
        if (at(j, i) != mirror) {
          ++faults;
          ADD_FAILURE() << name << " not antisymmetric: " << text(i) << " vs " << text(j) << " "
                        << at(i, j) << "/" << at(j, i);
        }
      }
    }
    for (size_t i = 0; i < n && faults < 10; ++i) {
      for (size_t j = 0; j < n && faults < 10; ++j) {
        int ij = at(i, j);
        if (ij == kOrderAfter) continue;
        for (size_t k = 0; k < n && faults < 10; ++k) {
          int jk = at(j, k);
          if (jk == kOrderAfter) continue;
          // i <= j <= k: i < k unless both are ties.
          int expected = ij == kOrderSame && jk == kOrderSame ? kOrderSame : kOrderFirst;
          if (at(i, k) != expected) {
            ++faults;
            ADD_FAILURE() << name << " not transitive: " << text(i) << " / " << text(j) << " / "
                          << text(k) << ": " << ij << jk << at(i, k);
          }
        }
      }
    }
  }

  std::vector<ObjHandle> terms_;
};

// Products and sums of generated terms simplify to the same text whatever the order of the
// operands, and simplifying again changes nothing. Matrices are left out (a product keeps the
// place of a factor that may not commute, so scalars stay on their side of it), and so are
// decimals (their sums and products round differently in another order).
TEST_F(OrderPropertyTest, ProductsAndSumsAreCanonicalWhateverTheOperandOrder) {
  TermGenerator gen(29);
  int faults = 0;
  for (int n = 0; n < 400 && faults < 8; ++n) {
    std::string a = gen.Term(n % 2), b = gen.Term(1), c = gen.Term(0);
    if ((a + b + c).find_first_of("[.") != std::string::npos) continue;
    const char* op = n % 2 ? "*" : "+";
    std::string forward = Simplify("(" + a + ")" + op + "(" + b + ")" + op + "(" + c + ")");
    std::string backward = Simplify("(" + c + ")" + op + "(" + b + ")" + op + "(" + a + ")");
    if (forward.rfind("fail", 0) == 0) continue;
    std::string again = Simplify(forward);
    if (forward != backward || again != forward) {
      ++faults;
      ADD_FAILURE() << a << op << b << op << c << ": " << forward << " / reversed " << backward
                    << " / again " << again;
    }
  }
}

TEST_F(OrderPropertyTest, FactorOrderIsAntisymmetricAndTransitive) {
  Generate(500);
  ExpectConsistent(FactorOrder, "FactorOrder");
}

TEST_F(OrderPropertyTest, SumTermOrderIsAntisymmetricAndTransitive) {
  Generate(500);
  ExpectConsistent(SumTermOrder, "SumTermOrder");
}

}  // namespace
}  // namespace zv::test
