// Command codes: the integers every key, menu item, palette button and context-menu choice
// becomes. The high byte is the class of the command.
#pragma once

namespace zv {

// Classes (the high byte).
constexpr int kClassTypedChar = 0x0F;
// Not every high byte in use has a class constant: the edit commands at 0x61 and the selection
// moves at 0x63, for example, have none.
constexpr int kClassSymbol = 0x12;
constexpr int kClassMatrix = 0x52;
constexpr int kClassWildcard = 0x55;
constexpr int kClassNamePalette = 0x56;
constexpr int kClassCommentStyle = 0x60;
constexpr int kClassCommentColour = 0x67;
constexpr int kClassComputation = 0x70;
constexpr int kClassGraph = 0x74;
constexpr int kClassNotebook = 0x75;

// Bits above the low sixteen are dropped, so 0x6113 gives 0x61 and 0x16113 does too. Code that may
// see larger values has to check the range itself.
constexpr int CodeClass(int code) { return (code >> 8) & 0xFF; }

// Characters with a meaning of their own.
constexpr int kCharBackspace = 0x08;
constexpr int kCharTab = 0x09;
constexpr int kCharNewline = 0x0A;
constexpr int kCharExponent = 0x90;  // the exponent mark inside a number text

// Edit commands.
constexpr int kCmdUndo = 0x6111;
constexpr int kCmdRedo = 0x6112;
constexpr int kCmdCut = 0x6113;
constexpr int kCmdCopy = 0x6114;
constexpr int kCmdPaste = 0x6115;
constexpr int kCmdClear = 0x6116;
constexpr int kCmdCopyAsPicture = 0x6124;
constexpr int kCmdCopyAsExprcode = 0x6125;
constexpr int kCmdKeyDelete = 0x6106;  // the keystroke table's Delete, read as kCmdDelete
constexpr int kCmdAutoSimplify = 0x6208;
constexpr int kCmdAutoCasing = 0x6209;
constexpr int kCmdShowRulers = 0x6203;
constexpr int kCmdCommentFont = 0x6400;
// A comment colour: 0x6700 and the colour packed as RRRGGGBB.
constexpr int kCmdCommentColourFirst = 0x6700;
// Keeps the top three bits of red and green and the top two of blue. Red 210, green 40 and blue 40
// give 6, 1 and 0, packed as 192 + 4 + 0 = 0xC4, so the command is 0x67C4. Each part must be 0 to
// 255, or it spills into its neighbours or the class byte.
constexpr int CommentColourCommand(int red, int green, int blue) {
  return kCmdCommentColourFirst + ((red >> 5) << 5 | (green >> 5) << 2 | blue >> 6);
}
constexpr int kCmdStylePlain = 0x6003;
constexpr int kCmdStyleBold = 0x6004;
constexpr int kCmdStyleItalic = 0x6005;
constexpr int kCmdStyleUnderline = 0x600C;

// Selection moves.
constexpr int kCmdSelectIn = 0x6300;
constexpr int kCmdSelectOut = 0x6301;
constexpr int kCmdSelectProposition = 0x6302;
constexpr int kCmdSelectHome = 0x6303;
constexpr int kCmdSelectNext = 0x6304;
constexpr int kCmdSelectGroup = 0x6305;
constexpr int kCmdSelectExpression = 0x6306;
// The four arrows are consecutive and in the order of ArrowDirection in caret_entry.h, so a code
// minus kCmdArrowLeft equals the direction, 0 to 3. Keep both orders the same.
constexpr int kCmdArrowLeft = 0x6310;
constexpr int kCmdArrowRight = 0x6311;
constexpr int kCmdArrowUp = 0x6312;
constexpr int kCmdArrowDown = 0x6313;

// Delete, indent and new statements.
constexpr int kCmdDelete = 0x6602;
constexpr int kCmdNewMatrixRow = 0x6603;
constexpr int kCmdNewMatrixColumn = 0x6604;
constexpr int kCmdIndentLeft = 0x6631;
constexpr int kCmdIndentRight = 0x6632;
constexpr int kCmdMathStatement = 0x6641;
constexpr int kCmdTextComment = 0x6642;
constexpr int kCmdIndependence = 0x6643;
constexpr int kCmdTransformRule = 0x6644;
constexpr int kCmdNameDeclaration = 0x6645;

// Computations on the selection: the low byte is the computation's id.
constexpr int kCmdSimplify = 0x7001;
constexpr int kCmdExpand = 0x7002;
constexpr int kCmdTransform = 0x7003;
constexpr int kCmdCalculate = 0x7004;
constexpr int kCmdMiniExpand = 0x7005;
constexpr int kCmdCollect = 0x7006;
constexpr int kCmdFactor = 0x7007;
// The ids have a gap, as 0x7008 has no name here, so a value between the first and the last is not
// necessarily a command.
constexpr int kCmdIsolate = 0x7009;
constexpr int kCmdMoveOver = 0x700A;
constexpr int kCmdCommute = 0x700B;
constexpr int kCmdTaylor = 0x700C;
constexpr int kCmdApply = 0x700D;
constexpr int kCmdUnCalculate = 0x700E;
constexpr int kCmdIntegrateByParts = 0x700F;
constexpr int kCmdSubstitute = 0x7010;

// Graph creation: new graphs of each kind, and plots, axes, grids and titles added to one.
constexpr int kCmdNewGraphFirst = 0x7400;
constexpr int kCmdNewGraphLast = 0x7410;
constexpr int kCmdGraphCurve = 0x7400;
constexpr int kCmdGraphSurface = 0x7401;
constexpr int kCmdGraphScatter = 0x7402;
constexpr int kCmdGraphContour = 0x7403;
constexpr int kCmdGraphDensity = 0x7404;
constexpr int kCmdGraphSpherical = 0x7406;
constexpr int kCmdGraphCylindrical = 0x7407;
constexpr int kCmdGraphParametric = 0x7408;
constexpr int kCmdGraphSpaceCurve = 0x7409;
constexpr int kCmdGraphImplicit = 0x740A;
constexpr int kCmdGraphVector = 0x740B;
constexpr int kCmdGraphPolar = 0x740D;
constexpr int kCmdGraphVector3D = 0x740F;
constexpr int kCmdGraphScatterPolar = 0x7410;
// The codes that add to a graph share class 0x74 with those that create one, so the class alone
// cannot tell them apart; the range from kCmdNewGraphFirst to kCmdNewGraphLast can.
constexpr int kCmdAddCurvePlot = 0x7441;
constexpr int kCmdAddSurfacePlot = 0x7442;
constexpr int kCmdAddContourPlot = 0x7443;
constexpr int kCmdAddImplicitPlot = 0x7444;
constexpr int kCmdAddScatterPlot = 0x7445;
constexpr int kCmdAddVectorPlot = 0x7446;
constexpr int kCmdAddAxes = 0x7447;
constexpr int kCmdAddGridLines = 0x7448;
constexpr int kCmdAddTitleTag = 0x7449;

// Notebook and file commands.
constexpr int kCmdDisplayPrecisionFirst = 0x7540;
constexpr int kCmdDisplayPrecisionLast = 0x754F;
// The number of digits must be 0 to 15: 4 gives 0x7544, but 16 would pass kCmdDisplayPrecisionLast
// and 33 would equal kCmdOpenNotebook.
constexpr int DisplayPrecisionCommand(int digits) { return kCmdDisplayPrecisionFirst + digits; }
// The animation codes and kCmdRedrawNow have the high byte 0x74, so CodeClass gives kClassGraph
// for them although they are listed with the notebook commands.
constexpr int kCmdStartAnimating = 0x7461;
constexpr int kCmdStopAnimating = 0x7462;
constexpr int kCmdRedrawNow = 0x7481;
constexpr int kCmdClarify = 0x7502;
// Keystroke-table codes no command has been given to yet.
constexpr int kCmdKeystrokeReservedA = 0x7503;
constexpr int kCmdKeystrokeReservedB = 0x7504;
// Its value lies between kCmdGenerateTable and kCmdReComputeNow, so the numbers around it are
// taken although the list is not in numerical order.
constexpr int kCmdKeystrokeReservedC = 0x7521;
constexpr int kCmdCaseTheory = 0x7505;
constexpr int kCmdStopWorkingStmt = 0x7506;
constexpr int kCmdGetInfo = 0x7507;
constexpr int kCmdExpose = 0x750A;
constexpr int kCmdCollapse = 0x750B;
constexpr int kCmdMakeWorkingStmt = 0x750D;
constexpr int kCmdLockProposition = 0x750E;
constexpr int kCmdGenerateTable = 0x7520;
constexpr int kCmdReComputeNow = 0x7522;
constexpr int kCmdNewNotebook = 0x7560;
constexpr int kCmdOpenNotebook = 0x7561;
constexpr int kCmdCloseNotebook = 0x7562;
constexpr int kCmdSaveNotebook = 0x7563;
constexpr int kCmdPrintNotebook = 0x7564;
constexpr int kCmdExit = 0x7565;
constexpr int kCmdStarterLibrary = 0x7566;
constexpr int kCmdRevert = 0x7567;
constexpr int kCmdSaveAs = 0x7568;
constexpr int kCmdSaveAsWebPage = 0x7569;

// Insertions.
constexpr int kCmdGenerateIndexNumber = 0x5401;
// The random number stands just below the computed range, so a test from kCmdComputedFirst to
// kCmdComputedLast leaves it out.
constexpr int kCmdRandomNumber = 0x8000;
constexpr int kCmdComputedFirst = 0x8001;
// The range reaches two codes past the last one named here, kCmdComplexConjugate at 0x8006, so a
// range test also accepts 0x8007 and 0x8008.
constexpr int kCmdComputedLast = 0x8008;
constexpr int kCmdRoundNearest = 0x8001;
constexpr int kCmdRoundUp = 0x8002;
constexpr int kCmdRoundDown = 0x8003;
constexpr int kCmdRealPart = 0x8004;
constexpr int kCmdImaginaryPart = 0x8005;
constexpr int kCmdComplexConjugate = 0x8006;

}  // namespace zv
