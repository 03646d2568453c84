// The numbers of the built-in constants, operators and functions (a declared name that means a
// built-in carries one). From 256 up the trigonometric and hyperbolic families are coded by bits:
// 0x10 inverse, 0x20 hyperbolic, 0x04 reciprocal, the low two bits sine, cosine or tangent; exp
// and ln take the slots of code 3.
#pragma once

#include "core/builtin_names.h"  // pi, e, infinity, i, d, log, sin and cos, which the core names too

namespace zv {

enum BuiltinId : int {
  kBuiltinI = 4,
  kBuiltinDegree = 5,
  kBuiltinCint = 6,

  kBuiltinRe = 33,
  kBuiltinIm = 34,
  kBuiltinGamma = 35,
  kBuiltinFloor = 36,
  kBuiltinCeiling = 37,
  kBuiltinRound = 38,
  kBuiltinUnitStep = 40,
  kBuiltinImpulse = 41,
  kBuiltinConjugate = 42,
  kBuiltinBesselJ = 48,
  kBuiltinBesselY = 49,
  kBuiltinBesselI = 50,
  kBuiltinBesselK = 51,
  kBuiltinAiryAi = 52,
  kBuiltinAiryBi = 53,

  // Ends of the ranges of the enclosing graph.
  kBuiltinLeft = 64,
  kBuiltinRight = 65,
  kBuiltinBottom = 66,
  kBuiltinTop = 67,
  kBuiltinEast = 68,
  kBuiltinWest = 69,
  kBuiltinSouth = 70,
  kBuiltinNorth = 71,
  kBuiltinRadius = 72,

  kBuiltinFromPolar = 128,
  kBuiltinToPolar = 129,
  kBuiltinFromCylindrical = 130,
  kBuiltinToCylindrical = 131,
  kBuiltinFromSpherical = 132,
  kBuiltinToSpherical = 133,
  kBuiltinRowsOf = 144,
  kBuiltinElementsOf = 145,
  kBuiltinColumnsOf = 146,
  kBuiltinMod = 160,
  kBuiltinMin = 161,
  kBuiltinMax = 162,
  kBuiltinBeta = 168,
  kBuiltinSolveNewton = 169,

  kBuiltinTan = 258,
  kBuiltinCsc = 260,
  kBuiltinSec = 261,
  kBuiltinCot = 262,
  kBuiltinArcSin = 272,
  kBuiltinArcCos = 273,
  kBuiltinArcTan = 274,
  kBuiltinArcCsc = 276,
  kBuiltinArcSec = 277,
  kBuiltinArcCot = 278,
  kBuiltinSinh = 288,
  kBuiltinCosh = 289,
  kBuiltinTanh = 290,
  kBuiltinExp = 291,
  kBuiltinCsch = 292,
  kBuiltinSech = 293,
  kBuiltinCoth = 294,
  kBuiltinArcSinh = 304,
  kBuiltinArcCosh = 305,
  kBuiltinArcTanh = 306,
  kBuiltinLn = 307,
  kBuiltinArcCsch = 308,
  kBuiltinArcSech = 309,
  kBuiltinArcCoth = 310,
};

// Bits of the family ids (256 and up).
constexpr int kBuiltinFamilyBit = 0x100;
constexpr int kBuiltinInverseBit = 0x10;
constexpr int kBuiltinHyperbolicBit = 0x20;
constexpr int kBuiltinReciprocalBit = 0x04;
// id & kBuiltinBaseMask is the code that chooses a family function (the id without its family
// and reciprocal bits); FamilyFunction gives it back as the plain function's id: csc -> sin,
// arcsech -> arccosh.
constexpr int kBuiltinBaseMask = 0xFEFB;
constexpr int FamilyFunction(int id) { return (id & kBuiltinBaseMask) | kBuiltinFamilyBit; }

// The inverse of a family function.
constexpr int InverseBuiltin(int id) { return id ^ kBuiltinInverseBit; }
// Ids 128 to 191: the functions that evaluate their whole argument list themselves.
constexpr bool IsBuiltinGroupId(int id) { return (id & 0xFC0) == 0x80; }

}  // namespace zv
