/*
 * Supplies the constant data of the popup menus: for each menu id, the number every row stands for
 * and, for many ids, the title and row labels. A row's label and its number are joined only by
 * position, so the label array and the value array of one id must have the same length and order,
 * with a "-" label wherever the values hold the separator. Two index tables gather the arrays by
 * id in ascending order, and the two functions at the end hand those tables out. Everything is
 * constexpr and there is no state to set up or call order to keep.
 */
#include "resources/menu_resources.h"

namespace zv {
namespace {

// Divider rows take up a slot in the value arrays, so that index i means the same row in the
// values as in the labels. Dropping one would shift every later row onto its neighbour's number.
constexpr uint32_t kSep = kSeparatorValue;

// Values are not row numbers: here "ON" gives 1, "off" gives 0 and, after the divider, "same"
// gives 2.
constexpr uint32_t kValues46[] = {1, 0, kSep, 2};
// Keeps 1, 0 and 2 for "ON", "off" and "same" as in menu 46, and puts 3 and 4 for the two partial
// choices between them. Renumbering by row would break that agreement.
constexpr uint32_t kValues47[] = {1, 3, 4, 0, kSep, 2};
constexpr uint32_t kValues48[] = {0, 1, 2};
constexpr uint32_t kValues49[] = {0, 1};
constexpr uint32_t kValues50[] = {1, 2, 3, 4, 5};
constexpr uint32_t kValues51[] = {1, 2, 5, 7, kSep, 4, kSep, 3, 9, 6, kSep, 8};
constexpr uint32_t kValues52[] = {1, 2};
constexpr uint32_t kValues53[] = {1, 2, 3};
constexpr uint32_t kValues54[] = {1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kValues55[] = {1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kValues56[] = {1, 2};
// Starts at 3, so "Opaque" is 3 and "July Lighting" is 6; a row index needs 3 added to become a
// value.
constexpr uint32_t kValues57[] = {3, 4, 5, 6};
constexpr uint32_t kValues58[] = {1, 2};
constexpr uint32_t kValues59[] = {1, 2, kSep, 3, 4, 5};
// The number 4 is left out where the divider stands, so "Complex" is 5 and "Direct" is 6. Menu 59
// differs: its numbering runs on across the divider.
constexpr uint32_t kValues60[] = {1, 2, 3, kSep, 5, 6};
constexpr uint32_t kValues61[] = {1, 2, 3, 4, 5, 6, 7};
constexpr uint32_t kValues62[] = {1, 2, 3, 4, 5};
constexpr uint32_t kValues63[] = {1, 2};
constexpr uint32_t kValues64[] = {1, 2, kSep, 3, 4, 5, 6, 7, 8};
// The tens digit is the row and the units digit the column of a 3 by 3 grid: "Top Left" is 11,
// "Centre" is 22 and "Bottom Right" is 33.
constexpr uint32_t kValues65[] = {11, 12, 13, kSep, 21, 22, 23, kSep, 31, 32, 33};
constexpr uint32_t kValues66[] = {1, 0};
constexpr uint32_t kValues67[] = {1, 0, kSep, 2};
// Each value is the time one frame lasts in sixtieths of a second: "30 frames/second" is 60 / 30 =
// 2, "4 frames/second" is 60 / 4 = 15, and "2 seconds/frame" is 2 * 60 = 120. A new speed needs a
// value worked out the same way.
constexpr uint32_t kValues68[] = {2, 4, 6, 10, 15, 30, 60, 120};
constexpr uint32_t kValues69[] = {0, 1};
// The last two rows jump to 8 ("extra heavy") and 9 ("points only"), so the values cannot be
// rebuilt from row positions.
constexpr uint32_t kValues70[] = {1, 2, 3, 4, 8, 9};
constexpr uint32_t kValues71[] = {1, 2, 3, 4, 5, 6};
constexpr uint32_t kValues72[] = {1, 2};
constexpr uint32_t kValues73[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr uint32_t kValues74[] = {0x7601, 0x7602, 0x7603, 0x7604, 0x7605, 0x7606, 0x7600};
constexpr uint32_t kValues75[] = {1, 2, 3, 4};
// The filled markers are their outline shapes plus 16: "squares" is 5 and "solid squares" is 21,
// "octagons" is 1 and "spots" is 17.
constexpr uint32_t kValues76[] = {1, 2, 3, 4, 5, 6, kSep, 17, 21};
// The unit-vector rows are the variable-length rows plus 4: one arm is 1 or 5, two arms are 2 or
// 6.
constexpr uint32_t kValues77[] = {1, 2, kSep, 5, 6};
constexpr uint32_t kValues78[] = {0, 1};
constexpr uint32_t kValues79[] = {1, 2, 3, 4, 5};
// Runs downwards because the labels go from large to small: "Very Large" is 4 and "Very Small" is
// 0, so a greater value means a larger size.
constexpr uint32_t kValues80[] = {4, 3, 2, 1, 0};
constexpr uint32_t kValues81[] = {0x7607, 0x7608, 0x7609, 0x760A, 0x760B};
// Colours are written as 0xRRGGBB, so 0xFF00 is green and 255 is blue. "Other..." carries
// 0xFFFFFFFF, which does not fit in 24 bits and so cannot be confused with a colour of the list;
// black is 0, so zero cannot serve as "no colour".
constexpr uint32_t kValues82[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0, kSep, 0xFF0000, 0xFF8000, 0xFFFF00, 0xFF00, 0xFFFF, 255, 0x9900FF, 0xFF00FF, kSep, 0xFFAA55, 0x804000, 0x804080, kSep, 0xFFFFFFFF};
// The order follows the labels, not the numbers: "Infinity" is 3 and comes before "pi", which is
// 1. From 0x100 on, the trigonometric codes are built from parts: the low digit is 0, 1, 2 for
// sine, cosine, tangent, with 4 added for their reciprocals, while 0x10 marks the inverse, 0x20
// the hyperbolic and 0x30 the inverse hyperbolic form. Hyperbolic secant is thus 0x120 + 1 + 4 =
// 0x125. The natural exponent (0x123) and natural log (0x133) use the low digit 3 that the
// trigonometric functions leave free.
constexpr uint32_t kValues83[] = {0, kSep, 3, 1, 4, 2, 5, 38, 36, 37, 160, kSep, 33, 34, 42, kSep, 161, 162, kSep, 169, 32, 0x133, 0x123, kSep, 16, 6, kSep, 35, 0x100, 0x101, 0x102, 0x104, 0x105, 0x106, kSep, 0x110, 0x111, 0x112, 0x114, 0x115, 0x116, 0x120, 0x121, 0x122, 0x124, 0x125, 0x126, kSep, 0x130, 0x131, 0x132, 0x134, 0x135, 0x136, 128, 129, 130, 131, 132, 133, 48, 49, 50, 51, 52, 53, 144, 146, 145, 64, 65, 66, 67, 69, 68, 70, 71, 72};
constexpr uint32_t kValues84[] = {0x6641, 0x6642, 0x6603};
// Holds the same three values in the same order as menu 84.
constexpr uint32_t kValues85[] = {0x6641, 0x6642, 0x6603};
constexpr uint32_t kValues86[] = {0, kSep, 1, 2};
constexpr uint32_t kValues87[] = {0, kSep, 1};
// Shares its scale with menu 89: a greater value is a finer resolution, and 16 reads "1e-6" in
// both. The steps are uneven, so a value has to be searched for, not used as an index.
constexpr uint32_t kValues88[] = {0, 1, 2, 4, 6, 8, 10, 13, 16};
// One step of the value roughly halves the resolution: from 10 ("1e-4") to 20 ("1e-7") is a factor
// of 1000, close to 2 to the 10th. That is why a decade takes 3 or 4 steps.
constexpr uint32_t kValues89[] = {10, 13, 16, 20, 23, 26, 29, 33, 36, 40, 43};
// "Always" is 3, not 2, so the chosen row's index is not the value.
constexpr uint32_t kValues90[] = {0, 1, 3};
// Numbers rise down the menu but with gaps: 0x12F, 0x13D, 0x149 and 0x14F are not used. Counting
// rows from 0x12D therefore gives wrong commands.
constexpr uint32_t kValues91[] = {0x12D, 0x12E, kSep, 0x130, 0x131, 0x132, 0x133, 0x134, 0x135, kSep, 0x136, 0x137, 0x138, 0x139, 0x13A, kSep, 0x13B, 0x13C, 0x13E, 0x13F, kSep, 0x140, 0x141, kSep, 0x142, 0x143, 0x144, kSep, 0x145, 0x146, kSep, 0x147, 0x148, 0x14A, 0x14B, kSep, 0x14C, 0x14D, 0x14E, 0x150, 0x151, 0x152, 0x153, kSep, 0x154, 0x155, kSep, 0x156, 0x157, 0x158};
constexpr uint32_t kValues92[] = {0, kSep, 1, 2, 3, 4, 5, 6, kSep, 11, 12, 13, kSep, 14, 15, 32, 33, 34};
// The same rows as menu 92, followed by a divider and the value 35; a change to the common part
// belongs in both.
constexpr uint32_t kValues93[] = {0, kSep, 1, 2, 3, 4, 5, 6, kSep, 11, 12, 13, kSep, 14, 15, 32, 33, 34, kSep, 35};
// Mixes several number ranges: 1 to 6 for the editing rows from "Cut" to "Clear", 201 to 206 for
// the font rows, 102 to 116 for the colours, and 0x25A upwards for the mathematical ones. The
// colour rows hold command numbers here, not the RGB values of menu 82: "Red" is 106.
constexpr uint32_t kValues94[] = {100, kSep, 1, 2, 3, 4, 5, 6, 201, 203, kSep, 204, 205, 206, 102, 103, 104, 105, kSep, 106, 107, 108, 109, 110, 111, 112, 113, kSep, 114, 115, kSep, 116, kSep, 0x25E, 0x25F, kSep, 0x260, 0x262, 0x263, 0x25A, 0x25B, 0x25C, 0x265, 0x266, kSep, 0x25D};

// Each entry ties a menu id to its array, and the id is repeated by hand in both, so a wrong
// pairing would still compile.
constexpr PopupValues kPopupValues[] = {
    {46, kValues46},
    {47, kValues47},
    {48, kValues48},
    {49, kValues49},
    {50, kValues50},
    {51, kValues51},
    {52, kValues52},
    {53, kValues53},
    {54, kValues54},
    {55, kValues55},
    {56, kValues56},
    {57, kValues57},
    {58, kValues58},
    {59, kValues59},
    {60, kValues60},
    {61, kValues61},
    {62, kValues62},
    {63, kValues63},
    {64, kValues64},
    {65, kValues65},
    {66, kValues66},
    {67, kValues67},
    {68, kValues68},
    {69, kValues69},
    {70, kValues70},
    {71, kValues71},
    {72, kValues72},
    {73, kValues73},
    {74, kValues74},
    {75, kValues75},
    {76, kValues76},
    {77, kValues77},
    {78, kValues78},
    {79, kValues79},
    {80, kValues80},
    {81, kValues81},
    {82, kValues82},
    {83, kValues83},
    {84, kValues84},
    {85, kValues85},
    {86, kValues86},
    {87, kValues87},
    {88, kValues88},
    {89, kValues89},
    {90, kValues90},
    {91, kValues91},
    {92, kValues92},
    {93, kValues93},
    {94, kValues94},
};

// The text "-" stands in the row where the values have the separator; "same" is therefore row 3 in
// both arrays, counting from 0.
constexpr const char* kItems46[] = {"ON", "off", "-", "same"};
constexpr const char* kItems47[] = {"ON", "Alphabetics", "Non-Functions", "off", "-", "same"};
constexpr const char* kItems48[] = {"innermost matrix", "2nd innermost matrix", "3rd innermost matrix"};
constexpr const char* kItems49[] = {"4th order Runge-Kutta", "Euler's Method"};
constexpr const char* kItems50[] = {"Constant", "Variable", "Matrix", "D-Linear Operator", "Function"};
constexpr const char* kItems52[] = {"each other", "all variables"};
constexpr const char* kItems53[] = {"Simplify", "Expand", "Transform"};
constexpr const char* kItems54[] = {"Very Wide Angle", "Wide Angle", "Slight Wide Angle", "Normal", "Slight Telephoto", "Telephoto", "Infinitely Distant"};
constexpr const char* kItems55[] = {"Very Tightly", "Tightly", "Moderately Tightly", "Moderately", "Moderately Wide", "Wide", "Very Wide"};
constexpr const char* kItems56[] = {"Stretch to Fit", "True Proportions"};
constexpr const char* kItems57[] = {"Opaque", "Illuminated", "April Lighting", "July Lighting"};
constexpr const char* kItems58[] = {"no mesh", "mesh"};
constexpr const char* kItems60[] = {"Solid", "Gradient", "Custom", "-", "Complex", "Direct"};
constexpr const char* kItems61[] = {"Arizona", "Louisiana", "Oregon", "New York", "Wyoming", "Virginia", "Kansas"};
constexpr const char* kItems62[] = {"Red, Green, Blue", "Cyan, Magenta, Yellow", "Hue, Lightness, Saturation", "Hue, Saturation, Value", "Y, I, Q"};
constexpr const char* kItems63[] = {"this side", "other side"};
constexpr const char* kItems65[] = {"Top Left", "Top side", "Top Right", "-", "Left side", "Centre", "Right side", "-", "Bottom Left", "Bottom side", "Bottom Right"};
constexpr const char* kItems66[] = {"a stem", "no stem"};
constexpr const char* kItems68[] = {"30 frames/second", "15 frames/second", "10 frames/second", "6 frames/second", "4 frames/second", "2 frames/second", "1 frames/second", "2 seconds/frame"};
constexpr const char* kItems69[] = {"one-way", "in a cycle"};
constexpr const char* kItems70[] = {"normal", "heavy", "dotted", "dashed", "extra heavy", "points only"};
constexpr const char* kItems71[] = {"at zero only", "very sparsely", "sparsely", "normally", "densely", "very densely"};
constexpr const char* kItems76[] = {"octagons", "crosses", "x's", "triangles", "squares", "diamonds", "-", "spots", "solid squares"};
constexpr const char* kItems77[] = {"One variable-length arm", "Two variable-length arms", "-", "One unit-vector arm", "Two unit-vector arms"};
constexpr const char* kItems78[] = {"no arrowhead", "an arrowhead"};
constexpr const char* kItems79[] = {"very sparsely", "sparsely", "normally", "densely", "very densely"};
constexpr const char* kItems80[] = {"Very Large", "Large", "Normal", "Small", "Very Small"};
// The built-ins a declaration can behave as, by the value table's order.
constexpr const char* kItems83[] = {
    "defined by user", "-", "Infinity", "pi: circle ratio", "i: Square root of -1",
    "e: natural log base", "\xB0: degrees-to-radians conversion", "Round to nearest integer",
    "round Down to integer", "round Up to integer", "Modulus", "-", "Real part", "Imaginary part",
    "Complex Conjugate", "-", "Minimum of all arguments", "Maximum of all arguments", "-",
    "SolveNewton", "base 10 Log", "natural Log", "natural Exponent", "-",
    "d: differential operator", "Cint: Arbitrary Constant of Integration", "-", "Gamma function",
    "Sine", "Cosine", "Tangent", "Cosecant", "Secant", "Cotangent", "-", "Arc Sine", "Arc Cosine",
    "Arc Tangent", "Arc Cosecant", "Arc Secant", "Arc Cotangent", "Hyp. Sine", "Hyp. Cosine",
    "Hyp. Tangent", "Hyp. Cosecant", "Hyp. Secant", "Hyp. Cotangent", "-", "Hyp. Anti-Sine",
    "Hyp. Anti-Cosine", "Hyp. Anti-Tangent", "Hyp. Anti-Cosecant", "Hyp. Anti-Secant",
    "Hyp. Anti-Cotangent", "Conv. Polar to Rect", "Conv. Rect to Polar",
    "Conv. Cylindrical to Rect", "Conv. Rect to Cylindrical", "Conv. Spherical to Rect",
    "Conv. Rect to Spherical", "J, Bessel of 1st kind", "Y, Bessel of 2nd kind",
    "I, modified Bessel of 1st kind", "K, modified Bessel of 2nd kind", "Airy Function Ai",
    "Airy Function Bi", "number of Rows", "number of Columns", "number of Elements",
    "Horizontal Minimum", "Horizontal Maximum", "Vertical Minimum", "Vertical Maximum",
    "3D X-Minimum", "3D X-Maximum", "3D Y-Minimum", "3D Y-Maximum", "Polar Maximum Radius"};
// What the Return and Enter keys start (Keystroke Prefs).
constexpr const char* kItems84[] = {"new Assumption", "new Comment", "new Matrix Row"};
// The colour of a new graph's axes (Graph Creation Preferences).
constexpr const char* kItems82[] = {"White", "Light Gray", "Dark Gray", "Black", "-", "Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Magenta", "-", "Camel", "Brown", "Lilac", "-", "Other..."};
// The coarsest and finest x resolution of numeric integration.
constexpr const char* kItems88[] = {"1e-1", "4e-2", "2e-2", "5e-3", "1e-3", "3e-4", "8e-5", "1e-5", "1e-6"};
// "1e-5" and "1e-6" stand for 13 and 16 as in menu 88, but the value 10 reads "1e-4" here and
// "8e-5" there, so a label cannot be turned back into a value without knowing its menu.
constexpr const char* kItems89[] = {"1e-4", "1e-5", "1e-6", "1e-7", "1e-8", "1e-9", "1e-10", "1e-11", "1e-12", "1e-13", "1e-14"};
// When a graph's cached data is saved with it.
constexpr const char* kItems90[] = {"Never", "When saving a file, but not when copying/pasting", "Always"};
// The context menus: the editing menu and the comment menu.
constexpr const char* kItems91[] = {"Cancel", "Clarify", "-", "Cut", "Copy", "Copy As Picture", "Copy for Brisko", "Paste", "Clear", "-", "Subscript", "Superscript", "Square Root", "General Root", "Absolute Value", "-", "Piecewise-Defined", "Evaluate At (Limits)", "Derivative", "Differential", "-", "Definite Integral", "Indefinite Integral", "-", "Limit (2-sided)", "Limit (right-sided)", "Limit (left-sided)", "-", "Dot Product", "Cross Product", "-", "Summation", "Pi Product", "Additional Row", "Additional Column", "-", "Inverse", "Transpose", "Determinant", "Calculate", "UnCalculate", "Simplify", "Expand", "-", "Factor", "Collect", "-", "Isolate", "Transform", "MoveOver"};
// The colour rows follow the order of menu 82 but have no "Lilac", so positions in the two lists
// part after "Brown".
constexpr const char* kItems94[] = {"Cancel", "-", "Cut", "Copy", "Copy As Picture", "Copy for Brisko", "Paste", "Clear", "Comment Font...", "Plain", "-", "Bold", "Italic", "Underline", "White", "Light Gray", "Dark Gray", "Black", "-", "Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Magenta", "-", "Camel", "Brown", "-", "Other...", "-", "Square Root", "General Root", "-", "Limit", "Left Limit", "Right Limit", "Indefinite Integral", "Definite Integral", "Loop Integral", "Double Integral", "Triple Integral", "-", "Tensor"};

// Covers fewer ids than the value table: 51, 59, 64, 67, 72 to 75, 81, 85 to 87, 92 and 93 have
// values but no title or labels here. Every id listed here does have values. Code that goes from
// values to labels must allow for an id that is not found.
constexpr MenuResource kPopupMenus[] = {
    {46, "Style Change", kItems46},
    {47, "Italic Change", kItems47},
    {48, "Depth", kItems48},
    {49, "Algorithm", kItems49},
    {50, "Class", kItems50},
    {52, "Independence", kItems52},
    {53, "Rule", kItems53},
    {54, "Perspective", kItems54},
    {55, "Cropping", kItems55},
    {56, "Aspect Ratio", kItems56},
    {57, "Optical", kItems57},
    {58, "Mesh", kItems58},
    {60, "Colour Mapping", kItems60},
    {61, "Custom Mapping", kItems61},
    {62, "Direct Mappings", kItems62},
    {63, "Sides", kItems63},
    {65, "Alignment", kItems65},
    {66, "Stem", kItems66},
    {68, "Animation Speed", kItems68},
    {69, "Up To", kItems69},
    {70, "Linestyle", kItems70},
    {71, "Contour Spacing", kItems71},
    {76, "Marker Type", kItems76},
    {77, "Vector Field - number of Arms", kItems77},
    {78, "Vector Field Arrowhead", kItems78},
    {79, "Vector Field Density", kItems79},
    {80, "Vector Field Size", kItems80},
    {82, "Colour", kItems82},
    {83, "Behaviour", kItems83},
    {84, "Enter", kItems84},
    {88, "Coarsest", kItems88},
    {89, "Finest", kItems89},
    {90, "Graph Saving", kItems90},
    {91, "Edit", kItems91},
    {94, "Comment", kItems94},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
// Entries are found by their id, since the first one is menu 46 and not menu 0.
std::span<const PopupValues> PopupValueResource() { return kPopupValues; }
// The ids here have gaps, so the same index in this span and in the value span can mean different
// menus: index 5 is menu 52 here and menu 51 there. Match the two by id.
std::span<const MenuResource> PopupMenuResource() { return kPopupMenus; }

}  // namespace zv
