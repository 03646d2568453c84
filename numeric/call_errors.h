// What a function call raises when its arguments do not fit the function: a user function, a
// built-in, a table looked up as a function.
#pragma once

namespace zv {

constexpr int kErrWrongArgumentCount = 707;
constexpr int kErrTooManyArguments = 708;

}  // namespace zv
