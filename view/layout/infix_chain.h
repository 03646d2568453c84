// Infix chains: sums, products, negations, ranges, cross and dot products and the relations lay
// out their children on one line, aligned on their axes, with an operator string between them
// and a space in sixteenths of the level size on each side. A one-row matrix is laid out as a
// comma list the same way. A collapsed sum or product shows one term between elision marks.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

struct ChainStyle {
  const char* op;  // in the text-run alphabet; empty for juxtaposition
  int32_t spaceBefore;
  int32_t spaceAfter;
};

// The chain style of a chain type ('*', '+', '-', ':', 'c', 'd' and the relations).
ChainStyle ChainStyleOf(ObjType type);
// The style of a one-row matrix: "," with no space before and two sixteenths after.
constexpr ChainStyle kRowVectorStyle{",", 0, 2};

void SizeInfixChain(ObjHandle chain, const ChainStyle& style);
void DrawInfixChain(ObjHandle chain, const ChainStyle& style);

// A number, a power of a number or a fraction of two numbers.
bool IsNumberLeaf(ObjHandle term);

}  // namespace zv
