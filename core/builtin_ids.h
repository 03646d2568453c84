// The numbers of the built-in constants and functions the engine itself names.
#pragma once

namespace zv {

constexpr int kBuiltinPi = 1;
constexpr int kBuiltinE = 2;
constexpr int kBuiltinInfinity = 3;
constexpr int kBuiltinImaginaryUnit = 4;
constexpr int kBuiltinDifferential = 16;

// The functions a new notebook declares.
constexpr int kBuiltinLog = 32;  // base 10
constexpr int kBuiltinSin = 256;
constexpr int kBuiltinCos = 257;

}  // namespace zv
