// Records made whole in one allocation, with no child linked: the leaves that need no operator
// node (names, number texts, wildcards, empty slots, the non-negative integers) and empty
// operator nodes. Numbers (core/numbers.h) and the node constructors (core/constructors.h) stand
// on these.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

constexpr int kErrExpressionTooLarge = 654;
constexpr int kMaxNaryChildren = 32000;

// An 'i' holding magnitude, 0 .. 2147483647: a non-negative integer as one leaf.
ObjHandle NewIntAtom(int32_t magnitude);
ObjHandle NewZero();
ObjHandle NewOne();
ObjHandle NewTwo();
ObjHandle NewThree();
ObjHandle NewQuestion();
ObjHandle NewWildcard(char letter);
// The text is cut to 31 characters.
ObjHandle NewName(const char* text);
ObjHandle NewNumberText(const char* text);

// A node with n empty slots; more than 32,000 raises 654.
ObjHandle NewNary(ObjType type, int n);

}  // namespace zv
