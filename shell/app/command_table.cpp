/*
 * Ties command codes to the functions that carry them out and to the rules for when they are
 * available. A row covers one code or a run of codes, and running a command means finding its row,
 * checking that its work exists, checking that the current state allows it, and then calling its
 * function with the code. The row's layer settles who reports a failure: router rows are called
 * directly, while engine and shell rows run under a guard whose failure number becomes an alert.
 * Availability is worked out afresh from gCurDoc at each query, so nothing here has to be updated
 * when a notebook opens or closes.
 */
#include "shell/app/command_table.h"

#include "algebra/builtin_naming.h"
#include "algebra/factor_commands.h"
#include "algebra/multiply_by_one.h"
#include "algebra/questions.h"
#include "base/alerts.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/outline_edit.h"
#include "core/undo_journal.h"
#include "derive/calculus_commands.h"
#include "derive/cascades.h"
#include "derive/commands.h"
#include "derive/limit_macros.h"
#include "derive/macros.h"
#include "derive/ode_command.h"
#include "derive/recompute.h"
#include "derive/rule_commands.h"
#include "derive/solving_macros.h"
#include "derive/tabulate_command.h"
#include "derive/working_statements.h"
#include "graphs/graph_additions.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_creation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_root.h"
#include "graphs/graphing_macros.h"
#include "graphs/title_tag.h"
#include "numeric/fourier.h"
#include "shell/app/app_context.h"
#include "shell/app/comment_services.h"
#include "shell/app/confirm_dialogs.h"
#include "shell/app/example_steps.h"
#include "shell/app/get_info.h"
#include "shell/app/graph_export.h"
#include "shell/app/help_pages.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_info_dialog.h"
#include "shell/app/notebook_prefs_dialogs.h"
#include "shell/app/palette_legends.h"
#include "shell/app/palette_window.h"
#include "shell/app/password_dialogs.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/quick_reference.h"
#include "shell/app/shell_commands.h"
#include "shell/app/starter_library.h"
#include "shell/app/tip_dialogs.h"
#include "shell/app/toolbars.h"
#include "shell/app/web_export.h"
#include "shell/print/page_break.h"
#include "shell/print/print_setup.h"
#include "shell/print/printing.h"
#include "view/edit/command_codes.h"
#include "view/edit/comment_editing.h"
#include "view/edit/router.h"

