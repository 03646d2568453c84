// Simplify of large generated sums: the canonical text stays what it was when it was recorded
// (tests/fixtures/large_sum_simplified.txt), and simplifying the result again changes nothing.
// A change of the canonical order made on purpose records the new text there: the one line
// Simplify(GeneratedSum(3000, 14)) prints.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

// A sum of `count` terms of many shapes, from a fixed pseudo-random sequence: powers and
// products of names with integer, rational, real and imaginary coefficients, roots, functions,
// sums as factors, constants, and repeats that merge.
std::string GeneratedSum(int count, uint32_t seed) {
  uint32_t state = seed;
  auto next = [&state](uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % bound);
  };
  const char* names[] = {"x", "y", "z", "a", "b"};
  std::ostringstream text;
  for (int t = 0; t < count; ++t) {
    int k = next(9) + 1, e = next(12) + 1, f = next(4) + 1;
    const char* u = names[next(5)];
    const char* v = names[next(5)];
    if (t > 0) text << (next(4) == 0 ? "-" : "+");
    switch (next(14)) {
      case 0: text << k << "*" << u << "^" << e; break;
      case 1: text << k << "*" << u << "^" << e << "*" << v << "^" << f; break;
      case 2: text << u << "^" << e << "*" << v; break;
      case 3: text << k << "/" << (f + 1) << "*" << u << "^" << e; break;
      case 4: text << k << ".5*" << u << "^" << e; break;
      case 5: text << k; break;
      case 6: text << k << "*sqrt(" << u << ")"; break;
      case 7: text << u << "^(" << f << "/" << (f + 1) << ")"; break;
      case 8: text << k << "*sin(" << u << ")^" << f; break;
      case 9: text << k << ".25"; break;
      case 10: text << k << "*i*" << u; break;
      case 11: text << "(" << u << "+" << v << ")^" << f; break;
      case 12: text << u << "*" << v << "*" << names[next(5)]; break;
      default: text << k << "*" << u << "^" << (e + 12) << "*" << v; break;
    }
  }
  return text.str();
}

std::string Expected() {
  std::ifstream in(ZV_FIXTURES_DIR "/large_sum_simplified.txt");
  std::string line;
  std::getline(in, line);
  return line;
}

class LargeSumTest : public AlgebraTest {};

TEST_F(LargeSumTest, SimplifyGivesTheRecordedTextAndIsAFixedPoint) {
  std::string once = Simplify(GeneratedSum(3000, 14));
  EXPECT_EQ(once, Expected());
  EXPECT_EQ(Simplify(once), once);
}

// Sums of one shape, large enough that every merge level of the sort runs: simplifying the
// printed result again gives the same text.
TEST_F(LargeSumTest, SimplifyTwiceIsOnce) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::string once = Simplify(GeneratedSum(1200, seed));
    ASSERT_NE(once.rfind("fail", 0), 0u) << once;
    EXPECT_EQ(Simplify(once), once) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zv::test
