// The Fateman products f·(f + 1) as text, with f = (1 + x + y + z)^n and with
// f = (1 + x + y + z + t)^n: the inputs Expand's benchmark and its peer's share.
#pragma once

#include <string>

namespace zv::bench {

inline std::string Fateman(int n) {
  std::string f = "(1+x+y+z)^" + std::to_string(n);
  return f + "*(" + f + "+1)";
}
inline std::string FourVariableFateman(int n) {
  std::string f = "(1+x+y+z+t)^" + std::to_string(n);
  return f + "*(" + f + "+1)";
}

}  // namespace zv::bench
