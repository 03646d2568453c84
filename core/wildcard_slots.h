// The letters a wildcard record can have ('a' .. 'z'), one binding slot each: pattern matching
// binds them to parts of an expression, the evaluation of a user function to argument values.
#pragma once

namespace zv {

constexpr int kWildcardSlots = 26;

}  // namespace zv
