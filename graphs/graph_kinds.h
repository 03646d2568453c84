// The kinds of graph the graph commands make: one code per menu item, whose bits say what the
// creation code builds (3D record, grid lines, logarithmic axes, polar coordinates, two
// independent variables, data). Every other decision is made on the whole value.
#pragma once

#include <cstdint>

namespace zv {

using GraphKind = int32_t;

constexpr GraphKind kKind3D = 0x40;
constexpr GraphKind kKindGridLines = 0x80;
constexpr GraphKind kKindLogX = 0x100;
constexpr GraphKind kKindLogY = 0x200;
constexpr GraphKind kKindPolar = 0x400;
constexpr GraphKind kKindVariableClass = 0x30;
constexpr GraphKind kKindTwoIndependents = 0x10;
constexpr GraphKind kKindData = 0x20;

constexpr GraphKind kKindCurve = 129;
constexpr GraphKind kKindScatter = 161;
constexpr GraphKind kKindSemiLog = 642;
constexpr GraphKind kKindSemiLogX = 387;
constexpr GraphKind kKindLogLog = 900;
constexpr GraphKind kKindPolarCurve = 1157;
constexpr GraphKind kKindPolarScatter = 1189;
constexpr GraphKind kKindImplicit = 180;
constexpr GraphKind kKindDensity = 21;
constexpr GraphKind kKindContour = 22;
constexpr GraphKind kKindParametric = 177;
constexpr GraphKind kKindVectorField = 156;
constexpr GraphKind kKindSurface = 217;
constexpr GraphKind kKindSpaceCurve = 242;
constexpr GraphKind kKindScatter3D = 230;

constexpr bool IsKind3D(GraphKind kind) { return (kind & kKind3D) != 0; }

}  // namespace zv
