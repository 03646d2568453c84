// Reading and writing the elements of value-stack entries and matrix blocks. Element data is
// only 4-byte aligned, so it is copied rather than read through a typed pointer.
#pragma once

#include <cstdint>
#include <cstring>

#include "numeric/complex.h"
#include "numeric/value_stack.h"

namespace zv {

template <class T>
T ReadElementAs(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void WriteElementAs(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

inline Complex ReadComplexElement(const uint8_t* p) {
  return {ReadElementAs<double>(p), ReadElementAs<double>(p + 8)};
}

inline void WriteComplexElement(uint8_t* p, Complex z) {
  WriteElementAs(p, z.re);
  WriteElementAs(p + 8, z.im);
}

// An integer or real element as a double (the caller checks the type).
inline double ReadRealElement(const uint8_t* p, char type) {
  return type == kIntElement ? ReadElementAs<int32_t>(p) : ReadElementAs<double>(p);
}

// Any element widened to a complex number.
inline Complex ReadElementAsComplex(const uint8_t* p, char type) {
  if (type == kComplexElement) return ReadComplexElement(p);
  return InitComplex(ReadRealElement(p, type));
}

}  // namespace zv