namespace zv {
namespace {

using enum CommandLayer;
using enum EnableRule;

// The 3D scatter plot's palette button and keys.
constexpr int kCmdGraphScatter3D = 0x740E;

// Passes the code on unchanged, which lets one function serve whole runs of codes: the row only
// says that the router takes the command, and DoCommand tells from the code which command it is.
void Route(int code) { DoCommand(code); }
// Ignores the code because the message is the same for all of them; the parameter is there so that
// the function fits a row's run pointer. RunCommand also calls it directly, for a code that has no
// row at all.
void SayNotBuilt(int) { SetStatusText(AppText(kStrCommandNotBuilt).c_str()); }

// Describes a single command handled by the router. Most such commands need an open notebook,
// hence the default rule; Undo, Redo, Exit and the comment commands pass their own.
constexpr CommandEntry Router(int code, const char* name, EnableRule enable = kNotebook) {
  // The code fills both ends of the range, so the inclusive test in FindCommand matches that code
  // alone. The values are positional and must stay in the order of CommandEntry's fields, where
  // first and last are both plain codes and would not be caught by the compiler if swapped.
  return {code, code, name, kRouter, Route, enable};
}
// Covers a run of router codes with both ends included: 0x6100 to 0x6110 is 17 codes, not 16. It
// has no parameter for the rule, so a run that needs something other than an open notebook, such
// as the comment styles, is written out in braces in the table.
constexpr CommandEntry RouterRun(int first, int last, const char* name) {
  return {first, last, name, kRouter, Route, kNotebook};
}
// Describes a single command of the mathematical side, always under the rule that a notebook is
// open. The functions behind these rows mostly take no argument or a fixed one, so the table wraps
// them in lambdas; these must not capture anything, since only a lambda without captures converts
// to the plain function pointer stored in the row.
constexpr CommandEntry Engine(int code, const char* name, void (*run)(int)) {
  return {code, code, name, kEngine, run, kNotebook};
}
// Describes a single command of the program around the notebook: files, dialogs, printing, help.
// The rule is a parameter because several of these, such as New and Open, have to work while no
// notebook is open; they pass kAlways. Leaving it out makes the command unavailable until there is
// a notebook.
constexpr CommandEntry Shell(int code, const char* name, void (*run)(int),
                             EnableRule enable = kNotebook) {
  return {code, code, name, kShell, run, enable};
}
// A command whose code exists but whose work another part of the program does not do yet.
constexpr CommandEntry NotBuilt(int first, int last, const char* name) {
  // The kNotBuilt rule is what marks the row: CommandBuilt answers false for it, and RunCommand
  // then shows the message before it looks at the layer or the run pointer. SayNotBuilt is stored
  // all the same, so that the pointer is valid in these rows too. To bring such a command to life,
  // replace the row; changing only the function would have no effect.
  return {first, last, name, kShell, SayNotBuilt, kNotBuilt};
}
// The form for one code. The run form also fills gaps between working commands, as from
// kCmdGraphDensity + 1 to kCmdGraphSpherical - 1, where the added and subtracted 1 keep the
// neighbouring rows from overlapping.
constexpr CommandEntry NotBuilt(int code, const char* name) { return NotBuilt(code, code, name); }
constexpr CommandEntry MenuNotBuilt(int menuId, const char* name) {
  // Menu ids are not command codes: they go through MenuOnlyCommand first, here and in the other
  // rows for menu items, and a bare menu id in a row would be compared with codes of another
  // numbering.
  return NotBuilt(MenuOnlyCommand(menuId), name);
}
// Makes one row for the items first to last of a lesson menu, counted as MenuItemId counts them.
// Lessons(kMenuLessonsA, 1, 4) covers the codes from that of item 1 to that of item 4, so the
// items' codes have to rise with their numbers. RunExampleCommand gets the code of the chosen
// item, which is all that tells one lesson from another, as the name is the same in all these
// rows.
constexpr CommandEntry Lessons(int menu, int first, int last) {
  return {MenuOnlyCommand(MenuItemId(menu, first)), MenuOnlyCommand(MenuItemId(menu, last)),
          "RunExample", kShell, RunExampleCommand, kAlways};
}
// Describes a menu item that switches an option. All of them share ToggleOptionCommand, which is
// handed the item's code to tell them apart, and all take Shell's default rule, so they are
// unavailable while no notebook is open. A new option therefore needs its own row here as well as
// handling in that function.
constexpr CommandEntry Toggle(int menuId, const char* name) {
  return Shell(MenuOnlyCommand(menuId), name, ToggleOptionCommand);
}

// In order of code, runs not overlapping (a test checks both).
constexpr CommandEntry kCommands[] = {
    // Typing and the palette's buttons: the router's Key step.
    RouterRun(0x0000, 0x0FFF, "typed characters"),
    RouterRun(0x1200, 0x12FF, "symbols"),
    RouterRun(0x4000, 0x49FF, "operator and template buttons"),
    RouterRun(0x5200, 0x52FF, "matrix insertions"),
    RouterRun(0x5300, 0x53FF, "special characters"),
    Router(kCmdGenerateIndexNumber, "kCmdGenerateIndexNumber"),
    RouterRun(0x5500, 0x56FF, "wildcards and declared names"),
    {0x6000, 0x60FF, "comment styles", kRouter, Route, kComments},
    RouterRun(0x6100, 0x6110, "edit keys"),
    Router(kCmdUndo, "kCmdUndo", kCanUndo),
    Router(kCmdRedo, "kCmdRedo", kCanRedo),
    Shell(kCmdCut, "kCmdCut", CutCommand),
    Shell(kCmdCopy, "kCmdCopy", CopyCommand),
    Shell(kCmdPaste, "kCmdPaste", PasteCommand),
    Router(kCmdClear, "kCmdClear"),
    Shell(kCmdCopyAsPicture, "kCmdCopyAsPicture", CopyAsPictureCommand),
    Shell(kCmdCopyAsExprcode, "kCmdCopyAsExprcode", CopyAsExprcodeCommand),
    Router(kCmdShowRulers, "kCmdShowRulers"),
    Router(kCmdAutoSimplify, "kCmdAutoSimplify"),
    Router(kCmdAutoCasing, "kCmdAutoCasing"),
    RouterRun(0x6300, 0x63FF, "selection moves"),
    Router(kCmdCommentFont, "kCmdCommentFont", kComments),
    RouterRun(0x6600, 0x6641, "delete, indent and new statements"),
    Router(kCmdTextComment, "kCmdTextComment", kComments),
    RouterRun(kCmdIndependence, kCmdIndependence, "kCmdIndependence"),
    Engine(kCmdTransformRule, "MakeRuleCommand", [](int) { MakeRuleCommand(); }),
    RouterRun(kCmdNameDeclaration, 0x66FF, "name declarations and the rest of the class"),
    {kCmdCommentColourFirst, 0x67FF, "comment colours", kRouter, Route, kComments},
    // Computations on the selection: the router's selection step.
    Router(kCmdSimplify, "kCmdSimplify"),
    Router(kCmdExpand, "kCmdExpand"),
    Router(kCmdTransform, "kCmdTransform"),
    Router(kCmdCalculate, "kCmdCalculate"),
    Router(kCmdMiniExpand, "kCmdMiniExpand"),
    Router(kCmdCollect, "kCmdCollect"),
    Router(kCmdFactor, "kCmdFactor"),
    Router(kCmdIsolate, "kCmdIsolate"),
    Router(kCmdMoveOver, "kCmdMoveOver"),
    Router(kCmdCommute, "kCmdCommute"),
    Router(kCmdTaylor, "kCmdTaylor"),
    Router(kCmdApply, "kCmdApply"),
    Router(kCmdUnCalculate, "kCmdUnCalculate"),
    Engine(kCmdIntegrateByParts, "kCmdIntegrateByParts", [](int) { IntegrateByPartsCommand(); }),
    Router(kCmdSubstitute, "kCmdSubstitute"),
    // Graphs.
    Engine(kCmdGraphCurve, "kCmdGraphCurve", [](int) { NewGraphCommand(kKindCurve); }),
    Engine(kCmdGraphSurface, "kCmdGraphSurface", [](int) { NewGraphCommand(kKindSurface); }),
    Engine(kCmdGraphScatter, "kCmdGraphScatter", [](int) { NewGraphCommand(kKindScatter); }),
    Engine(kCmdGraphContour, "kCmdGraphContour", [](int) { NewGraphCommand(kKindContour); }),
    Engine(kCmdGraphDensity, "kCmdGraphDensity", [](int) { NewGraphCommand(kKindDensity); }),
    NotBuilt(kCmdGraphDensity + 1, kCmdGraphSpherical - 1, "new graphs"),
    Engine(kCmdGraphSpherical, "kCmdGraphSpherical", [](int) { NewGraphCommand(kKindSpherical); }),
    Engine(kCmdGraphCylindrical, "kCmdGraphCylindrical",
           [](int) { NewGraphCommand(kKindCylindrical); }),
    Engine(kCmdGraphParametric, "kCmdGraphParametric",
           [](int) { NewGraphCommand(kKindParametric); }),
    Engine(kCmdGraphSpaceCurve, "kCmdGraphSpaceCurve",
           [](int) { NewGraphCommand(kKindSpaceCurve); }),
    Engine(kCmdGraphImplicit, "kCmdGraphImplicit", [](int) { NewGraphCommand(kKindImplicit); }),
    Engine(kCmdGraphVector, "kCmdGraphVector", [](int) { NewGraphCommand(kKindVectorField); }),
    NotBuilt(kCmdGraphVector + 1, kCmdGraphPolar - 1, "new graphs"),
    Engine(kCmdGraphPolar, "kCmdGraphPolar", [](int) { NewGraphCommand(kKindPolarCurve); }),
    Engine(kCmdGraphScatter3D, "kCmdGraphScatter3D", [](int) { NewGraphCommand(kKindScatter3D); }),
    Engine(kCmdGraphVector3D, "kCmdGraphVector3D",
           [](int) { NewGraphCommand(kKindVectorField3D); }),
    Engine(kCmdGraphScatterPolar, "kCmdGraphScatterPolar",
           [](int) { NewGraphCommand(kKindPolarScatter); }),
    Engine(kCmdAddCurvePlot, "kCmdAddCurvePlot", [](int) { NewGraph(kActionAddCurve, 0); }),
    Engine(kCmdAddSurfacePlot, "kCmdAddSurfacePlot", [](int) { NewGraph(kActionAddSurface, 0); }),
    Engine(kCmdAddContourPlot, "kCmdAddContourPlot", [](int) { NewGraph(kActionAddContour, 0); }),
    Engine(kCmdAddImplicitPlot, "kCmdAddImplicitPlot",
           [](int) { NewGraph(kActionAddImplicit, 0); }),
    Engine(kCmdAddScatterPlot, "kCmdAddScatterPlot", [](int) { NewGraph(kActionAddScatter, 0); }),
    Engine(kCmdAddVectorPlot, "kCmdAddVectorPlot", [](int) { NewGraph(kActionAddVectorField, 0); }),
    Engine(kCmdAddAxes, "kCmdAddAxes", [](int) { NewGraph(kActionAddAxes, 0); }),
    Engine(kCmdAddGridLines, "kCmdAddGridLines", [](int) { NewGraph(kActionAddGridLines, 0); }),
    Engine(kCmdAddTitleTag, "kCmdAddTitleTag", [](int) { AddTitleTag(); }),
    Engine(kCmdStartAnimating, "kCmdStartAnimating", [](int) { StartAnimatingCommand(); }),
    Engine(kCmdStopAnimating, "kCmdStopAnimating", [](int) { StopAnimatingCommand(); }),
    Engine(kCmdRedrawNow, "kCmdRedrawNow", [](int) { RedrawNotebookGraphs(); }),
    // The notebook.
    Shell(kCmdClarify, "RefreshNotebookDisplay", [](int) { RefreshNotebookDisplay(); }),
    NotBuilt(kCmdKeystrokeReservedA, "kCmdKeystrokeReservedA"),
    NotBuilt(kCmdKeystrokeReservedB, "kCmdKeystrokeReservedB"),
    Router(kCmdCaseTheory, "kCmdCaseTheory"),
    Engine(kCmdStopWorkingStmt, "kCmdStopWorkingStmt",
           [](int) { DeclarationsOnOffCommand(false); }),
    Shell(kCmdGetInfo, "GetInfoCommand", [](int) { GetInfoCommand(); }),
    Router(kCmdExpose, "kCmdExpose"),
    Router(kCmdCollapse, "kCmdCollapse"),
    Engine(kCmdMakeWorkingStmt, "kCmdMakeWorkingStmt", [](int) { DeclarationsOnOffCommand(true); }),
    Shell(kCmdLockProposition, "LockPropositionCommand", LockPropositionCommand),
    Engine(kCmdGenerateTable, "kCmdGenerateTable", [](int) { TabulateCommand(); }),
    NotBuilt(kCmdKeystrokeReservedC, "kCmdKeystrokeReservedC"),
    Engine(kCmdReComputeNow, "kCmdReComputeNow", [](int) { QueueDirtyConclusions(); }),
    {kCmdDisplayPrecisionFirst, kCmdDisplayPrecisionLast, "display precision", kRouter, Route,
     kNotebook},
    // Files and windows.
    Shell(kCmdNewNotebook, "kCmdNewNotebook", NewNotebookCommand, kAlways),
    Shell(kCmdOpenNotebook, "kCmdOpenNotebook", OpenNotebookCommand, kAlways),
    Shell(kCmdCloseNotebook, "kCmdCloseNotebook", CloseNotebookCommand),
    Shell(kCmdSaveNotebook, "kCmdSaveNotebook", SaveNotebookCommand),
    Shell(kCmdPrintNotebook, "kCmdPrintNotebook", PrintNotebookCommand),
    Router(kCmdExit, "kCmdExit", kAlways),
    Shell(kCmdStarterLibrary, "kCmdStarterLibrary", StarterLibraryCommand, kAlways),
    Shell(kCmdRevert, "kCmdRevert", RevertCommand),
    Shell(kCmdSaveAs, "kCmdSaveAs", SaveAsCommand),
    Shell(kCmdSaveAsWebPage, "kCmdSaveAsWebPage", SaveAsWebPageCommand),
    // Insertions computed from the selection (rounding, parts of complex numbers, random numbers).
    RouterRun(kCmdRandomNumber, kCmdComputedLast, "computed insertions"),
    // Commands only a menu item sends.
    Toggle(kMenuAutoSave, "AutoSave"),
    Shell(MenuOnlyCommand(kMenuPrinterSetup), "PrinterSetupCommand", PrinterSetupCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuPrintingPrefs), "PrintingPrefs", PrintingPrefsCommand),
    Shell(MenuOnlyCommand(kMenuCopyWebTag), "CopyWebObjectTag", CopyWebObjectTagCommand),
    Shell(MenuOnlyCommand(kMenuEditStarterLibrary), "EditStarterLibrary", EditStarterLibraryCommand,
          kAlways),
    Shell(MenuOnlyCommand(kMenuColourOther), "GetCommentColor", GetCommentColorCommand),
    Toggle(kMenuFortranish, "Fortranish"),
    Shell(MenuOnlyCommand(kMenuKeystrokes), "EditKeystrokePrefs", EditKeystrokePrefs),
    Toggle(kMenuRippleChanges, "RippleChanges"),
    Toggle(kMenuCopyRounded, "CopyNumbersRounded"),
    Toggle(kMenuSymbolFont, "UseDravinFont"),
    Toggle(kMenuShowStepDescriptions, "ShowStepDescriptions"),
    Shell(MenuOnlyCommand(kMenuGetNotebookInfo), "GetNotebookInfo", NotebookInfoCommand),
    MenuNotBuilt(kMenuWindowListPlaceholder, "WindowListPlaceholder"),
    Shell(MenuOnlyCommand(kMenuFullPalette), "FullPalette", PaletteChoiceCommand),
    Shell(MenuOnlyCommand(kMenuSmallPalette), "SmallPalette", PaletteChoiceCommand),
    Shell(MenuOnlyCommand(kMenuPageBreak), "PageBreakCommand", PageBreakCommand),
    Shell(MenuOnlyCommand(kMenuSetMathsFont), "EditNotebookFont", EditNotebookFont),
    Shell(MenuOnlyCommand(kMenuCommentPrefs), "CommentPrefs", CommentPrefsCommand),
    Engine(MenuOnlyCommand(kMenuExposeAll), "ExposeAll", [](int) { ExposeOrCollapseAll(false); }),
    Engine(MenuOnlyCommand(kMenuCollapseAll), "CollapseAll",
           [](int) { ExposeOrCollapseAll(true); }),
    Shell(MenuOnlyCommand(kMenuIconsAlways), "ShowIconsAlways", ShowIconsCommand),
    Shell(MenuOnlyCommand(kMenuIconsGraphsOnly), "ShowIconsGraphsOnly", ShowIconsCommand),
    Shell(MenuOnlyCommand(kMenuIconsUnlessPrinting), "ShowIconsUnlessPrinting", ShowIconsCommand),
    Shell(MenuOnlyCommand(kMenuIconsNever), "ShowIconsNever", ShowIconsCommand),
    Shell(MenuOnlyCommand(kMenuLockNotebook), "LockNotebook", LockNotebookCommand, kUnlocked),
    Shell(MenuOnlyCommand(kMenuChangePassword), "ChangePassword", ChangePasswordCommand,
          kOpenedByAuthor),
    Shell(MenuOnlyCommand(kMenuUnlockNotebook), "UnlockNotebook", UnlockNotebookCommand, kLocked),
    Engine(MenuOnlyCommand(kMenuLimitSubstitute), "LimitViaSubstitutionCommand",
           [](int) { LimitViaSubstitutionCommand(); }),
    Engine(MenuOnlyCommand(kMenuFactorNice), "FactorNice",
           [](int) { ApplyComputationCommand(kComputationFactorNice); }),
    Engine(MenuOnlyCommand(kMenuFactorOverReals), "FactorOverReals",
           [](int) { ApplyComputationCommand(kComputationFactorOverReals); }),
    Engine(MenuOnlyCommand(kMenuFactorPairs), "FactorPairCommand",
           [](int) { FactorPairCommand(); }),
    Engine(MenuOnlyCommand(kMenuReduceRoot), "ReduceRootMacro", [](int) { ReduceRootMacro(); }),
    Engine(MenuOnlyCommand(kMenuRationalizeDenominator), "RationalizeDenominator",
           [](int) { ApplyComputationCommand(kComputationMultiplyByOne); }),
    Engine(MenuOnlyCommand(kMenuCompleteSquare), "CompleteSquareCommand",
           [](int) { CompleteSquareCommand(); }),
    Engine(MenuOnlyCommand(kMenuRowReduce), "RowReduceCommand", [](int) { RowReduceCommand(); }),
    Engine(MenuOnlyCommand(kMenuSolveByFactoring), "SolveByFactoringMacro",
           [](int) { SolveByFactoringMacro(); }),
    Engine(MenuOnlyCommand(kMenuSolveByNewton), "SolveByNewtonCommand",
           [](int) { SolveByNewtonCommand(); }),
    Engine(MenuOnlyCommand(kMenuFindGraphRoot), "FindGraphRoot", [](int) { FindGraphRoot(); }),
    Engine(MenuOnlyCommand(kMenuLimitsViaFactoring), "LimitsViaFactoringMacro",
           [](int) { LimitsViaFactoringMacro(); }),
    Engine(MenuOnlyCommand(kMenuLimitsViaLHopital), "LimitViaLHopitalCommand",
           [](int) { LimitViaLHopitalCommand(); }),
    Engine(MenuOnlyCommand(kMenuGraphSolutions), "GraphSolutionsMacro",
           [](int) { GraphSolutionsMacro(); }),
    Engine(MenuOnlyCommand(kMenuGraph1DInequality), "Graph1DInequalityMacro",
           [](int) { Graph1DInequalityMacro(); }),
    Engine(MenuOnlyCommand(kMenuGraph2DInequality), "Graph2DInequalityMacro",
           [](int) { Graph2DInequalityMacro(); }),
    Engine(MenuOnlyCommand(kMenuGraphInequalitySystem), "GraphInequalitySystemMacro",
           [](int) { GraphInequalitySystemMacro(); }),
    Engine(MenuOnlyCommand(kMenuIntegrateODE), "ODECommand", [](int) { ODECommand(); }),
    Engine(MenuOnlyCommand(kMenuFourierTransform), "FFTCommand", [](int) { FFTCommand(); }),
    Engine(MenuOnlyCommand(kMenuInverseFourierTransform), "InverseFFTCommand",
           [](int) { InverseFFTCommand(); }),
    Toggle(kMenuAlwaysReCompute, "AlwaysReCompute"),
    Engine(MenuOnlyCommand(kMenuBreakCascadeAbove), "BreakCascadeAbove",
           [](int) { BreakCascadeAbove(); }),
    Engine(MenuOnlyCommand(kMenuBreakCascadeBelow), "BreakCascadeBelow",
           [](int) { BreakCascadeBelow(); }),
    Engine(MenuOnlyCommand(kMenuDivertCascade), "DivertCascadeCommand",
           [](int) { DivertCascadeCommand(); }),
    Toggle(kMenuGuessWorkingStmts, "GuessWorkingStmts"),
    Toggle(kMenuAutoCollapsar, "AutoCollapsar"),
    Shell(MenuOnlyCommand(kMenuArbitraryConstants), "ArbitraryConstants", ArbitraryNamesCommand),
    Shell(MenuOnlyCommand(kMenuNumericIntegration), "NumericIntegration",
          NumericIntegrationCommand),
    Engine(MenuOnlyCommand(kMenuGraphSemiLog), "NewGraphSemiLog",
           [](int) { NewGraphCommand(kKindSemiLog); }),
    Engine(MenuOnlyCommand(kMenuGraphSemiLogX), "NewGraphSemiLogX",
           [](int) { NewGraphCommand(kKindSemiLogX); }),
    Engine(MenuOnlyCommand(kMenuGraphLogLog), "NewGraphLogLog",
           [](int) { NewGraphCommand(kKindLogLog); }),
    Toggle(kMenuBlankSlots2D, "GraphsWithBlankSlots"),
    Engine(MenuOnlyCommand(kMenuGraphParametricSurface), "NewGraphParametricSurface",
           [](int) { NewGraphCommand(kKindParametricSurface); }),
    Engine(MenuOnlyCommand(kMenuGraphComplexColour), "NewGraphComplexColour",
           [](int) { NewGraphCommand(kKindComplexColour); }),
    Engine(MenuOnlyCommand(kMenuDataScatter), "NewDataScatter",
           [](int) { NewGraphCommand(kKindScatter); }),
    Engine(MenuOnlyCommand(kMenuDataSemilog), "NewDataSemilog",
           [](int) { NewGraphCommand(kKindDataSemiLog); }),
    Engine(MenuOnlyCommand(kMenuDataSemilogX), "NewDataSemilogX",
           [](int) { NewGraphCommand(kKindDataSemiLogX); }),
    Engine(MenuOnlyCommand(kMenuDataLogLog), "NewDataLogLog",
           [](int) { NewGraphCommand(kKindDataLogLog); }),
    Engine(MenuOnlyCommand(kMenuDataPolar), "NewDataPolar",
           [](int) { NewGraphCommand(kKindPolarScatter); }),
    Engine(MenuOnlyCommand(kMenuData3D), "NewDataScatter3D",
           [](int) { NewGraphCommand(kKindScatter3D); }),
    Shell(MenuOnlyCommand(kMenuAnimationMovie), "SaveAnimationCommand", SaveAnimationCommand),
    Shell(MenuOnlyCommand(kMenuAnimationMng), "SaveAnimationCommand", SaveAnimationCommand),
    Shell(MenuOnlyCommand(kMenuAnimationGif), "SaveAnimationCommand", SaveAnimationCommand),
    Shell(MenuOnlyCommand(kMenuExportEps), "ExportGraphEps", ExportGraphEpsCommand),
    Shell(MenuOnlyCommand(kMenuExportAiEps), "ExportGraphPicture", ExportGraphEpsCommand),
    Shell(MenuOnlyCommand(kMenuExportVrml), "ExportGraphVrml", ExportGraphVrmlCommand),
    Shell(MenuOnlyCommand(kMenuExportMetafile), "ExportGraphPicture", ExportGraphPictureCommand),
    Toggle(kMenuAlwaysRedraw, "AlwaysRedraw"),
    Shell(MenuOnlyCommand(kMenuGraphCreationPrefs), "GraphCreationPrefs",
          GraphCreationPrefsCommand),
    Shell(MenuOnlyCommand(kMenuGraphSavingPrefs), "GraphSavingPrefs", GraphSavingPrefsCommand),
    Shell(MenuOnlyCommand(kMenuGraphDrawingPrefs), "GraphDrawingPrefs", GraphDrawingPrefsCommand),
    // The guided lessons, which run with or without a notebook open; those whose graph
    // commands this version lacks are not built (a test holds the lists to the scripts).
    Lessons(kMenuLessonsA, 1, 4),
    Lessons(kMenuLessonsB, 1, 3),
    Lessons(kMenuLessonsC, 1, 3),
    Lessons(kMenuLessonsD, 1, 3),
    Lessons(kMenuLessonsE, 1, 3),
    Lessons(kMenuLessonsF, 1, 4),
    Lessons(kMenuLessonsG, 1, 5),
    Shell(MenuOnlyCommand(kMenuTipNewNotebook), "ShowTipNewNotebook", ShowTipCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuTipStarterLibrary), "ShowTipStarterLibrary", ShowTipCommand,
          kAlways),
    Shell(MenuOnlyCommand(kMenuTipSecretKeystrokes), "ShowTipSecretKeystrokes", ShowTipCommand,
          kAlways),
    Shell(MenuOnlyCommand(kMenuTipFunctionNames), "ShowTipFunctionNames", ShowTipCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuTipContextualMenus), "ShowTipContextualMenus", ShowTipCommand,
          kAlways),
    {MenuOnlyCommand(kMenuWebSupport), MenuOnlyCommand(kMenuWebStorage), "OpenHelpPage", kShell,
     HelpPageCommand, kAlways},
    Shell(MenuOnlyCommand(kMenuHelpDocumentation), "OpenHelpPage", HelpPageCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuHelpCdrom), "ShowCdromHelpNote", ShowTipCommand, kAlways),
    {MenuOnlyCommand(kMenuBuildPaletteLegend), MenuOnlyCommand(kMenuOtherPaletteLegend),
     "ShowPaletteLegend", kShell, ShowPaletteLegendCommand, kAlways},
    Shell(MenuOnlyCommand(kMenuPrintQuickReference), "PrintQuickReference",
          PrintQuickReferenceCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuAboutWebPlugIn), "ShowAboutWebPlugIn", ShowTipCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuAboutExprcodeEditor), "ShowAboutEquationEditor", ShowTipCommand,
          kAlways),
    Shell(MenuOnlyCommand(kMenuHowToMakeWebPages), "ShowHowToMakeWebPage", ShowTipCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuAbout), "AboutCommand", AboutCommand, kAlways),
    // The toolbar pop-ups' items.
    Shell(MenuOnlyCommand(kMenuHideAllToolbars), "HideAllToolbars", ToolbarListCommand, kAlways),
    Shell(MenuOnlyCommand(kMenuShowAllToolbars), "ShowAllToolbars", ToolbarListCommand, kAlways),
    {MenuOnlyCommand(kMenuToggleToolbarFirst),
     MenuOnlyCommand(kMenuToggleToolbarFirst + kMaxToolbars - 1), "ToggleToolbar", kShell,
     ToolbarListCommand, kAlways},
};

}  // namespace

