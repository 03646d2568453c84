#include "algebra/order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "algebra/commute.h"
#include "algebra/equiv.h"
#include "algebra/sum_term_codes.h"
#include "algebra/sum_term_keys.h"
#include "algebra/term_list.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/declarations.h"
#include "core/number_text.h"
#include "core/numbers.h"
#include "tests/algebra/algebra_test_support.h"

namespace zv::test {
namespace {

class OrderTest : public AlgebraTest {
 protected:
  int Compare(OrderComparator comparator, const char* a, const char* b) {
    ObjHandle x = Parse(a), y = Parse(b);
    int r = comparator(x, y);
    DisposeObj(x);
    DisposeObj(y);
    return r;
  }
};

// Terms parsed from text with their sum-term keys; freed with the object.
struct KeyedTerms {
  template <size_t N>
  explicit KeyedTerms(const char* const (&texts)[N]) {
    for (const char* t : texts) {
      parsed.push_back(Parse(t));
      keys.push_back(MakeSumTermKey(parsed.back(), Commute(parsed.back())));
    }
  }
  ~KeyedTerms() {
    for (ObjHandle e : parsed) DisposeObj(e);
  }
  KeyedTerms(const KeyedTerms&) = delete;
  KeyedTerms& operator=(const KeyedTerms&) = delete;
  std::vector<ObjHandle> parsed;
  std::vector<SumTermKey> keys;
};

struct OrderCase {
  OrderComparator comparator;
  const char* a;
  const char* b;
  int expected;
};

TEST_F(OrderTest, ComparesAsTheRanksAndHandlersSay) {
  const OrderCase cases[] = {
      {SumTermOrder, "x^2", "x", kOrderFirst},     // a power before its base
      {SumTermOrder, "x^3", "x^2", kOrderFirst},   // exponents: integers descending
      {SumTermOrder, "A", "x", kOrderFirst},       // a higher class first in sums
      {Order, "7", "3", kOrderFirst},
      {Order, "2.5", "7.5", kOrderFirst},
      {Order, "a", "b", kOrderFirst},
      {Order, "x", "x1", kOrderFirst},
      {Order, "x", "x", kOrderSame},
      {Order, "?", "?", kOrderSame},
      {FactorOrder, "pi", "i", kOrderFirst},       // the imaginary unit goes last
      {FactorOrder, "i", "pi", kOrderAfter},
      {FactorOrder, "x", "x+1", kOrderFirst},      // a name before a sum
      {FactorOrder, "2", "x", kOrderFirst},        // a lower class first in products
      {FactorOrder, "x", "sqrt(2)", kOrderAfter},  // constants before variables
      {FactorOrder, "y", "sqrt(y)", kOrderFirst},  // a plain factor before a root
      {FactorOrder, "x^2", "x", kOrderAfter},
  };
  for (const OrderCase& c : cases)
    EXPECT_EQ(Compare(c.comparator, c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_EQ(CompareText("10", "9"), kOrderFirst);
  EXPECT_EQ(CompareText("ab", "a"), kOrderAfter);
  EXPECT_EQ(CompareText("\xB0", "a"), kOrderFirst);  // signed bytes
}

ObjHandle NewRawReal(double value) {
  ObjHandle r = NewObj('r', sizeof(double));
  RealPayload(r) = value;
  return r;
}

// The comparators are no strict weak order: an undefined real goes first against anything,
// both ways round. The sort must stay in bounds, keep every entry and finish.
TEST_F(OrderTest, SortIsSafeWithUndefinedReals) {
  TermList list(64, '+');
  double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {3, nan, 1, nan, 2, nan, nan, 0.5, 7, nan};
  for (double v : values) AppTermRaw(list, 1, 1, NewRawReal(v));
  SortTermList(list, 0, list.Count(), Order);
  ASSERT_EQ(list.Count(), 10);
  int nans = 0;
  for (const TermEntry& entry : list.entries) nans += std::isnan(RealPayload(entry.term));
  EXPECT_EQ(nans, 5);
}

TEST_F(OrderTest, SortOfManyEqualTermsKeepsThemAndMergesIntoOne) {
  ObjHandle x = Parse("x");
  TermList list(kMaxNaryChildren, '+');
  for (int i = 0; i < kMaxNaryChildren; ++i) AppTermRaw(list, 1, 1, DupObj(x));
  SortTermList(list, 0, list.Count(), SumTermOrder);
  MergeTermList(list);
  EXPECT_EQ(list.entries.back().num, kMaxNaryChildren);
  for (int i = 0; i + 1 < list.Count(); ++i) EXPECT_EQ(list.entries[static_cast<size_t>(i)].num, 0);
  DisposeObj(x);
}

TEST_F(OrderTest, SortIsStableForTermsThatCompareEqual) {
  TermList list(8, '*');
  for (int i = 0; i < 4; ++i) AppTermRaw(list, i + 1, 1, NewQuestion());
  SortTermList(list, 0, list.Count(), Order);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.entries[static_cast<size_t>(i)].num, i + 1);
}

// Terms of every shape the keys read and of some they do not: the keys' answer, where they
// give one, is the comparator's for every ordered pair.
TEST_F(OrderTest, SumTermKeysAgreeWithTheComparator) {
  const char* terms[] = {"x",       "y",       "i",         "2",         "7",       "x^2",
                         "x^3",     "y^2",     "x^y",       "2^x",       "x^i",     "i^2",
                         "x*y",     "y*x",     "x^2*y",     "y*x^2",     "x*y^3",   "x^2*y^2*z",
                         "x*y*z*a", "i*x",     "x*i",       "2*x",       "x*2",     "x^2*2",
                         "sqrt(x)", "x^(1/2)", "x^2.5",     "2.5*x",     "A",       "A*x",
                         "x^2*A",   "sin(x)",  "sin(x)*x",  "x*sin(x)",  "(x+1)^2", "x^2*x",
                         "a",       "b",       "x1",        "x^(-2)",    "-x",      "x^2*y^2",
                         "y*z",     "x*y*z",   "x^2*y*z",   "y^2*z",     "x*y^2*z", "x*z"};
  KeyedTerms keyed(terms);
  const std::vector<ObjHandle>& parsed = keyed.parsed;
  const std::vector<SumTermKey>& keys = keyed.keys;
  int settled = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    for (size_t j = 0; j < keys.size(); ++j) {
      int expected = SumTermOrder(parsed[i], parsed[j]);
      int fromKeys = SumTermKeyOrderOrZero(keys[i], keys[j]);
      if (fromKeys != 0) {
        ++settled;
        EXPECT_EQ(fromKeys, expected) << terms[i] << " vs " << terms[j];
      }
      EXPECT_EQ(SumTermKeyOrder(keys[i], keys[j]), expected) << terms[i] << " vs " << terms[j];
    }
  }
  EXPECT_GT(settled, static_cast<int>(keys.size() * keys.size() / 2));
}

// Terms whose keys describe them whole, integers and constants among them: their codes order
// them as their keys do, equal codes for the same term, and show two terms' factors the same
// just where the keys find the terms equal; one term the keys do not describe, or an integer too
// large for the codes, leaves the whole sum without codes.
TEST_F(OrderTest, SumTermCodesOrderAsTheKeys) {
  const char* terms[] = {"x",     "y",      "2",       "7",       "12",        "x^2",     "x^3",
                         "y^2",   "x^y",    "2^x",     "x^i",     "i^2",       "i",       "x*y",
                         "y*x",   "x^2*y",  "y*x^2",   "x*y^3",   "x^2*y^2*z", "2*x",     "x*2",
                         "x^2*2", "A",      "A*x",     "x^2*A",   "x^2*x",     "a",       "b",
                         "x1",    "pi",     "e*x",     "x^2*y^2", "y*z",       "x*y*z",   "x^2*y*z",
                         "y^2*z", "x*y^2*z", "x*z",    "z",       "y*z^5",     "x^12",    "x^5*y"};
  KeyedTerms keyed(terms);
  SumTermCoder coder;
  ASSERT_TRUE(coder.Make(keyed.keys));
  const std::vector<uint64_t>& codes = coder.Codes();
  ASSERT_EQ(codes.size(), keyed.keys.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    for (size_t j = 0; j < codes.size(); ++j) {
      int fromCodes = codes[i] < codes[j] ? kOrderFirst : codes[i] > codes[j] ? kOrderAfter : kOrderSame;
      EXPECT_EQ(fromCodes, SumTermKeyOrderOrZero(keyed.keys[i], keyed.keys[j]))
          << terms[i] << " vs " << terms[j];
      EXPECT_EQ(coder.SameFactors(codes[i], codes[j]),
                SumTermKeysEquality(keyed.keys[i], keyed.keys[j]) == KeyEquality::kEqual)
          << terms[i] << " vs " << terms[j];
    }
  }
  const char* unkeyed[] = {"x", "y*x", "sin(x)"};
  const char* hugeExponent[] = {"x", "y*x", "x^1000000000"};
  KeyedTerms mixed(unkeyed), huge(hugeExponent);
  for (const KeyedTerms* uncoded : {&mixed, &huge}) {
    EXPECT_FALSE(coder.Make(uncoded->keys));
    EXPECT_TRUE(coder.Codes().empty());
  }
}

// The order of two names as factors, from their classes and declarations alone, is the one the
// factor comparator gives them.
TEST_F(OrderTest, NameFactorOrderAgreesWithTheFactorOrder) {
  DeclareTestName("c", kKindConstant);
  const char* names[] = {"x", "y", "a", "x1", "c", "pi", "e", "A"};
  for (const char* a : names) {
    for (const char* b : names) {
      ObjHandle x = Parse(a), y = Parse(b);
      int ca = Commute(x), cb = Commute(y);
      EXPECT_EQ(NameFactorOrder(x, ca, y, cb), FactorOrderOfClasses(x, ca, y, cb))
          << a << " vs " << b;
      DisposeObj(x);
      DisposeObj(y);
    }
  }
}

// Where the keys of two sum terms show them equal or unequal, ExprEqual agrees, and the keys of
// whole-described terms answer most pairs.
TEST_F(OrderTest, SumTermKeysShowEqualityAsExprEqualFindsIt) {
  const char* terms[] = {"x",     "x",     "y",     "2",       "2",      "7",       "x^2",
                         "x^2",   "x^3",   "2^x",   "x^y",     "x*y",    "x*y",     "y*x",
                         "x^2*y", "x^2*y", "x*y^2", "x*y*z",   "x*y*z",  "i",       "i*x",
                         "x*i",   "2.5*x", "x^2.5", "sqrt(x)", "sin(x)", "(x+1)^2", "x*y*z*a"};
  KeyedTerms keyed(terms);
  const std::vector<ObjHandle>& parsed = keyed.parsed;
  const std::vector<SumTermKey>& keys = keyed.keys;
  int shown = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    for (size_t j = 0; j < keys.size(); ++j) {
      KeyEquality known = SumTermKeysEquality(keys[i], keys[j]);
      if (known == KeyEquality::kUnknown) continue;
      ++shown;
      EXPECT_EQ(ExprEqual(parsed[i], parsed[j]), known == KeyEquality::kEqual)
          << terms[i] << " vs " << terms[j];
    }
  }
  EXPECT_GT(shown, static_cast<int>(keys.size() * keys.size() / 3));
}

// The keyed sort of sum terms puts a long list of mixed terms in the order the plain sort does.
TEST_F(OrderTest, KeyedSortOfSumTermsMatchesThePlainSort) {
  const char* shapes[] = {"x^%d", "y^%d*x", "%d*x*y", "x^%d*y^2*z", "sin(x)^%d", "x^(1/%d)",
                          "%d",   "y^%d",   "x*i^%d", "a^%d*b*x*y", "z^%d.5",    "2^x*x^%d"};
  TermList keyed(4096, '+'), plain(4096, '+');
  uint32_t state = 7;
  for (int k = 0; k < 3000; ++k) {
    state = state * 1664525u + 1013904223u;
    char text[32];
    std::snprintf(text, sizeof text, shapes[(state >> 8) % 12], static_cast<int>(state >> 20) % 9 + 1);
    AppTermRaw(keyed, k, 1, Parse(text));
    AppTermRaw(plain, k, 1, Parse(text));
  }
  SortSumTerms(keyed, 0, keyed.Count());
  SortTermList(plain, 0, plain.Count(), SumTermOrder);
  for (int k = 0; k < keyed.Count(); ++k)
    ASSERT_EQ(keyed.entries[static_cast<size_t>(k)].num, plain.entries[static_cast<size_t>(k)].num)
        << "at " << k;
}

// Input partly in order already, so that the keyed sort leaves runs in order as they are:
// the sorted terms in two swapped halves, one block reversed and repeats of some terms.
TEST_F(OrderTest, KeyedSortOfPartlySortedSumTermsMatchesThePlainSort) {
  const char* shapes[] = {"x^%d", "y^%d*x", "%d*x*y", "sin(x)^%d", "x^(1/%d)", "%d", "a^%d*b*x*y"};
  TermList sorted(2048, '+');
  uint32_t state = 11;
  for (int k = 0; k < 1500; ++k) {
    state = state * 1664525u + 1013904223u;
    char text[32];
    std::snprintf(text, sizeof text, shapes[(state >> 8) % 7], static_cast<int>(state >> 20) % 40 + 1);
    AppTermRaw(sorted, k, 1, Parse(text));
  }
  SortTermList(sorted, 0, sorted.Count(), SumTermOrder);
  std::vector<int> order;
  for (int k = 750; k < 1500; ++k) order.push_back(k);
  for (int k = 0; k < 750; ++k) order.push_back(k);
  std::reverse(order.begin() + 300, order.begin() + 420);
  for (int k = 0; k < 1500; k += 97) order.push_back(k);
  TermList keyed(2048, '+'), plain(2048, '+');
  for (size_t k = 0; k < order.size(); ++k) {
    ObjHandle term = sorted.entries[static_cast<size_t>(order[k])].term;
    AppTermRaw(keyed, static_cast<int32_t>(k), 1, DupObj(term));
    AppTermRaw(plain, static_cast<int32_t>(k), 1, DupObj(term));
  }
  SortSumTerms(keyed, 0, keyed.Count());
  SortTermList(plain, 0, plain.Count(), SumTermOrder);
  for (int k = 0; k < keyed.Count(); ++k)
    ASSERT_EQ(keyed.entries[static_cast<size_t>(k)].num, plain.entries[static_cast<size_t>(k)].num)
        << "at " << k;
}

// Sums whose keys describe every term sort by their codes: monomials with small and large
// exponents; integer powers of so many bases and exponents that the codes leave no room
// for the places beside them; and each sum again once in order. The order is the plain sort's,
// like terms in the order they came.
TEST_F(OrderTest, CodedSortOfSumTermsMatchesThePlainSort) {
  const int32_t exponents[] = {1, 2, 3, 5, 9, 255, 256, 300, 2000, 70000};
  auto monomial = [&](uint32_t r) {
    if (r % 7 == 0) return NewPower(Parse("x"), NewInt(exponents[(r >> 12) % 10]));
    ObjHandle product = NewNary('*', 3);
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
      SetChild(product, i, NewPower(Parse(names[i]), NewInt(exponents[(r >> (4 * i)) % 10])));
    return product;
  };
  auto integerPower = [](uint32_t r) {
    return NewPower(NewInt(static_cast<int32_t>(r % 69 + 2)),
                    NewInt(static_cast<int32_t>(r >> 12) % 20000 + 1));
  };
  for (auto make : {std::function<ObjHandle(uint32_t)>(monomial),
                    std::function<ObjHandle(uint32_t)>(integerPower)}) {
    TermList keyed(8192, '+'), plain(8192, '+');
    uint32_t state = 3;
    for (int k = 0; k < 5000; ++k) {
      state = state * 1664525u + 1013904223u;
      ObjHandle term = make(state >> 4);
      AppTermRaw(keyed, k, 1, term);
      AppTermRaw(plain, k, 1, DupObj(term));
    }
    SortTermList(plain, 0, plain.Count(), SumTermOrder);
    for (int pass = 0; pass < 2; ++pass) {
      SortSumTerms(keyed, 0, keyed.Count());
      for (int k = 0; k < keyed.Count(); ++k)
        ASSERT_EQ(keyed.entries[static_cast<size_t>(k)].num,
                  plain.entries[static_cast<size_t>(k)].num)
            << "pass " << pass << " at " << k;
    }
  }
}

// Numbers typed as text ('n') against the integers and reals core's conversion makes of the same
// texts: reals go smaller first by the value the text reads as, integers larger first, number
// texts by their text; the kinds stand in a fixed order (integers, texts, reals) whatever the
// values; and the sum-term keys order them all as the comparator does.
TEST_F(OrderTest, NumberTextsAndTheirConvertedNumbersKeepOneCanonicalOrder) {
  const char* texts[] = {"10", "9", "2.5", "2.50", "0.001", "1\2203", "123456789012", "0", "7"};
  std::vector<ObjHandle> numbers;
  std::vector<double> values;
  for (const char* text : texts) {
    ObjHandle typed = NewNumberText(text);
    ObjHandle converted = NewNumberText(text);
    ConvertNumberText(converted);
    for (ObjHandle n : {typed, converted}) {
      numbers.push_back(n);
      values.push_back(ParseNumberText(text));
    }
  }
  auto kind = [](ObjHandle e) { return TypeOf(e) == 'i' ? 0 : TypeOf(e) == 'n' ? 1 : 2; };
  std::vector<SumTermKey> keys;
  for (ObjHandle n : numbers) keys.push_back(MakeSumTermKey(n, Commute(n)));
  for (size_t i = 0; i < numbers.size(); ++i) {
    for (size_t j = 0; j < numbers.size(); ++j) {
      const ObjHandle a = numbers[i], b = numbers[j];
      const double x = values[i], y = values[j];
      const int order = Order(a, b);
      SCOPED_TRACE(std::string(1, static_cast<char>(TypeOf(a))) + " " + texts[i / 2] + " vs " +
                   static_cast<char>(TypeOf(b)) + " " + texts[j / 2]);
      if (kind(a) != kind(b)) {
        EXPECT_EQ(order, kind(a) < kind(b) ? kOrderFirst : kOrderAfter);
      } else if (TypeOf(a) == 'r') {
        EXPECT_EQ(order, x < y ? kOrderFirst : x > y ? kOrderAfter : kOrderSame);
      } else if (TypeOf(a) == 'i') {
        EXPECT_EQ(order, x > y ? kOrderFirst : x < y ? kOrderAfter : kOrderSame);
      } else {
        EXPECT_EQ(order, CompareText(texts[i / 2], texts[j / 2]));
      }
      EXPECT_EQ(Order(b, a), order == kOrderFirst   ? kOrderAfter
                             : order == kOrderAfter ? kOrderFirst
                                                    : kOrderSame);
      EXPECT_EQ(SumTermKeyOrder(keys[i], keys[j]), SumTermOrder(a, b));
    }
  }
  for (ObjHandle n : numbers) DisposeObj(n);
}

}  // namespace
}  // namespace zv::test
