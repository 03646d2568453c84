// The ids of the main menu's items: menu number x 256 + position in that menu (both from 1;
// separators and submenus take positions too). Menus 1..45 are the menu bar's menus and their
// submenus.
#pragma once

#include "base/popup_choice.h"

namespace zv {

// Menu numbers.
enum MenuNumber : int {
  // These numbers are the high part of every item id, so renumbering a menu moves all of its ids
  // at once. File items start at 1 x 256 + 1 = 257 and Edit items at 2 x 256 + 1 = 513. A position
  // has to stay within 1 to 255: BuildMenu reads it back from the low byte, and 256 would run into
  // the next menu's range.
  kMenuFile = 1,
  kMenuEdit = 2,
  // A submenu has a number of its own, and its items' ids do not mention the parent menu. Hanging
  // a submenu elsewhere in the layout therefore leaves its ids as they are.
  kMenuSelect = 3,
  kMenuCommentStyle = 4,
  kMenuCommentColour = 5,
  kMenuEditingPrefs = 6,
  kMenuNotebook = 7,
  kMenuNotebooks = 8,
  kMenuPalettes = 9,
  kMenuDisplayPrecision = 10,
  kMenuFormatting = 11,
  kMenuInsertNew = 12,
  kMenuShowIcons = 13,
  kMenuNotebookSecurity = 14,
  kMenuCompute = 15,
  kMenuManipulations = 16,
  kMenuFactoring = 17,
  kMenuMacrosArithmetic = 18,
  kMenuMacrosAlgebra = 19,
  kMenuMacrosSolving = 20,
  kMenuMacrosCalculus = 21,
  kMenuMacrosGraphing = 22,
  kMenuTabular = 23,
  kMenuConclusions = 24,
  kMenuWorkingStatements = 25,
  kMenuComputationPrefs = 26,
  kMenuGraph = 27,
  kMenuGraph2D = 28,
  kMenuGraph3D = 29,
  kMenuDataPlot = 30,
  kMenuSaveAnimation = 31,
  kMenuExportGraph = 32,
  kMenuGraphPrefs = 33,
  kMenuExamples = 34,
  // Lesson items have no constants of their own; their ids follow from the menu number. The first
  // item of this menu is 35 x 256 + 1 = 8961, and the first of menu 41 is 41 x 256 + 1 = 10497.
  kMenuLessonsA = 35,
  kMenuLessonsB = 36,
  kMenuLessonsC = 37,
  kMenuLessonsD = 38,
  kMenuLessonsE = 39,
  kMenuLessonsF = 40,
  kMenuLessonsG = 41,
  kMenuDidYouKnow = 42,
  kMenuInternetSupport = 43,
  kMenuInternetResources = 44,
  kMenuHelp = 45,
};

// File.
constexpr int kMenuStarterLibrary = MenuItemId(kMenuFile, 1);
// 1 x 256 + 3 = 259. The skipped position still counts: BuildMenu puts a separator at any position
// that the layout gives to neither an item nor a submenu, so closing a gap here would change the
// ids after it and remove the dividing line.
constexpr int kMenuNewNotebook = MenuItemId(kMenuFile, 3);
constexpr int kMenuOpenNotebook = MenuItemId(kMenuFile, 4);
constexpr int kMenuCloseNotebook = MenuItemId(kMenuFile, 5);
constexpr int kMenuSave = MenuItemId(kMenuFile, 7);
constexpr int kMenuSaveAs = MenuItemId(kMenuFile, 8);
constexpr int kMenuSaveAsWebPage = MenuItemId(kMenuFile, 9);
// 256 + 10 = 266. Its check mark follows the notebook's autosave setting and is cleared when no
// notebook is current.
constexpr int kMenuAutoSave = MenuItemId(kMenuFile, 10);
constexpr int kMenuRevert = MenuItemId(kMenuFile, 11);
constexpr int kMenuPrinterSetup = MenuItemId(kMenuFile, 13);
constexpr int kMenuPrintNotebook = MenuItemId(kMenuFile, 14);
constexpr int kMenuPrintingPrefs = MenuItemId(kMenuFile, 15);
constexpr int kMenuExit = MenuItemId(kMenuFile, 17);

// Edit.
constexpr int kMenuUndo = MenuItemId(kMenuEdit, 1);
constexpr int kMenuRedo = MenuItemId(kMenuEdit, 2);
constexpr int kMenuCut = MenuItemId(kMenuEdit, 3);
constexpr int kMenuCopy = MenuItemId(kMenuEdit, 4);
constexpr int kMenuCopyAsPicture = MenuItemId(kMenuEdit, 5);
constexpr int kMenuCopyAsExprcode = MenuItemId(kMenuEdit, 6);
constexpr int kMenuCopyWebTag = MenuItemId(kMenuEdit, 7);
constexpr int kMenuPaste = MenuItemId(kMenuEdit, 8);
constexpr int kMenuClear = MenuItemId(kMenuEdit, 9);
// 2 x 256 + 13 = 525. Positions 10 to 12 have no item constant, so this id does not follow
// directly on Clear at 521.
constexpr int kMenuCommentFont = MenuItemId(kMenuEdit, 13);
constexpr int kMenuEditStarterLibrary = MenuItemId(kMenuEdit, 18);
// 3 x 256 + 1 = 769: the count starts again at 1 because Select is a menu with its own number, not
// a continuation of Edit's positions.
constexpr int kMenuSelectIn = MenuItemId(kMenuSelect, 1);
constexpr int kMenuSelectOut = MenuItemId(kMenuSelect, 2);
constexpr int kMenuSelectNext = MenuItemId(kMenuSelect, 3);
constexpr int kMenuSelectExpression = MenuItemId(kMenuSelect, 4);
constexpr int kMenuSelectProposition = MenuItemId(kMenuSelect, 5);
// 4 x 256 + 1 = 1025. Bold is at position 3, so it is 1027, not 1026.
constexpr int kMenuStylePlain = MenuItemId(kMenuCommentStyle, 1);
constexpr int kMenuStyleBold = MenuItemId(kMenuCommentStyle, 3);
constexpr int kMenuStyleItalic = MenuItemId(kMenuCommentStyle, 4);
constexpr int kMenuStyleUnderline = MenuItemId(kMenuCommentStyle, 5);
// The colours run from 5 x 256 + 1 = 1281 to 1298, with positions 5, 14 and 17 left out. A
// colour's id therefore cannot be found by counting the names in this list.
constexpr int kMenuColourWhite = MenuItemId(kMenuCommentColour, 1);
constexpr int kMenuColourLightGray = MenuItemId(kMenuCommentColour, 2);
constexpr int kMenuColourDarkGray = MenuItemId(kMenuCommentColour, 3);
constexpr int kMenuColourBlack = MenuItemId(kMenuCommentColour, 4);
constexpr int kMenuColourRed = MenuItemId(kMenuCommentColour, 6);
constexpr int kMenuColourOrange = MenuItemId(kMenuCommentColour, 7);
constexpr int kMenuColourYellow = MenuItemId(kMenuCommentColour, 8);
constexpr int kMenuColourGreen = MenuItemId(kMenuCommentColour, 9);
constexpr int kMenuColourCyan = MenuItemId(kMenuCommentColour, 10);
constexpr int kMenuColourBlue = MenuItemId(kMenuCommentColour, 11);
constexpr int kMenuColourPurple = MenuItemId(kMenuCommentColour, 12);
constexpr int kMenuColourMagenta = MenuItemId(kMenuCommentColour, 13);
constexpr int kMenuColourCamel = MenuItemId(kMenuCommentColour, 15);
constexpr int kMenuColourBrown = MenuItemId(kMenuCommentColour, 16);
constexpr int kMenuColourOther = MenuItemId(kMenuCommentColour, 18);
// 6 x 256 + 1 = 1537. Of the five items in this group, Keystrokes alone has no check rule; the
// other four each show a notebook setting.
constexpr int kMenuFortranish = MenuItemId(kMenuEditingPrefs, 1);
constexpr int kMenuKeystrokes = MenuItemId(kMenuEditingPrefs, 2);
constexpr int kMenuRippleChanges = MenuItemId(kMenuEditingPrefs, 3);
constexpr int kMenuCopyRounded = MenuItemId(kMenuEditingPrefs, 4);
constexpr int kMenuSymbolFont = MenuItemId(kMenuEditingPrefs, 5);

// Notebook.
constexpr int kMenuClarify = MenuItemId(kMenuNotebook, 1);
// 7 x 256 + 9 = 1801. This item and the rulers item after it, 1802, are switches with check marks
// taken from the notebook's settings.
constexpr int kMenuShowStepDescriptions = MenuItemId(kMenuNotebook, 9);
constexpr int kMenuShowRulers = MenuItemId(kMenuNotebook, 10);
constexpr int kMenuGetInfo = MenuItemId(kMenuNotebook, 13);
constexpr int kMenuGetNotebookInfo = MenuItemId(kMenuNotebook, 14);
// 8 x 256 + 1 = 2049. Items added at run time can take over this id for the window list. That is
// why UpdateMenuChecks passes over run-time items when it greys the template's, and why
// RunMenuItem looks for a run-time item before the template's command.
constexpr int kMenuWindowListPlaceholder = MenuItemId(kMenuNotebooks, 1);
// The two palette items are 9 x 256 + 1 = 2305 and 2306. Their positions happen to equal the
// palette values 1 and 2 that check them, but the check rules compare the setting itself, so
// moving an item does not alter what its mark means.
constexpr int kMenuFullPalette = MenuItemId(kMenuPalettes, 1);
constexpr int kMenuSmallPalette = MenuItemId(kMenuPalettes, 2);
// The first and last ids of the group: 10 x 256 + 1 = 2561 and 2570. They span ten positions, so
// the number in a name is not its position, and adding a digit count to the menu's base gives the
// wrong item. UpdateMenuChecks finds the item to mark by its command instead.
constexpr int kMenuDigits1 = MenuItemId(kMenuDisplayPrecision, 1);
constexpr int kMenuDigits15 = MenuItemId(kMenuDisplayPrecision, 10);
// 11 x 256 + 1 = 2817. Positions 2 and 5 have no constant, so the group ends at position 11, id
// 2827, with nine names.
constexpr int kMenuPageBreak = MenuItemId(kMenuFormatting, 1);
constexpr int kMenuSetMathsFont = MenuItemId(kMenuFormatting, 3);
constexpr int kMenuCommentPrefs = MenuItemId(kMenuFormatting, 4);
constexpr int kMenuIndentLeft = MenuItemId(kMenuFormatting, 6);
constexpr int kMenuIndentRight = MenuItemId(kMenuFormatting, 7);
constexpr int kMenuExpose = MenuItemId(kMenuFormatting, 8);
constexpr int kMenuExposeAll = MenuItemId(kMenuFormatting, 9);
constexpr int kMenuCollapse = MenuItemId(kMenuFormatting, 10);
constexpr int kMenuCollapseAll = MenuItemId(kMenuFormatting, 11);
// 12 x 256 + 1 = 3073. Positions 7 and 9 are skipped, which leaves the index number at 3080 and
// the random number at 3082.
constexpr int kMenuMathStatement = MenuItemId(kMenuInsertNew, 1);
constexpr int kMenuTextComment = MenuItemId(kMenuInsertNew, 2);
constexpr int kMenuNameDeclaration = MenuItemId(kMenuInsertNew, 3);
constexpr int kMenuCaseTheory = MenuItemId(kMenuInsertNew, 4);
constexpr int kMenuTransformRule = MenuItemId(kMenuInsertNew, 5);
constexpr int kMenuIndependence = MenuItemId(kMenuInsertNew, 6);
constexpr int kMenuGenerateIndexNumber = MenuItemId(kMenuInsertNew, 8);
constexpr int kMenuRandomNumber = MenuItemId(kMenuInsertNew, 10);
// Positions 1 to 4 give ids 3329 to 3332, but the showIcons values that check these items are 3,
// 4, 2 and 0 in that order. Do not derive the setting from the position. A value of 1 checks none
// of the four.
constexpr int kMenuIconsAlways = MenuItemId(kMenuShowIcons, 1);
constexpr int kMenuIconsGraphsOnly = MenuItemId(kMenuShowIcons, 2);
constexpr int kMenuIconsUnlessPrinting = MenuItemId(kMenuShowIcons, 3);
constexpr int kMenuIconsNever = MenuItemId(kMenuShowIcons, 4);
// 14 x 256 + 1 = 3585, and the four security items follow without a gap up to 3588.
constexpr int kMenuLockProposition = MenuItemId(kMenuNotebookSecurity, 1);
constexpr int kMenuLockNotebook = MenuItemId(kMenuNotebookSecurity, 2);
constexpr int kMenuChangePassword = MenuItemId(kMenuNotebookSecurity, 3);
constexpr int kMenuUnlockNotebook = MenuItemId(kMenuNotebookSecurity, 4);

// Compute.
constexpr int kMenuCalculate = MenuItemId(kMenuCompute, 1);
constexpr int kMenuSimplify = MenuItemId(kMenuCompute, 2);
constexpr int kMenuExpand = MenuItemId(kMenuCompute, 3);
constexpr int kMenuCollect = MenuItemId(kMenuCompute, 4);
constexpr int kMenuUnCalculate = MenuItemId(kMenuCompute, 5);
// 16 x 256 + 1 = 4097. Positions 5 and 9 are left out, so Substitute is 4102 and Limit Substitute
// is 4106.
constexpr int kMenuIsolate = MenuItemId(kMenuManipulations, 1);
constexpr int kMenuApply = MenuItemId(kMenuManipulations, 2);
constexpr int kMenuTransform = MenuItemId(kMenuManipulations, 3);
constexpr int kMenuMiniExpand = MenuItemId(kMenuManipulations, 4);
constexpr int kMenuSubstitute = MenuItemId(kMenuManipulations, 6);
constexpr int kMenuCommute = MenuItemId(kMenuManipulations, 7);
constexpr int kMenuMoveOver = MenuItemId(kMenuManipulations, 8);
constexpr int kMenuLimitSubstitute = MenuItemId(kMenuManipulations, 10);
constexpr int kMenuFactor = MenuItemId(kMenuFactoring, 1);
constexpr int kMenuFactorNice = MenuItemId(kMenuFactoring, 2);
constexpr int kMenuFactorOverReals = MenuItemId(kMenuFactoring, 3);
// 18 x 256 + 1 = 4609. Menus 18 to 22 each have their own range of 256 ids, so an item added at
// the end of one macro menu never shifts the ids of another.
constexpr int kMenuRoundNearest = MenuItemId(kMenuMacrosArithmetic, 1);
constexpr int kMenuRoundDown = MenuItemId(kMenuMacrosArithmetic, 2);
constexpr int kMenuRoundUp = MenuItemId(kMenuMacrosArithmetic, 3);
constexpr int kMenuFactorPairs = MenuItemId(kMenuMacrosArithmetic, 5);
constexpr int kMenuReduceRoot = MenuItemId(kMenuMacrosArithmetic, 7);
constexpr int kMenuRationalizeDenominator = MenuItemId(kMenuMacrosArithmetic, 8);
constexpr int kMenuRealPart = MenuItemId(kMenuMacrosArithmetic, 10);
constexpr int kMenuImaginaryPart = MenuItemId(kMenuMacrosArithmetic, 11);
constexpr int kMenuComplexConjugate = MenuItemId(kMenuMacrosArithmetic, 12);
constexpr int kMenuCompleteSquare = MenuItemId(kMenuMacrosAlgebra, 1);
constexpr int kMenuRowReduce = MenuItemId(kMenuMacrosAlgebra, 2);
constexpr int kMenuSolveByFactoring = MenuItemId(kMenuMacrosSolving, 1);
constexpr int kMenuSolveByNewton = MenuItemId(kMenuMacrosSolving, 2);
constexpr int kMenuFindGraphRoot = MenuItemId(kMenuMacrosSolving, 3);
constexpr int kMenuTaylorSeries = MenuItemId(kMenuMacrosCalculus, 1);
constexpr int kMenuIntegrateByParts = MenuItemId(kMenuMacrosCalculus, 2);
constexpr int kMenuLimitsViaFactoring = MenuItemId(kMenuMacrosCalculus, 4);
constexpr int kMenuLimitsViaLHopital = MenuItemId(kMenuMacrosCalculus, 5);
// 22 x 256 + 1 = 5633. Position 3 has no constant, which puts the two-dimensional inequality at
// 5636.
constexpr int kMenuGraphSolutions = MenuItemId(kMenuMacrosGraphing, 1);
constexpr int kMenuGraph1DInequality = MenuItemId(kMenuMacrosGraphing, 2);
constexpr int kMenuGraph2DInequality = MenuItemId(kMenuMacrosGraphing, 4);
constexpr int kMenuGraphInequalitySystem = MenuItemId(kMenuMacrosGraphing, 5);
// 23 x 256 + 1 = 5889. Position 2 is skipped, so Integrate ODE is 5891.
constexpr int kMenuGenerateTable = MenuItemId(kMenuTabular, 1);
constexpr int kMenuIntegrateODE = MenuItemId(kMenuTabular, 3);
constexpr int kMenuFourierTransform = MenuItemId(kMenuTabular, 4);
constexpr int kMenuInverseFourierTransform = MenuItemId(kMenuTabular, 5);
constexpr int kMenuReComputeNow = MenuItemId(kMenuConclusions, 1);
// 24 x 256 + 2 = 6146. It is the one item of this menu with a check rule, which reads
// alwaysRecompute.
constexpr int kMenuAlwaysReCompute = MenuItemId(kMenuConclusions, 2);
constexpr int kMenuBreakCascadeAbove = MenuItemId(kMenuConclusions, 3);
constexpr int kMenuBreakCascadeBelow = MenuItemId(kMenuConclusions, 4);
constexpr int kMenuDivertCascade = MenuItemId(kMenuConclusions, 5);
constexpr int kMenuMakeWorkingStmt = MenuItemId(kMenuWorkingStatements, 1);
constexpr int kMenuStopWorkingStmt = MenuItemId(kMenuWorkingStatements, 2);
// 25 x 256 + 3 = 6403. Its mark shows guessWorkingStatements; the two items before it have no
// check rule.
constexpr int kMenuGuessWorkingStmts = MenuItemId(kMenuWorkingStatements, 3);
// Positions 1 to 3, ids 6657 to 6659, are switches with check marks. The two items after the gap,
// 6661 and 6662, have no check rule.
constexpr int kMenuAutoSimplify = MenuItemId(kMenuComputationPrefs, 1);
constexpr int kMenuAutoCasing = MenuItemId(kMenuComputationPrefs, 2);
constexpr int kMenuAutoCollapsar = MenuItemId(kMenuComputationPrefs, 3);
constexpr int kMenuArbitraryConstants = MenuItemId(kMenuComputationPrefs, 5);
constexpr int kMenuNumericIntegration = MenuItemId(kMenuComputationPrefs, 6);

// Graph.
constexpr int kMenuStartAnimating = MenuItemId(kMenuGraph, 5);
// 27 x 256 + 6 = 6918. This item and the one before it are the only ones named directly under menu
// 27; positions 1 to 4 have no item constant.
constexpr int kMenuStopAnimating = MenuItemId(kMenuGraph, 6);
constexpr int kMenuGraphCurve = MenuItemId(kMenuGraph2D, 1);
constexpr int kMenuGraphScatter = MenuItemId(kMenuGraph2D, 2);
constexpr int kMenuGraphSemiLog = MenuItemId(kMenuGraph2D, 4);
constexpr int kMenuGraphSemiLogX = MenuItemId(kMenuGraph2D, 5);
constexpr int kMenuGraphLogLog = MenuItemId(kMenuGraph2D, 6);
constexpr int kMenuGraphPolar = MenuItemId(kMenuGraph2D, 8);
constexpr int kMenuGraphPolarScatter = MenuItemId(kMenuGraph2D, 9);
constexpr int kMenuGraphImplicit = MenuItemId(kMenuGraph2D, 11);
constexpr int kMenuGraphDensity = MenuItemId(kMenuGraph2D, 12);
constexpr int kMenuGraphContour = MenuItemId(kMenuGraph2D, 13);
constexpr int kMenuGraphParametric = MenuItemId(kMenuGraph2D, 15);
constexpr int kMenuGraphVectorField = MenuItemId(kMenuGraph2D, 16);
// 28 x 256 + 18 = 7186. The Add items, from curve plot to title tag, stand in the same order in
// the 3D menu but six positions earlier, so each 3D id is 256 - 6 = 250 higher: its curve plot is
// 7436.
constexpr int kMenuAddCurvePlot2D = MenuItemId(kMenuGraph2D, 18);
constexpr int kMenuAddSurfacePlot2D = MenuItemId(kMenuGraph2D, 19);
constexpr int kMenuAddContourPlot2D = MenuItemId(kMenuGraph2D, 20);
constexpr int kMenuAddImplicitPlot2D = MenuItemId(kMenuGraph2D, 21);
constexpr int kMenuAddScatterPlot2D = MenuItemId(kMenuGraph2D, 22);
constexpr int kMenuAddVectorPlot2D = MenuItemId(kMenuGraph2D, 23);
constexpr int kMenuAddAxes2D = MenuItemId(kMenuGraph2D, 25);
constexpr int kMenuAddGridLines2D = MenuItemId(kMenuGraph2D, 26);
constexpr int kMenuAddTitleTag2D = MenuItemId(kMenuGraph2D, 27);
// 28 x 256 + 29 = 7197. The 3D menu's counterpart is 7447, and both check rules read the same
// blankSlots setting, so the two marks always agree.
constexpr int kMenuBlankSlots2D = MenuItemId(kMenuGraph2D, 29);
constexpr int kMenuGraphSurface = MenuItemId(kMenuGraph3D, 1);
constexpr int kMenuGraphSpherical = MenuItemId(kMenuGraph3D, 3);
constexpr int kMenuGraphCylindrical = MenuItemId(kMenuGraph3D, 4);
constexpr int kMenuGraphSpaceCurve = MenuItemId(kMenuGraph3D, 6);
constexpr int kMenuGraphParametricSurface = MenuItemId(kMenuGraph3D, 7);
constexpr int kMenuGraphVectorField3D = MenuItemId(kMenuGraph3D, 8);
constexpr int kMenuGraphComplexColour = MenuItemId(kMenuGraph3D, 10);
constexpr int kMenuAddCurvePlot3D = MenuItemId(kMenuGraph3D, 12);
constexpr int kMenuAddSurfacePlot3D = MenuItemId(kMenuGraph3D, 13);
constexpr int kMenuAddContourPlot3D = MenuItemId(kMenuGraph3D, 14);
constexpr int kMenuAddImplicitPlot3D = MenuItemId(kMenuGraph3D, 15);
constexpr int kMenuAddScatterPlot3D = MenuItemId(kMenuGraph3D, 16);
constexpr int kMenuAddVectorPlot3D = MenuItemId(kMenuGraph3D, 17);
constexpr int kMenuAddAxes3D = MenuItemId(kMenuGraph3D, 19);
constexpr int kMenuAddGridLines3D = MenuItemId(kMenuGraph3D, 20);
constexpr int kMenuAddTitleTag3D = MenuItemId(kMenuGraph3D, 21);
constexpr int kMenuBlankSlots3D = MenuItemId(kMenuGraph3D, 23);
// 30 x 256 + 1 = 7681. Positions 2 and 7 are skipped, so the 3D data item is 7688.
constexpr int kMenuDataScatter = MenuItemId(kMenuDataPlot, 1);
constexpr int kMenuDataSemilog = MenuItemId(kMenuDataPlot, 3);
constexpr int kMenuDataSemilogX = MenuItemId(kMenuDataPlot, 4);
constexpr int kMenuDataLogLog = MenuItemId(kMenuDataPlot, 5);
constexpr int kMenuDataPolar = MenuItemId(kMenuDataPlot, 6);
constexpr int kMenuData3D = MenuItemId(kMenuDataPlot, 8);
// 31 x 256 + 1 = 7937. The three animation ids are also the keys of the table that picks a file
// writer in graph_export.cpp, where they are compared after MenuOnlyCommand has been applied:
// 65536 + 7937 = 73473.
constexpr int kMenuAnimationMovie = MenuItemId(kMenuSaveAnimation, 1);
constexpr int kMenuAnimationMng = MenuItemId(kMenuSaveAnimation, 2);
constexpr int kMenuAnimationGif = MenuItemId(kMenuSaveAnimation, 3);
constexpr int kMenuExportEps = MenuItemId(kMenuExportGraph, 1);
// 32 x 256 + 2 = 8194. The EPS export recognises this item by its command code, 65536 + 8194 =
// 73730, and then writes the Illustrator style.
constexpr int kMenuExportAiEps = MenuItemId(kMenuExportGraph, 2);
constexpr int kMenuExportVrml = MenuItemId(kMenuExportGraph, 3);
constexpr int kMenuExportMetafile = MenuItemId(kMenuExportGraph, 4);
constexpr int kMenuRedrawNow = MenuItemId(kMenuGraphPrefs, 1);
// 33 x 256 + 2 = 8450. It is checked while alwaysRedrawOff is zero, the reverse of the other on
// and off settings.
constexpr int kMenuAlwaysRedraw = MenuItemId(kMenuGraphPrefs, 2);
constexpr int kMenuGraphCreationPrefs = MenuItemId(kMenuGraphPrefs, 3);
constexpr int kMenuGraphSavingPrefs = MenuItemId(kMenuGraphPrefs, 4);
constexpr int kMenuGraphDrawingPrefs = MenuItemId(kMenuGraphPrefs, 5);

// Examples: the lessons are items 1.. of menus 35..41.
constexpr int kMenuTipNewNotebook = MenuItemId(kMenuDidYouKnow, 1);
// 42 x 256 + 2 = 10754. Position 3 is skipped, so the next tip is 10756.
constexpr int kMenuTipStarterLibrary = MenuItemId(kMenuDidYouKnow, 2);
constexpr int kMenuTipSecretKeystrokes = MenuItemId(kMenuDidYouKnow, 4);
constexpr int kMenuTipFunctionNames = MenuItemId(kMenuDidYouKnow, 5);
constexpr int kMenuTipContextualMenus = MenuItemId(kMenuDidYouKnow, 6);
constexpr int kMenuWebSupport = MenuItemId(kMenuInternetSupport, 1);
constexpr int kMenuWebDocumentation = MenuItemId(kMenuInternetSupport, 2);
constexpr int kMenuWebTraining = MenuItemId(kMenuInternetSupport, 3);
constexpr int kMenuWebFaq = MenuItemId(kMenuInternetSupport, 4);
constexpr int kMenuWebPluginTest = MenuItemId(kMenuInternetSupport, 5);
// 44 x 256 + 1 = 11265. Position 5 is skipped, which puts the download item at 11270.
constexpr int kMenuWebTeacher = MenuItemId(kMenuInternetResources, 1);
constexpr int kMenuWebStudents = MenuItemId(kMenuInternetResources, 2);
constexpr int kMenuWebGallery = MenuItemId(kMenuInternetResources, 3);
constexpr int kMenuWebQuickTour = MenuItemId(kMenuInternetResources, 4);
constexpr int kMenuWebDownload = MenuItemId(kMenuInternetResources, 6);
constexpr int kMenuWebBoard = MenuItemId(kMenuInternetResources, 7);
constexpr int kMenuWebStorage = MenuItemId(kMenuInternetResources, 8);

// Help.
constexpr int kMenuHelpDocumentation = MenuItemId(kMenuHelp, 1);
constexpr int kMenuHelpCdrom = MenuItemId(kMenuHelp, 2);
constexpr int kMenuBuildPaletteLegend = MenuItemId(kMenuHelp, 4);
constexpr int kMenuComputePaletteLegend = MenuItemId(kMenuHelp, 5);
constexpr int kMenuGraphPaletteLegend = MenuItemId(kMenuHelp, 6);
constexpr int kMenuOtherPaletteLegend = MenuItemId(kMenuHelp, 7);
constexpr int kMenuPrintQuickReference = MenuItemId(kMenuHelp, 8);
constexpr int kMenuAboutWebPlugIn = MenuItemId(kMenuHelp, 10);
constexpr int kMenuAboutExprcodeEditor = MenuItemId(kMenuHelp, 11);
// 45 x 256 + 12 = 11532, the highest id made from a menu number and position here.
constexpr int kMenuHowToMakeWebPages = MenuItemId(kMenuHelp, 12);
// Not built from a menu and position: 15999 is 62 x 256 + 127, and no menu is numbered above 45,
// so it cannot match an item id.
constexpr int kMenuAbout = 15999;  // the About command, sent by the About item at run time

// Codes of commands that only a menu item sends (the router has no number for them): above
// every router code, so none of them can be typed.
constexpr int kMenuOnlyCommandBase = 0x10000;
// Adds a fixed base, so different ids give different codes, and the id is recovered by subtracting
// 65536. Code that receives a command must compare it with this result and not with the bare menu
// id.
constexpr int MenuOnlyCommand(int menuId) { return kMenuOnlyCommandBase + menuId; }

}  // namespace zv