// The span points at the constant table itself and copies nothing, so it and the entries reached
// through it stay valid for as long as the program runs.
std::span<const CommandEntry> CommandTable() { return kCommands; }

// Searches the rows from the top and returns a pointer into the table, which the caller must not
// free. As runs do not overlap, at most one row can match. For example 0x6105 lies in the edit
// keys, 0x6100 to 0x6110, while 0x1000 falls between the typed characters, which end at 0x0FFF,
// and the symbols, which begin at 0x1200, and so has no row.
const CommandEntry* FindCommand(int code) {
  for (const CommandEntry& entry : kCommands)
    if (code >= entry.first && code <= entry.last) return &entry;
  // An unknown code is an ordinary outcome, not an error; callers have to test for null before
  // using the entry.
  return nullptr;
}

// Tells whether the command's work exists at all, whatever notebook is open. It is kept apart from
// CommandEnabled because the two refusals are treated differently: a command that is not built
// gets a message, one that is merely unavailable gets none.
bool CommandBuilt(const CommandEntry& entry) {
  switch (entry.enable) {
    case EnableRule::kComments:
      // The answer for comment commands is found at run time: the same row counts as not built
      // until a comment editor is installed, and as built from then on.
      return CommentEditorInstalled();
    case EnableRule::kNotBuilt:
      return false;
    default:
      // The remaining rules depend on the notebook's state, which is left to CommandEnabled.
      return true;
  }
}

