/*
 * Holds the application's menu structure as compile-time tables and answers lookups into them.
 * Item arrays pair an id with a label and a command, submenu arrays name child menus by menu
 * number, and kMenus joins both under one menu number. A caller can take the top-level numbers
 * from MenuBarMenus, resolve them with FindMenuSpec, and resolve the submenu numbers it finds
 * there the same way. FindMenuItemSpec goes the other way, from an item id to its row. Nothing
 * here changes at run time, so the calls need no particular order and the returned spans and
 * pointers stay valid for the life of the program.
 */
#include "shell/app/menu_layout.h"

#include "shell/app/command_table.h"
#include "shell/app/menu_ids.h"
#include "view/edit/command_codes.h"

namespace zv {
namespace {

// Gives an item without a kCmd constant a command computed from a menu id, normally its own, so no
// separate code has to be kept in step. Passing another item's id makes both items send the same
// command. It must stay constexpr because constexpr tables call it.
constexpr int Only(int menuId) { return MenuOnlyCommand(menuId); }

// An ampersand marks the following letter as the access key, by the usual menu-text convention.
// "S&ave as..." takes A because "&Save Notebook" already has S, and "P&rint Notebook..." takes R
// because "&Printer Setup..." has P. A new label here should avoid N, O, C, S, A, P, R and E.
constexpr MenuItemSpec kFile[] = {
    {kMenuStarterLibrary, "Starter Library...", kCmdStarterLibrary},
    {kMenuNewNotebook, "&New Notebook", kCmdNewNotebook},
    {kMenuOpenNotebook, "&Open Notebook...", kCmdOpenNotebook},
    {kMenuCloseNotebook, "&Close Notebook", kCmdCloseNotebook},
    {kMenuSave, "&Save Notebook", kCmdSaveNotebook},
    {kMenuSaveAs, "S&ave as...", kCmdSaveAs},
    {kMenuSaveAsWebPage, "Save as Plug-In with HTML...", kCmdSaveAsWebPage},
    {kMenuAutoSave, "AutoSave", Only(kMenuAutoSave)},
    {kMenuRevert, "Revert to Saved", kCmdRevert},
    {kMenuPrinterSetup, "&Printer Setup...", Only(kMenuPrinterSetup)},
    {kMenuPrintNotebook, "P&rint Notebook...", kCmdPrintNotebook},
    {kMenuPrintingPrefs, "Printing Prefs...", Only(kMenuPrintingPrefs)},
    {kMenuExit, "&Exit", kCmdExit},
};

// Several labels begin with the same letter, so their access keys are spread over later letters:
// Cut has C, Copy O, Copy as Picture P, Copy HTML Tag Y and Paste A. Labels without an ampersand,
// such as Clear, claim no letter and cannot clash.
constexpr MenuItemSpec kEdit[] = {
    {kMenuUndo, "&Undo", kCmdUndo},
    {kMenuRedo, "&Redo", kCmdRedo},
    {kMenuCut, "&Cut", kCmdCut},
    {kMenuCopy, "C&opy", kCmdCopy},
    {kMenuCopyAsPicture, "Co&py as Picture", kCmdCopyAsPicture},
    {kMenuCopyAsExprcode, "Copy for Brisko", kCmdCopyAsExprcode},
    {kMenuCopyWebTag, "Cop&y HTML Tag", Only(kMenuCopyWebTag)},
    {kMenuPaste, "P&aste", kCmdPaste},
    {kMenuClear, "Clear", kCmdClear},
    {kMenuCommentFont, "Comment Font...", kCmdCommentFont},
    {kMenuEditStarterLibrary, "Edit Starter Library", Only(kMenuEditStarterLibrary)},
};
// The first number of an entry is a stored value, not an index into this array: it runs 11, 14,
// 15, 17. Removing an entry therefore leaves the numbers of the others as they are. The second
// number must have a row in kMenus, or FindMenuSpec returns null for it.
constexpr SubmenuSpec kEditSubmenus[] = {
    {11, kMenuSelect}, {14, kMenuCommentStyle}, {15, kMenuCommentColour}, {17, kMenuEditingPrefs}};

// These rows can be looked up only if each id, shifted right by eight bits, gives kMenuSelect. The
// same holds for the other item arrays and their menus, so a row moved to another menu needs an id
// belonging to that menu.
constexpr MenuItemSpec kSelect[] = {
    {kMenuSelectIn, "&Select In", kCmdSelectIn},
    {kMenuSelectOut, "S&elect Out", kCmdSelectOut},
    {kMenuSelectNext, "Select Next", kCmdSelectNext},
    {kMenuSelectExpression, "Select Expression", kCmdSelectExpression},
    {kMenuSelectProposition, "Se&lect Proposition", kCmdSelectProposition},
};

// The commands are fixed kCmd codes, so renumbering a menu id here does not change the command
// that the item sends.
constexpr MenuItemSpec kCommentStyle[] = {
    {kMenuStylePlain, "&Plain", kCmdStylePlain},
    {kMenuStyleBold, "&Bold", kCmdStyleBold},
    {kMenuStyleItalic, "&Italic", kCmdStyleItalic},
    {kMenuStyleUnderline, "&Underline", kCmdStyleUnderline},
};

// The arguments run red, green, blue, as the Red (255, 0, 0), Green (0, 255, 0) and Blue (0, 0,
// 255) rows show. The colour is built into the command itself, so a new fixed colour needs a new
// id and row but no new command constant. "Other..." has no colour to encode and takes a command
// derived from its id.
constexpr MenuItemSpec kCommentColour[] = {
    {kMenuColourWhite, "White", CommentColourCommand(255, 255, 255)},
    {kMenuColourLightGray, "Light Gray", CommentColourCommand(182, 182, 182)},
    {kMenuColourDarkGray, "Dark Gray", CommentColourCommand(73, 73, 73)},
    {kMenuColourBlack, "Black", CommentColourCommand(0, 0, 0)},
    {kMenuColourRed, "Red", CommentColourCommand(255, 0, 0)},
    {kMenuColourOrange, "Orange", CommentColourCommand(255, 109, 0)},
    {kMenuColourYellow, "Yellow", CommentColourCommand(255, 255, 0)},
    {kMenuColourGreen, "Green", CommentColourCommand(0, 255, 0)},
    {kMenuColourCyan, "Cyan", CommentColourCommand(0, 255, 255)},
    {kMenuColourBlue, "Blue", CommentColourCommand(0, 0, 255)},
    {kMenuColourPurple, "Purple", CommentColourCommand(145, 0, 255)},
    {kMenuColourMagenta, "Magenta", CommentColourCommand(255, 0, 255)},
    {kMenuColourCamel, "Camel", CommentColourCommand(255, 182, 36)},
    {kMenuColourBrown, "Brown", CommentColourCommand(109, 36, 0)},
    {kMenuColourOther, "Other...", Only(kMenuColourOther)},
};

// Each command here is derived from the item's id, so renumbering one of these ids also changes
// the command it sends. Code that handles the command has to derive it from the same id.
constexpr MenuItemSpec kEditingPrefs[] = {
    {kMenuFortranish, "Fortranish", Only(kMenuFortranish)},
    {kMenuKeystrokes, "Keystrokes...", Only(kMenuKeystrokes)},
    {kMenuRippleChanges, "Ripple Changes Immediately", Only(kMenuRippleChanges)},
    {kMenuCopyRounded, "Copy Numbers Rounded", Only(kMenuCopyRounded)},
    {kMenuSymbolFont, "Use Dravin Instead of Symbol", Only(kMenuSymbolFont)},
};

// Get Info and Get Notebook Info are separate commands, the first a kCmd constant and the second
// derived from its menu id. G and E keep their access keys apart.
constexpr MenuItemSpec kNotebook[] = {
    {kMenuClarify, "Clarify", kCmdClarify},
    {kMenuShowStepDescriptions, "Show Step Descriptions", Only(kMenuShowStepDescriptions)},
    {kMenuShowRulers, "Show Rulers", kCmdShowRulers},
    {kMenuGetInfo, "&Get Info...", kCmdGetInfo},
    {kMenuGetNotebookInfo, "G&et Notebook Info...", Only(kMenuGetNotebookInfo)},
};
// The numbers 3 to 8 and 12 leave 1, 2, 9, 10 and 11 unused, which is as many as kNotebook has
// rows. Keep the numbers distinct and ascending, as they are in the other submenu arrays.
constexpr SubmenuSpec kNotebookSubmenus[] = {{3, kMenuNotebooks},        {4, kMenuPalettes},
                                             {5, kMenuDisplayPrecision}, {6, kMenuFormatting},
                                             {7, kMenuInsertNew},        {8, kMenuShowIcons},
                                             {12, kMenuNotebookSecurity}};

// The single row gives the placeholder id a label and a command. Notebook names cannot be added to
// this constant array, so a lookup here finds the placeholder and nothing else.
constexpr MenuItemSpec kNotebooks[] = {
    {kMenuWindowListPlaceholder, "Notebooks", Only(kMenuWindowListPlaceholder)},
};

constexpr MenuItemSpec kPalettes[] = {
    {kMenuFullPalette, "Full Palette", Only(kMenuFullPalette)},
    {kMenuSmallPalette, "Small Palette", Only(kMenuSmallPalette)},
};

// The item number and the digit count agree only up to 8. Item 9 stands for 10 digits and item 10
// for 15, so the count must come from the command and not from the id:
// MenuItemId(kMenuDisplayPrecision, 10) carries DisplayPrecisionCommand(15).
constexpr MenuItemSpec kDisplayPrecision[] = {
    {MenuItemId(kMenuDisplayPrecision, 1), "1 digit", DisplayPrecisionCommand(1)},
    {MenuItemId(kMenuDisplayPrecision, 2), "2 digits", DisplayPrecisionCommand(2)},
    {MenuItemId(kMenuDisplayPrecision, 3), "3 digits", DisplayPrecisionCommand(3)},
    {MenuItemId(kMenuDisplayPrecision, 4), "4 digits", DisplayPrecisionCommand(4)},
    {MenuItemId(kMenuDisplayPrecision, 5), "5 digits", DisplayPrecisionCommand(5)},
    {MenuItemId(kMenuDisplayPrecision, 6), "6 digits", DisplayPrecisionCommand(6)},
    {MenuItemId(kMenuDisplayPrecision, 7), "7 digits", DisplayPrecisionCommand(7)},
    {MenuItemId(kMenuDisplayPrecision, 8), "8 digits", DisplayPrecisionCommand(8)},
    {MenuItemId(kMenuDisplayPrecision, 9), "10 digits", DisplayPrecisionCommand(10)},
    {MenuItemId(kMenuDisplayPrecision, 10), "15 digits", DisplayPrecisionCommand(15)},
};

// Expose and Collapse send kCmd codes, while Expose All and Collapse All send commands derived
// from their own ids. The "All" forms are thus separate commands, not the plain ones with an extra
// argument.
constexpr MenuItemSpec kFormatting[] = {
    {kMenuPageBreak, "Page Break", Only(kMenuPageBreak)},
    {kMenuSetMathsFont, "Set Maths Font...", Only(kMenuSetMathsFont)},
    {kMenuCommentPrefs, "Comment Prefs...", Only(kMenuCommentPrefs)},
    {kMenuIndentLeft, "&Indent Left", kCmdIndentLeft},
    {kMenuIndentRight, "I&ndent Right", kCmdIndentRight},
    {kMenuExpose, "Expose", kCmdExpose},
    {kMenuExposeAll, "Expose All", Only(kMenuExposeAll)},
    {kMenuCollapse, "Collapse", kCmdCollapse},
    {kMenuCollapseAll, "Collapse All", Only(kMenuCollapseAll)},
};

// All of these rows use kCmd codes, so none of the commands depends on the numbering of the menu
// ids.
constexpr MenuItemSpec kInsertNew[] = {
    {kMenuMathStatement, "Maths Statement", kCmdMathStatement},
    {kMenuTextComment, "Text Comment", kCmdTextComment},
    {kMenuNameDeclaration, "Name Declaration", kCmdNameDeclaration},
    {kMenuCaseTheory, "Enclose in Case Theory", kCmdCaseTheory},
    {kMenuTransformRule, "Transform Rule", kCmdTransformRule},
    {kMenuIndependence, "Independence Declaration", kCmdIndependence},
    {kMenuGenerateIndexNumber, "Generate Row/Column Number...", kCmdGenerateIndexNumber},
    {kMenuRandomNumber, "Random Number", kCmdRandomNumber},
};

// The four choices are four separate commands, and the rows are constant, so the choice currently
// in force cannot be recorded here.
constexpr MenuItemSpec kShowIcons[] = {
    {kMenuIconsAlways, "Always", Only(kMenuIconsAlways)},
    {kMenuIconsGraphsOnly, "Graphs Only", Only(kMenuIconsGraphsOnly)},
    {kMenuIconsUnlessPrinting, "Unless Printing", Only(kMenuIconsUnlessPrinting)},
    {kMenuIconsNever, "Never", Only(kMenuIconsNever)},
};

// One command serves both directions for a proposition, as its "Lock/Unlock" label says, whereas
// locking and unlocking a notebook are two items with two commands.
constexpr MenuItemSpec kNotebookSecurity[] = {
    {kMenuLockProposition, "Lock/Unlock Proposition", kCmdLockProposition},
    {kMenuLockNotebook, "Lock Notebook...", Only(kMenuLockNotebook)},
    {kMenuChangePassword, "Change Password...", Only(kMenuChangePassword)},
    {kMenuUnlockNotebook, "Unlock Notebook...", Only(kMenuUnlockNotebook)},
};

// Collect takes O as its access key because Calculate already uses C. UnCalculate is a command of
// its own, not a second state of Calculate.
constexpr MenuItemSpec kCompute[] = {
    {kMenuCalculate, "&Calculate", kCmdCalculate},
    {kMenuSimplify, "&Simplify", kCmdSimplify},
    {kMenuExpand, "&Expand", kCmdExpand},
    {kMenuCollect, "C&ollect", kCmdCollect},
    {kMenuUnCalculate, "&UnCalculate", kCmdUnCalculate},
};
// The numbers skip 9, 15 and 19 between entries, so an entry's place in this array does not give
// its number. The third entry, for example, carries 10.
constexpr SubmenuSpec kComputeSubmenus[] = {
    {7, kMenuManipulations},     {8, kMenuFactoring},    {10, kMenuMacrosArithmetic},
    {11, kMenuMacrosAlgebra},    {12, kMenuMacrosSolving}, {13, kMenuMacrosCalculus},
    {14, kMenuMacrosGraphing},   {16, kMenuTabular},     {17, kMenuConclusions},
    {18, kMenuWorkingStatements}, {20, kMenuComputationPrefs}};

// Limit Substitute is the one row here with a command derived from its id, so it is distinct from
// kCmdSubstitute despite the similar label.
constexpr MenuItemSpec kManipulations[] = {
    {kMenuIsolate, "&Isolate", kCmdIsolate},
    {kMenuApply, "&Apply", kCmdApply},
    {kMenuTransform, "&Transform", kCmdTransform},
    {kMenuMiniExpand, "&MiniExpand", kCmdMiniExpand},
    {kMenuSubstitute, "Substitute", kCmdSubstitute},
    {kMenuCommute, "Commute", kCmdCommute},
    {kMenuMoveOver, "Move Over", kCmdMoveOver},
    {kMenuLimitSubstitute, "Limit Substitute", Only(kMenuLimitSubstitute)},
};

// The two variants do not reuse kCmdFactor. Each sends its own derived command, which by itself
// tells the receiver which kind of factoring was chosen.
constexpr MenuItemSpec kFactoring[] = {
    {kMenuFactor, "&Factor", kCmdFactor},
    {kMenuFactorNice, "Factor Nice", Only(kMenuFactorNice)},
    {kMenuFactorOverReals, "Factor Over Reals", Only(kMenuFactorOverReals)},
};

// The three rounding items and the three complex-number items have kCmd codes, and the three
// between them use derived ones. A handler has to cope with both kinds within this one menu.
constexpr MenuItemSpec kMacrosArithmetic[] = {
    {kMenuRoundNearest, "Round to Nearest Integer", kCmdRoundNearest},
    {kMenuRoundDown, "Round Down to Integer", kCmdRoundDown},
    {kMenuRoundUp, "Round Up to Integer", kCmdRoundUp},
    {kMenuFactorPairs, "Factor Pairs", Only(kMenuFactorPairs)},
    {kMenuReduceRoot, "Reduce Root", Only(kMenuReduceRoot)},
    {kMenuRationalizeDenominator, "Rationalize Denominator", Only(kMenuRationalizeDenominator)},
    {kMenuRealPart, "Real Part", kCmdRealPart},
    {kMenuImaginaryPart, "Imaginary Part", kCmdImaginaryPart},
    {kMenuComplexConjugate, "Complex Conjugate", kCmdComplexConjugate},
};

constexpr MenuItemSpec kMacrosAlgebra[] = {
    {kMenuCompleteSquare, "Complete The Square", Only(kMenuCompleteSquare)},
    {kMenuRowReduce, "Row Reduce", Only(kMenuRowReduce)},
};

constexpr MenuItemSpec kMacrosSolving[] = {
    {kMenuSolveByFactoring, "Solve by Factoring", Only(kMenuSolveByFactoring)},
    {kMenuSolveByNewton, "Solve by Newton's Method", Only(kMenuSolveByNewton)},
    {kMenuFindGraphRoot, "Find Graph Root", Only(kMenuFindGraphRoot)},
};

// Ids and commands are different sets of values even where their names look alike:
// kMenuTaylorSeries is looked up, kCmdTaylor is sent. Passing a command to FindMenuItemSpec would
// search by the wrong value.
constexpr MenuItemSpec kMacrosCalculus[] = {
    {kMenuTaylorSeries, "Taylor Series", kCmdTaylor},
    {kMenuIntegrateByParts, "Integrate by Parts", kCmdIntegrateByParts},
    {kMenuLimitsViaFactoring, "Limits via Factoring", Only(kMenuLimitsViaFactoring)},
    {kMenuLimitsViaLHopital, "Limits via L'Hopital's Rule", Only(kMenuLimitsViaLHopital)},
};

constexpr MenuItemSpec kMacrosGraphing[] = {
    {kMenuGraphSolutions, "Graph Solutions of Equation f(x)=g(x)", Only(kMenuGraphSolutions)},
    {kMenuGraph1DInequality, "Graph 1D Inequality", Only(kMenuGraph1DInequality)},
    {kMenuGraph2DInequality, "Graph 2D Inequality", Only(kMenuGraph2DInequality)},
    {kMenuGraphInequalitySystem, "Graph System of 2D Inequalities", Only(kMenuGraphInequalitySystem)},
};

// Only Generate Table uses a kCmd code. The other three take their commands from their ids, so
// those ids cannot be renumbered without changing the commands as well.
constexpr MenuItemSpec kTabular[] = {
    {kMenuGenerateTable, "&Generate Table...", kCmdGenerateTable},
    {kMenuIntegrateODE, "Integrate Differential Equation...", Only(kMenuIntegrateODE)},
    {kMenuFourierTransform, "Fourier Transform", Only(kMenuFourierTransform)},
    {kMenuInverseFourierTransform, "Inverse Fourier Transform", Only(kMenuInverseFourierTransform)},
};

// ReCompute Now and Always ReCompute are independent commands, one a kCmd code and the other
// derived. The same pairing appears in kGraphPrefs with Redraw Now and Always Redraw.
constexpr MenuItemSpec kConclusions[] = {
    {kMenuReComputeNow, "ReCompute Now", kCmdReComputeNow},
    {kMenuAlwaysReCompute, "Always ReCompute", Only(kMenuAlwaysReCompute)},
    {kMenuBreakCascadeAbove, "Break Cascade Above", Only(kMenuBreakCascadeAbove)},
    {kMenuBreakCascadeBelow, "Break Cascade Below", Only(kMenuBreakCascadeBelow)},
    {kMenuDivertCascade, "Divert Cascade", Only(kMenuDivertCascade)},
};

constexpr MenuItemSpec kWorkingStatements[] = {
    {kMenuMakeWorkingStmt, "&Make Working Stmt", kCmdMakeWorkingStmt},
    {kMenuStopWorkingStmt, "&Stop Working Stmt", kCmdStopWorkingStmt},
    {kMenuGuessWorkingStmts, "Guess Working Stmts", Only(kMenuGuessWorkingStmts)},
};

constexpr MenuItemSpec kComputationPrefs[] = {
    {kMenuAutoSimplify, "Auto Simplify", kCmdAutoSimplify},
    {kMenuAutoCasing, "Auto Casing", kCmdAutoCasing},
    {kMenuAutoCollapsar, "Auto Collapsar", Only(kMenuAutoCollapsar)},
    {kMenuArbitraryConstants, "Arbitrary Constants...", Only(kMenuArbitraryConstants)},
    {kMenuNumericIntegration, "Numeric Integration...", Only(kMenuNumericIntegration)},
};

// Starting and stopping are two commands rather than one toggle, so neither row depends on whether
// an animation is running.
constexpr MenuItemSpec kGraph[] = {
    {kMenuStartAnimating, "Start Animating", kCmdStartAnimating},
    {kMenuStopAnimating, "Stop Animating", kCmdStopAnimating},
};
// The numbers jump from 3 to 8 and from 9 to 11, although kGraph has only two rows of its own.
// They therefore cannot be worked out by counting the rows of both arrays.
constexpr SubmenuSpec kGraphSubmenus[] = {{1, kMenuGraph2D},        {2, kMenuGraph3D},
                                          {3, kMenuDataPlot},       {8, kMenuSaveAnimation},
                                          {9, kMenuExportGraph},    {11, kMenuGraphPrefs}};

// The nine "Add ..." rows send the same commands as their counterparts in kGraph3D but have ids of
// their own. Such a command does not tell which of the two menus it came from; only the id does.
constexpr MenuItemSpec kGraph2D[] = {
    {kMenuGraphCurve, "&Curve", kCmdGraphCurve},
    {kMenuGraphScatter, "&Scatter", kCmdGraphScatter},
    {kMenuGraphSemiLog, "SemiLog", Only(kMenuGraphSemiLog)},
    {kMenuGraphSemiLogX, "SemiLog-X", Only(kMenuGraphSemiLogX)},
    {kMenuGraphLogLog, "Log-Log", Only(kMenuGraphLogLog)},
    {kMenuGraphPolar, "Polar", kCmdGraphPolar},
    {kMenuGraphPolarScatter, "Polar Scatter", kCmdGraphScatterPolar},
    {kMenuGraphImplicit, "Implicit", kCmdGraphImplicit},
    {kMenuGraphDensity, "Density", kCmdGraphDensity},
    {kMenuGraphContour, "Contour", kCmdGraphContour},
    {kMenuGraphParametric, "Parametric", kCmdGraphParametric},
    {kMenuGraphVectorField, "Vector Field", kCmdGraphVector},
    {kMenuAddCurvePlot2D, "Add Curve Plot", kCmdAddCurvePlot},
    {kMenuAddSurfacePlot2D, "Add Surface Plot", kCmdAddSurfacePlot},
    {kMenuAddContourPlot2D, "Add Contour Plot", kCmdAddContourPlot},
    {kMenuAddImplicitPlot2D, "Add Implicit Plot", kCmdAddImplicitPlot},
    {kMenuAddScatterPlot2D, "Add Scatter Plot", kCmdAddScatterPlot},
    {kMenuAddVectorPlot2D, "Add Vector Field Plot", kCmdAddVectorPlot},
    {kMenuAddAxes2D, "Add Axes", kCmdAddAxes},
    {kMenuAddGridLines2D, "Add Grid Lines", kCmdAddGridLines},
    {kMenuAddTitleTag2D, "Add Title Tag", kCmdAddTitleTag},
    {kMenuBlankSlots2D, "with blank slots", Only(kMenuBlankSlots2D)},
};

// The two "Vector Field" rows are not interchangeable: this one sends kCmdGraphVector3D, the one
// in kGraph2D sends kCmdGraphVector. The "Add ..." rows, by contrast, share their commands with
// kGraph2D, so a change to how one of those is handled affects both menus.
constexpr MenuItemSpec kGraph3D[] = {
    {kMenuGraphSurface, "&Surface", kCmdGraphSurface},
    {kMenuGraphSpherical, "Spherical Surface", kCmdGraphSpherical},
    {kMenuGraphCylindrical, "Cylindrical Surface", kCmdGraphCylindrical},
    {kMenuGraphSpaceCurve, "Space Curve", kCmdGraphSpaceCurve},
    {kMenuGraphParametricSurface, "Parametric Surface", Only(kMenuGraphParametricSurface)},
    {kMenuGraphVectorField3D, "Vector Field", kCmdGraphVector3D},
    {kMenuGraphComplexColour, "Colour Scalar Complex Function", Only(kMenuGraphComplexColour)},
    {kMenuAddCurvePlot3D, "Add Curve Plot", kCmdAddCurvePlot},
    {kMenuAddSurfacePlot3D, "Add Surface Plot", kCmdAddSurfacePlot},
    {kMenuAddContourPlot3D, "Add Contour Plot", kCmdAddContourPlot},
    {kMenuAddImplicitPlot3D, "Add Implicit Plot", kCmdAddImplicitPlot},
    {kMenuAddScatterPlot3D, "Add Scatter Plot", kCmdAddScatterPlot},
    {kMenuAddVectorPlot3D, "Add Vector Field Plot", kCmdAddVectorPlot},
    {kMenuAddAxes3D, "Add Axes", kCmdAddAxes},
    {kMenuAddGridLines3D, "Add Grid Lines", kCmdAddGridLines},
    {kMenuAddTitleTag3D, "Add Title Tag", kCmdAddTitleTag},
    // Both "with blank slots" items flip the one option.
    {kMenuBlankSlots3D, "with blank slots", Only(kMenuBlankSlots2D)},
};

// Labels such as "Log-Log" and "Polar" also occur in kGraph2D, but the commands here come from
// this menu's own ids. Data Plot's Polar does not send kCmdGraphPolar, so code should tell the
// items apart by id or command and never by label.
constexpr MenuItemSpec kDataPlot[] = {
    {kMenuDataScatter, "Scatter Plot", Only(kMenuDataScatter)},
    {kMenuDataSemilog, "Semilog", Only(kMenuDataSemilog)},
    {kMenuDataSemilogX, "Semilog-X", Only(kMenuDataSemilogX)},
    {kMenuDataLogLog, "Log-Log", Only(kMenuDataLogLog)},
    {kMenuDataPolar, "Polar", Only(kMenuDataPolar)},
    {kMenuData3D, "3D", Only(kMenuData3D)},
};

constexpr MenuItemSpec kSaveAnimation[] = {
    {kMenuAnimationMovie, "as QuickTime Movie", Only(kMenuAnimationMovie)},
    {kMenuAnimationMng, "as MNG Movie", Only(kMenuAnimationMng)},
    {kMenuAnimationGif, "as Animated GIF ", Only(kMenuAnimationGif)},
};

// Each file format has its own derived command, so a new format needs a new id and a row here,
// plus handling for the command that results.
constexpr MenuItemSpec kExportGraph[] = {
    {kMenuExportEps, "Generate EPS File...", Only(kMenuExportEps)},
    {kMenuExportAiEps, "Generate AI-EPS File...", Only(kMenuExportAiEps)},
    {kMenuExportVrml, "Generate VRML File...", Only(kMenuExportVrml)},
    {kMenuExportMetafile, "Generate MetaFile...", Only(kMenuExportMetafile)},
};

constexpr MenuItemSpec kGraphPrefs[] = {
    {kMenuRedrawNow, "Redraw Now", kCmdRedrawNow},
    {kMenuAlwaysRedraw, "Always Redraw", Only(kMenuAlwaysRedraw)},
    {kMenuGraphCreationPrefs, "&Creation Prefs...", Only(kMenuGraphCreationPrefs)},
    {kMenuGraphSavingPrefs, "Saving Prefs...", Only(kMenuGraphSavingPrefs)},
    {kMenuGraphDrawingPrefs, "Drawing Prefs...", Only(kMenuGraphDrawingPrefs)},
};

// Examples has no items of its own, only these submenus. The number 8 is skipped between
// kMenuLessonsG and kMenuDidYouKnow, so even without items the numbers are not a plain count.
constexpr SubmenuSpec kExamplesSubmenus[] = {
    {1, kMenuLessonsA}, {2, kMenuLessonsB},   {3, kMenuLessonsC},           {4, kMenuLessonsD},
    {5, kMenuLessonsE}, {6, kMenuLessonsF},   {7, kMenuLessonsG},           {9, kMenuDidYouKnow},
    {10, kMenuInternetSupport}, {11, kMenuInternetResources}};

// Lesson n of a lesson menu.
constexpr MenuItemSpec Lesson(int menu, int n, const char* text) {
  // The same MenuItemId(menu, n) serves as id and as source of the command, so the two cannot
  // disagree. For example, Lesson(kMenuLessonsA, 2, ...) gives id MenuItemId(kMenuLessonsA, 2) and
  // the command that Only derives from it. Within a menu n must be unique, because a lookup stops
  // at the first matching id.
  return {MenuItemId(menu, n), text, Only(MenuItemId(menu, n))};
}

// The "A1:" prefixes are plain text and are not checked against n. Inserting a lesson in second
// place would turn the old lessons 2 to 4 into 3 to 5 and so change their ids and commands, while
// adding one at the end leaves the existing ones alone.
constexpr MenuItemSpec kLessonsA[] = {
    Lesson(kMenuLessonsA, 1, "A1: Enter y=x^2"),
    Lesson(kMenuLessonsA, 2, "A2: Enter sin(sqrt(x-1))=e^2"),
    Lesson(kMenuLessonsA, 3, "A3: Enter (5-x)/(2+x)=ln(3)"),
    Lesson(kMenuLessonsA, 4, "A4: Enter pi - e + 30 degrees"),
};
constexpr MenuItemSpec kLessonsB[] = {
    Lesson(kMenuLessonsB, 1, "B1: Calculate 13^2 - 5 sin(3)"),
    Lesson(kMenuLessonsB, 2, "B2: Calculate Integral[1,3,x*sin(x)]"),
    Lesson(kMenuLessonsB, 3, "B3: Calculate sin(30 degrees)"),
};
constexpr MenuItemSpec kLessonsC[] = {
    Lesson(kMenuLessonsC, 1, "C1: Factor z^3-4z+1"),
    Lesson(kMenuLessonsC, 2, "C2: Collect x^3-x^2"),
    Lesson(kMenuLessonsC, 3, "C3: Apply +5 to x^2-5=3"),
};
constexpr MenuItemSpec kLessonsD[] = {
    Lesson(kMenuLessonsD, 1, "D1: Solve 3x+5 = 9"),
    Lesson(kMenuLessonsD, 2, "D2: Solve x^2-5x+3=0"),
    Lesson(kMenuLessonsD, 3, "D3: Solve log_x(4)=16"),
};
constexpr MenuItemSpec kLessonsE[] = {
    Lesson(kMenuLessonsE, 1, "E1: Graph y=x^2"),
    Lesson(kMenuLessonsE, 2, "E2: Graph y=x^2 and y=sin(x)"),
    Lesson(kMenuLessonsE, 3, "E3: Graph P=(1,2)"),
};
constexpr MenuItemSpec kLessonsF[] = {
    Lesson(kMenuLessonsF, 1, "F1: Graph z=x^2-y^2"),
    Lesson(kMenuLessonsF, 2, "F2: Graph z=x^2+y^2 and z=x-y"),
    Lesson(kMenuLessonsF, 3, "F3: Graph P=(1,2,-3)"),
    Lesson(kMenuLessonsF, 4, "F4: Graph F=(t,t^2,t^3)"),
};
// The menu number passed to Lesson has to match the menu that kMenus attaches this array to. With
// another lesson menu's number, the id would lead FindMenuItemSpec to that menu's rows instead.
constexpr MenuItemSpec kLessonsG[] = {
    Lesson(kMenuLessonsG, 1, "G1: Working Statements (Hot Dots)"),
    Lesson(kMenuLessonsG, 2, "G2: Case Theories"),
    Lesson(kMenuLessonsG, 3, "G3: Wildcard Variables"),
    Lesson(kMenuLessonsG, 4, "G4: Defining Functions"),
    Lesson(kMenuLessonsG, 5, "G5: Changing Graph Colors"),
};

constexpr MenuItemSpec kDidYouKnow[] = {
    {kMenuTipNewNotebook, "Customizing New Notebook", Only(kMenuTipNewNotebook)},
    {kMenuTipStarterLibrary, "Customizing Starter Library", Only(kMenuTipStarterLibrary)},
    {kMenuTipSecretKeystrokes, "Secret Keystrokes", Only(kMenuTipSecretKeystrokes)},
    {kMenuTipFunctionNames, "Typing Function Names", Only(kMenuTipFunctionNames)},
    {kMenuTipContextualMenus, "Contextual Menus", Only(kMenuTipContextualMenus)},
};

// The rows carry no web address, only a label and a command, so the page to open has to be chosen
// by whatever handles the command.
constexpr MenuItemSpec kInternetSupport[] = {
    {kMenuWebSupport, "Zorvanta Support", Only(kMenuWebSupport)},
    {kMenuWebDocumentation, "On-Line Documentation", Only(kMenuWebDocumentation)},
    {kMenuWebTraining, "Zorvanta Training/Courses", Only(kMenuWebTraining)},
    {kMenuWebFaq, "Frequently Asked Questions - FAQ", Only(kMenuWebFaq)},
    {kMenuWebPluginTest, "Test the Web Plug-In", Only(kMenuWebPluginTest)},
};

constexpr MenuItemSpec kInternetResources[] = {
    {kMenuWebTeacher, "Zorvanta Teacher Resources", Only(kMenuWebTeacher)},
    {kMenuWebStudents, "Zorvanta Student Resources", Only(kMenuWebStudents)},
    {kMenuWebGallery, "Zorvanta Gallery", Only(kMenuWebGallery)},
    {kMenuWebQuickTour, "Zorvanta QuickTour", Only(kMenuWebQuickTour)},
    {kMenuWebDownload, "Zorvanta Download Page", Only(kMenuWebDownload)},
    {kMenuWebBoard, "Zorvanta Board", Only(kMenuWebBoard)},
    {kMenuWebStorage, "Zorvanta Storage", Only(kMenuWebStorage)},
};

// "On-Line Documentation (WWW)" and the similar item in kInternetSupport have different ids and
// derive separate commands. Nothing in these tables ties them together, so a change to one does
// not carry over to the other.
constexpr MenuItemSpec kHelp[] = {
    {kMenuHelpDocumentation, "On-Line Documentation (WWW)", Only(kMenuHelpDocumentation)},
    {kMenuHelpCdrom, "On-CDROM Documentation", Only(kMenuHelpCdrom)},
    {kMenuBuildPaletteLegend, "Build Palette Legend", Only(kMenuBuildPaletteLegend)},
    {kMenuComputePaletteLegend, "Compute Palette Legend", Only(kMenuComputePaletteLegend)},
    {kMenuGraphPaletteLegend, "Graph Palette Legend", Only(kMenuGraphPaletteLegend)},
    {kMenuOtherPaletteLegend, "Other Palette Legend", Only(kMenuOtherPaletteLegend)},
    {kMenuPrintQuickReference, "Print Palette/Keyboard QuickRef", Only(kMenuPrintQuickReference)},
    {kMenuAboutWebPlugIn, "About the Web Plug-In and Browser Control", Only(kMenuAboutWebPlugIn)},
    {kMenuAboutExprcodeEditor, "About Brisko", Only(kMenuAboutExprcodeEditor)},
    {kMenuHowToMakeWebPages, "How To Make Zorvanta Webpages", Only(kMenuHowToMakeWebPages)},
};

// The About command: the run-time About item sends it; no menu holds it.
constexpr MenuItemSpec kAboutItem{kMenuAbout, "About", Only(kMenuAbout)};

// Every menu named in kBar or in a submenu array has a row here, which is what lets FindMenuSpec
// resolve it. Menu numbers must be unique, since the first match wins. An empty {} means no items
// or no submenus, and the menus used as submenus have none of their own, so the nesting is one
// level deep. A row added here can be looked up, but belongs to the bar or to a parent only once
// kBar or a submenu array names it.
constexpr MenuSpec kMenus[] = {
    {kMenuFile, "&File", kFile, {}},
    {kMenuEdit, "&Edit", kEdit, kEditSubmenus},
    {kMenuNotebook, "&Notebook", kNotebook, kNotebookSubmenus},
    {kMenuCompute, "&Compute", kCompute, kComputeSubmenus},
    {kMenuGraph, "&Graph", kGraph, kGraphSubmenus},
    {kMenuExamples, "E&xamples", {}, kExamplesSubmenus},
    {kMenuHelp, "&Help", kHelp, {}},
    {kMenuSelect, "Select", kSelect, {}},
    {kMenuCommentStyle, "Comment Style", kCommentStyle, {}},
    {kMenuCommentColour, "Comment Colour", kCommentColour, {}},
    {kMenuEditingPrefs, "Editing Prefs", kEditingPrefs, {}},
    {kMenuNotebooks, "Notebooks", kNotebooks, {}},
    {kMenuPalettes, "Palettes", kPalettes, {}},
    {kMenuDisplayPrecision, "Display Precision", kDisplayPrecision, {}},
    {kMenuFormatting, "Formatting", kFormatting, {}},
    {kMenuInsertNew, "Insert New", kInsertNew, {}},
    {kMenuShowIcons, "Show Icons", kShowIcons, {}},
    {kMenuNotebookSecurity, "Notebook Security", kNotebookSecurity, {}},
    {kMenuManipulations, "Manipulations", kManipulations, {}},
    {kMenuFactoring, "Factoring", kFactoring, {}},
    {kMenuMacrosArithmetic, "Macros: Arithmetic", kMacrosArithmetic, {}},
    {kMenuMacrosAlgebra, "Macros: Algebra", kMacrosAlgebra, {}},
    {kMenuMacrosSolving, "Macros: Solving", kMacrosSolving, {}},
    {kMenuMacrosCalculus, "Macros: Calculus", kMacrosCalculus, {}},
    {kMenuMacrosGraphing, "Macros: Graphing", kMacrosGraphing, {}},
    {kMenuTabular, "Tabular", kTabular, {}},
    {kMenuConclusions, "Conclusions", kConclusions, {}},
    {kMenuWorkingStatements, "Working Statements", kWorkingStatements, {}},
    {kMenuComputationPrefs, "Computation Prefs", kComputationPrefs, {}},
    {kMenuGraph2D, "Graph 2D", kGraph2D, {}},
    {kMenuGraph3D, "Graph 3D", kGraph3D, {}},
    {kMenuDataPlot, "Data Plot", kDataPlot, {}},
    {kMenuSaveAnimation, "Save Animation", kSaveAnimation, {}},
    {kMenuExportGraph, "Export Graph", kExportGraph, {}},
    {kMenuGraphPrefs, "Graph Prefs", kGraphPrefs, {}},
    {kMenuLessonsA, "A: Entering", kLessonsA, {}},
    {kMenuLessonsB, "B: Calculating", kLessonsB, {}},
    {kMenuLessonsC, "C: Manipulating", kLessonsC, {}},
    {kMenuLessonsD, "D: Solving", kLessonsD, {}},
    {kMenuLessonsE, "E: Graphing in 2D", kLessonsE, {}},
    {kMenuLessonsF, "F: Graphing in 3D", kLessonsF, {}},
    {kMenuLessonsG, "G: Going Further", kLessonsG, {}},
    {kMenuDidYouKnow, "Did You Know?", kDidYouKnow, {}},
    {kMenuInternetSupport, "Internet Support", kInternetSupport, {}},
    {kMenuInternetResources, "Internet Resources", kInternetResources, {}},
};

// Holds menu numbers rather than rows, so labels and contents stay in kMenus alone. The order
// matches the first seven rows there, but nothing relies on that because the numbers are resolved
// by lookup.
constexpr int kBar[] = {kMenuFile, kMenuEdit, kMenuNotebook, kMenuCompute, kMenuGraph, kMenuExamples, kMenuHelp};

}  // namespace

// The span views the static table without copying it. It covers submenus as well as bar menus, so
// a caller that wants only the top level should start from MenuBarMenus.
std::span<const MenuSpec> MenuLayout() { return kMenus; }
std::span<const int> MenuBarMenus() { return kBar; }

// Scans kMenus from the start and returns a pointer into it, which the caller must not free. An
// unknown number gives null, so check the result before use.
const MenuSpec* FindMenuSpec(int menu) {
  for (const MenuSpec& spec : kMenus)
    if (spec.menu == menu) return &spec;
  return nullptr;
}

// Finds an item in two steps, first its menu from the upper bits of the id and then the row within
// that menu. Submenu entries are not searched, so the id of a menu itself is not resolved as an
// item.
const MenuItemSpec* FindMenuItemSpec(int id) {
  // Tested first because the About row is in no menu's item array, and the search below would
  // never come to it.
  if (id == kAboutItem.id) return &kAboutItem;
  // The bits above the low eight are the menu number: an id of 0x0203 would be looked for in menu
  // 2. Ids that differ only in the low eight bits share a menu, which limits a menu to 256
  // distinct ids.
  const MenuSpec* spec = FindMenuSpec(id >> 8);
  // Without this test an id whose upper bits match no menu would dereference a null pointer in the
  // loop below.
  if (spec == nullptr) return nullptr;
  // Compares the whole id, not just its low bits. The loop variable must remain a reference,
  // because the address returned has to be that of the table row and not of a local copy. For a
  // menu with no items, such as Examples, the loop does not run.
  for (const MenuItemSpec& item : spec->items)
    if (item.id == id) return &item;
  // Reached when the menu exists but has no such row, so null covers both an unknown menu and an
  // unknown item, and the caller cannot tell which it was.
  return nullptr;
}

}  // namespace zv
