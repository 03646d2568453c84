// Shared set-up of the numeric tests: a scripted host, error frames, an empty value stack, and
// helpers to push typed values and read back the top entry.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/errors.h"
#include "derive/engine_startup.h"
#include "numeric/complex.h"
#include "numeric/value_stack.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

// A value as a test writes it: an element type and the parts.
struct Value {
  char type;
  double re;
  double im = 0;
};
inline Value Int(int32_t v) { return {kIntElement, static_cast<double>(v)}; }
inline Value Real(double v) { return {kRealElement, v}; }
inline Value Cx(double re, double im) { return {kComplexElement, re, im}; }

inline void Push(const Value& v) {
  switch (v.type) {
    case kIntElement: return PushInt(static_cast<int32_t>(v.re));
    case kRealElement: return PushReal(v.re);
    default: {
      double parts[2] = {v.re, v.im};  // raw, so a zero imaginary part stays complex
      PushValue({kComplexElement, 0, 0, 0}, sizeof parts, parts);
    }
  }
}

// Pushes a rows x cols matrix of one element type, row by row.
inline void PushMatrix(char type, int rows, int cols, const std::vector<double>& values,
                       const std::vector<double>& imaginary = {}) {
  size_t size = ElementSize(type);
  std::vector<uint8_t> data(size * values.size());
  size_t k = 0;
  for (double v : values) {
    uint8_t* p = data.data() + size * k;
    if (type == kIntElement) {
      int32_t i = static_cast<int32_t>(v);
      std::memcpy(p, &i, 4);
    } else {
      std::memcpy(p, &v, 8);
      if (type == kComplexElement) {
        double im = k < imaginary.size() ? imaginary[k] : 0.0;
        std::memcpy(p + 8, &im, 8);
      }
    }
    ++k;
  }
  PushValue({type, static_cast<uint8_t>(rows), static_cast<uint8_t>(cols), 0}, data.size(),
            data.data());
}

// The entry `depth` below the top: type, dimensions and elements (reals widened).
struct Entry {
  char type;
  int rows;
  int cols;
  std::vector<Complex> elements;
  double Re(int k = 0) const { return elements.at(static_cast<size_t>(k)).re; }
  double Im(int k = 0) const { return elements.at(static_cast<size_t>(k)).im; }
};

inline Entry EntryAt(int depth = 0) {
  const uint8_t* e = StackEntryAt(depth);
  Entry out{static_cast<char>(e[0]), e[1], e[2], {}};
  int count = out.rows ? out.rows * (out.cols ? out.cols : 1) : 1;
  const uint8_t* data = e + 4;
  for (int k = 0; k < count; ++k) {
    Complex z{0, 0};
    if (out.type == kIntElement) {
      int32_t i;
      std::memcpy(&i, data + 4 * k, 4);
      z.re = i;
    } else if (out.type == kRealElement) {
      std::memcpy(&z.re, data + 8 * k, 8);
    } else {
      std::memcpy(&z.re, data + 16 * k, 8);
      std::memcpy(&z.im, data + 16 * k + 8, 8);
    }
    out.elements.push_back(z);
  }
  return out;
}

// The real parts of an entry's elements, in order.
inline std::vector<double> RealParts(const Entry& e) {
  std::vector<double> out;
  for (const Complex& z : e.elements) out.push_back(z.re);
  return out;
}

inline Entry PopEntry() {
  Entry e = EntryAt(0);
  PopBytes();
  return e;
}

// A host whose clock moves a millisecond at every look, so a busy stretch soon lasts 350 ms.
class RunningClockHost : public ScriptedHost {
 public:
  uint32_t Ticks() override {
    Advance(1);
    return ScriptedHost::Ticks();
  }
};

class NumericTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartEngine(false));
  }
  void TearDown() override {
    ClearFailing();
    StopEngine();
  }
  // Runs `body` under an error frame: 0, or the id it failed with.
  template <class Body>
  int FailureOf(Body&& body) {
    return RunGuarded(body);
  }
  ScriptedHost host;
};

// Relative closeness for values that may be large; absolute near zero.
inline bool Near(double actual, double expected, double tolerance) {
  if (std::isnan(expected)) return std::isnan(actual);
  if (std::isinf(expected)) return actual == expected;
  return std::fabs(actual - expected) <= tolerance * std::fmax(1.0, std::fabs(expected));
}

}  // namespace zv::test