// Tells whether the command can be carried out at this moment. A true answer holds only for the
// current state: opening, closing or locking a notebook, or an edit that changes what can be
// undone, may alter it, so ask again rather than keep the result.
bool CommandEnabled(const CommandEntry& entry) {
  // This comes first so that the switch need not deal with kNotBuilt, which would otherwise fall
  // to the default and be enabled whenever a notebook is open.
  if (!CommandBuilt(entry)) return false;
  switch (entry.enable) {
    case EnableRule::kAlways:
      // The one rule that can hold without a notebook. A command given this rule must therefore
      // cope with gCurDoc being null.
      return true;
    // The typing in the comment being edited comes first.
    case EnableRule::kCanUndo:
      // Either source of undo is enough: typing in the comment being edited or a step of the
      // notebook. The null test stands first so that neither is asked when there is no notebook.
      // The argument is false for undo and true for redo below.
      return gCurDoc != nullptr && (CanStepEditedCommentTyping(false) || CanUndo());
    case EnableRule::kCanRedo:
      return gCurDoc != nullptr && (CanStepEditedCommentTyping(true) || CanRedo());
    case EnableRule::kUnlocked:
      // The three lock rules divide up the states of a notebook by two fields. With lockKey 0 and
      // locked false, only Lock is offered; with a key set and locked false, only Change Password;
      // with a key set and locked true, only Unlock.
      return gCurDoc != nullptr && gCurDoc->lockKey == 0;
    case EnableRule::kOpenedByAuthor:
      // Both fields are needed here: the key shows that there is a password to change, and locked
      // being false shows that the notebook is not closed to the user at present.
      return gCurDoc != nullptr && gCurDoc->lockKey != 0 && !gCurDoc->locked;
    case EnableRule::kLocked:
      return gCurDoc != nullptr && gCurDoc->locked;
    default:
      // Serves kNotebook and also kComments, whose other condition, an installed comment editor,
      // was already met in CommandBuilt. A new rule without a case of its own would land here too
      // and mean no more than an open notebook.
      return gCurDoc != nullptr;
  }
}

// Carries out one command from its code. The checks run from the general to the particular: is
// there a row, does its work exist, does the present state allow it. Only then is the function
// called, once, with the code it was looked up by, so a function shared by a run of codes can tell
// which one was sent.
void RunCommand(int code) {
  const CommandEntry* entry = FindCommand(code);
  // The null test must stay on the left, since the right side dereferences the entry.
  // CommandEnabled would also refuse a command that is not built, but silently; testing for it
  // here first is what makes the message appear.
  if (entry == nullptr || !CommandBuilt(*entry)) {
    SayNotBuilt(code);
    return;
  }
  // The rule is tested again at the moment of running, whatever a menu or button showed before.
  // For rows that need a notebook, this is what keeps their functions from being called with
  // gCurDoc null. Nothing is shown to the user in this case.
  if (!CommandEnabled(*entry)) return;
  // One command asks about the names of built-ins at most once, and "Big Expand?" at most once.
  NamingQuestionRound namingRound;
  // Both rounds are named locals so that they last until RunCommand returns, through either branch
  // below. Written as unnamed temporaries they would end on their own line, before the command had
  // asked anything.
  BigExpandQuestionRound bigExpandRound;
  // The router shows its own failures; the other layers' are shown here.
  if (entry->layer == CommandLayer::kRouter) {
    // Called without the guard, and followed by a return so that the command does not run a second
    // time below. Moving a row from the router to another layer therefore also changes who reports
    // its failures.
    entry->run(code);
    return;
  }
  // The run functions return nothing, so a failure reaches this point only as the number
  // RunGuarded gives back, 0 meaning that there was none. The lambda's references to entry and
  // code stay good because both are locals of this call.
  const int failure = RunGuarded([&] { entry->run(code); });
  if (failure != 0) {
    // The failing state is cleared before the alert goes up, so it is no longer set while the
    // message is on the screen or when the next command starts. The failure number was saved in a
    // local beforehand and is still at hand to choose the alert.
    ClearFailing();
    AlertById(failure);
  }
}

}  // namespace zv
