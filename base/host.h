// What the engine needs of the user and the machine: alerts, message boxes, beeps, the clock, the
// keyboard for the interrupt poll, and the program-wide stops. The shell implements it with real
// windows; tests implement it with a script (tests/support/scripted_host.h). The engine never
// reaches the window system any other way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

namespace zv {

// Message-box types and answers, with the values the alert routines compute with.
enum MessageBoxType : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_TASKMODAL = 0x2000,
};
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// A queued keyboard message as the poll peeks at it (without removing it).
struct KeyMessage {
  unsigned message;   // WM_KEYDOWN (0x100) .. 0x108
  unsigned virtualKey;
};
// A key or mouse-button press posted since the host was last asked (NewKeyOrButtonPress), with
// Escape told apart.
enum class NewPress { kNone, kPress, kEscape };
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr int VK_ESCAPE = 27;

// The Declare Name dialogs: for a name with no, one, two or three predefined meanings.
constexpr int kDeclareNameDialog = 4105;
constexpr int kDeclareNameOneMeaningDialog = 4106;
constexpr int kDeclareNameTwoMeaningsDialog = 4107;
constexpr int kDeclareNameThreeMeaningsDialog = 4108;
// Their results: Cancel; the first, second or third predefined meaning; a user declaration of
// kind 1, 2 or 5. Any other result is a user declaration of the kind the dialog left.
constexpr int kDeclareCancel = 3;
constexpr int kDeclareFirstMeaning = 1;
constexpr int kDeclareSecondMeaning = 5;
constexpr int kDeclareThirdMeaning = 6;
constexpr int kDeclareConstant = 11;
constexpr int kDeclareVariable = 12;
constexpr int kDeclareFunction = 15;

// A system font: its face, point size and style.
struct SystemFontSpec {
  char face[32];
  int size;
  bool bold, italic, underline;
};

// What dialog 4114 shows and answers: the highest order of the series (1 to 99), the row of
// the variable in the name list (-1 for none), and the expansion point, 0 or the name on a row.
struct TaylorSeriesRequest {
  int highestOrder;
  int variableRow;
  bool pointIsName;
  int pointRow;
};

// The texts of the numeric fields of the table and ODE dialogs (240 bytes each, NUL ended).
constexpr size_t kDialogFieldSize = 240;
using DialogField = char[kDialogFieldSize];

// What dialog 4115 "New Table" shows and answers: the domain's start (item 4720), end (4722),
// number of points (4724) and increment (4727) as texts, the complex switch, and the row of the
// domain variable in the engine's list of declared names (algebra/name_list.h; -1 for none).
struct NewTableRequest {
  DialogField start, end, points, increment;
  bool complex;
  int variableRow;
};

// What dialog 4116 "ODE Solver" shows and answers: the method (0 "4th order Runge-Kutta",
// 1 "Euler's Method") and the start (4972), end (4974), points (4976) and increment (4979).
struct OdeSolverRequest {
  int method;
  DialogField start, end, points, increment;
};

// What dialog 4142 "Tag Text" shows and answers: the text of a graph's title (239 characters
// and a NUL).
constexpr size_t kTagTextSize = 240;
struct TagTextRequest {
  char tagText[kTagTextSize];
};

// One row of the Graph Variables dialogs: the axis or parameter it stands for (its letter in the
// notebook's character set), whether it is an axis row; in: the name list's row selected first;
// out on OK: the entry chosen (0 the text entry, k >= 1 the k-th declared name) and whether the
// row's variable is dependent.
struct GraphVarRow {
  char letter;
  bool axis;
  int selectedIndex;
  bool isDependent;
};
// What dialogs 4143 to 4146 "Graph Variables" show and answer: 2 to 5 rows, the number of
// dependent variables the graph needs, and whether the user may change which rows are dependent.
constexpr int kMaxGraphVarRows = 5;
struct GraphVariablesRequest {
  int rows;
  GraphVarRow varRows[kMaxGraphVarRows];
  int dependentNeeded;
  bool rolesEditable;
};

// An open or save file dialog: its title, the filter list (pairs of a description and a pattern,
// each ended by a NUL, the list ended by an empty text), the 1-based filter shown first, the
// extension added to a typed name without one (without its dot), the folder it opens in and, for
// saving, the name proposed.
struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;
  int filterIndex = 1;
  std::string defaultExtension;
  std::string initialFolder;
  std::string fileName;
};

class Host {
 public:
  virtual ~Host() = default;

  // A message box, modal over the whole application (its other windows are disabled while it is
  // up); returns the button chosen (MessageBoxAnswer).
  virtual int MessageBox(const char* text, const char* caption, unsigned type) = 0;
  // Runs a file dialog; true with the chosen path when the user confirmed.
  virtual bool AskFileName(const FileDialogRequest& request, std::string& path) = 0;
  // The path of a file in the program's folder; empty when there is no program folder.
  virtual std::string ProgramFilePath(const char* /*name*/) { return {}; }
  // Runs the colour chooser starting at rgb (0x00RRGGBB); true with the chosen colour when the
  // user confirmed, false when cancelled; a failure of the chooser is its error code in `error`.
  virtual bool ChooseColour(uint32_t& rgb, int& error) = 0;
  // The system's default beep.
  virtual void Beep() = 0;

  // Milliseconds since some fixed start, wrapping like a 32-bit tick count.
  virtual uint32_t Ticks() = 0;
  // The local date and time now.
  virtual std::tm LocalTime() = 0;

  // Keyboard state for the interrupt poll: the key state as of the last message handled (top bit
  // set when down, low bit when toggled), the key state now, and the first queued key message
  // (an Escape press queued behind other keys counts as the first).
  virtual int16_t KeyState(int virtualKey) = 0;
  virtual int16_t AsyncKeyState(int virtualKey) = 0;
  virtual bool PeekKeyMessage(KeyMessage& message) = 0;
  // Looks at the message queue without removing anything (keeps the program responsive).
  virtual void PeekAnyMessage() = 0;
  // Lets the windows answer between the steps of long work that asked for it (an open; see
  // PollState::serveWindows): their paints, menus and scrolls, never anything that reaches the
  // work's own records. Raises nothing.
  virtual void ServeWindows() {}
  // Whether a key or mouse button was pressed since the last call (a press posted to the queue
  // since then and still waiting there: nothing is removed; releases do not count), and whether
  // one of those presses is Escape.
  virtual NewPress NewKeyOrButtonPress() = 0;
  // Drops the queued messages of the Escape key, whose press has done its job.
  virtual void ForgetEscape() = 0;
  // Whether a pane is active.
  virtual bool HasActivePane() = 0;
  // The wait cursor of a busy stretch.
  virtual void BeginBusyCursor() = 0;

  // Asks how to declare the undeclared name `name` with the Declare Name dialog for its number of
  // predefined meanings (the built-in ids in meanings[0..2], 0 for none); `kind` comes in as the
  // proposed kind (1 constant .. 5 function) and leaves as the one chosen. Returns the dialog's
  // result (kDeclareCancel and the others above).
  virtual int AskDeclareName(int dialogId, const char* name, const int meanings[3], int& kind) = 0;
  // The engine's question dialogs. The expressions they show stay with the engine, and the
  // dialogs' panes read them through its services (algebra/questions.h). Without windows the
  // answers are No and Cancel.
  // 4111 "Big Expand?": 1 "Yes, go ahead", 0 "No, not this time", 2 "do it Numerically" (offered
  // only when allowNumeric); dontAskAgain receives the state of the "Don't Ask Again" box.
  virtual int RunBigExpandDialog(bool /*allowNumeric*/, bool& dontAskAgain) {
    dontAskAgain = false;
    return 0;
  }
  // 4112 (four result panes) and 4113 (two) "Please Choose": 0 Cancel, 1 to 4 the result pane
  // clicked, 5 "More...", 6 "Back...".
  virtual int RunPleaseChooseDialog(int /*dialogId*/) { return 0; }
  // 4114 "Taylor Series Generation" over the engine's list of declared names (algebra/name_list.h,
  // the expression shown through algebra/questions.h): true for "OK" with the request filled,
  // false for "Cancel" (the answer without windows).
  virtual bool RunTaylorSeriesDialog(TaylorSeriesRequest& /*request*/) { return false; }
  // 4109 "Must Introduce Predefined Name" for built-in builtinId with the suggested name (in the
  // notebook's character set, empty for none): 1 "OK", 2 "Use a Different Name...", 0 "Cancel",
  // -1 when no window can ask (the answer without windows).
  virtual int RunMustIntroducePredefinedNameDialog(int /*builtinId*/, const char* /*suggestion*/) {
    return -1;
  }
  // 4110 "Choose Name": typed (size bytes) comes in as the suggestion in typed form and leaves as
  // the text entered; false for "Cancel".
  virtual bool RunChooseNameDialog(int /*builtinId*/, char* /*typed*/, size_t /*size*/) {
    return false;
  }

  // 4115 "New Table", 4116 "ODE Solver" and 4117 "Initial Value" (item 5225, the value as
  // text). The expressions they show are the engine's alert object (core/alert_obj.h). While
  // the user edits, the dialogs keep their fields consistent with the engine's field routines
  // (numeric/range_fields.h). True for "OK" with the request filled; false for "Cancel" (the
  // answer without windows).
  virtual bool RunNewTableDialog(NewTableRequest& /*request*/) { return false; }
  virtual bool RunOdeSolverDialog(OdeSolverRequest& /*request*/) { return false; }
  virtual bool RunInitialValueDialog(DialogField& /*value*/) { return false; }
  // 4142 "Tag Text" and 4143 to 4146 "Graph Variables" (by the number of rows; the expression
  // shown is the dialog preview, core/current_objects.h, and the lists are the engine's list of
  // declared names). True for "OK" with the request filled; false for "Cancel" (the answer
  // without windows).
  virtual bool RunTagTextDialog(TagTextRequest& /*request*/) { return false; }
  virtual bool RunGraphVariablesDialog(GraphVariablesRequest& /*request*/) { return false; }

  // The system's font for a style letter ('c' and 'f' Courier, 'h' Helvetica, 'p' System,
  // 's' the symbol font, 'v' the variable-width system font, anything else Times).
  virtual SystemFontSpec SystemFont(char letter) = 0;
  // The user interface's language class letter ('r', 'w', 'j', 'a' or 'x'; shell/language_class.h).
  virtual char LanguageClass() = 0;

  // Program-wide stops: ask the main loop to end, save a recovery copy beside each open notebook
  // (never over it), close every window without asking, run the module shutdown, end the process.
  virtual void RequestQuit(int code) = 0;
  virtual void SaveRecoveryCopies() = 0;
  virtual void CloseAllWindows(bool emergency) = 0;
  virtual void ShutdownModules() = 0;
  [[noreturn]] virtual void ExitProcess(int code) = 0;
};

// The host used until the shell or a test installs its own: no user (every question is
// cancelled, nothing is shown), a clock that stands still. Tools derive from it to show what
// the user would have been told.
class NoUserHost : public Host {
 public:
  int MessageBox(const char* text, const char* caption, unsigned type) override;
  bool AskFileName(const FileDialogRequest& request, std::string& path) override;
  bool ChooseColour(uint32_t& rgb, int& error) override;
  void Beep() override;
  uint32_t Ticks() override;
  std::tm LocalTime() override;
  int16_t KeyState(int virtualKey) override;
  int16_t AsyncKeyState(int virtualKey) override;
  bool PeekKeyMessage(KeyMessage& message) override;
  void PeekAnyMessage() override;
  NewPress NewKeyOrButtonPress() override;
  void ForgetEscape() override;
  bool HasActivePane() override;
  void BeginBusyCursor() override;
  int AskDeclareName(int dialogId, const char* name, const int meanings[3], int& kind) override;
  SystemFontSpec SystemFont(char letter) override;
  char LanguageClass() override;
  void RequestQuit(int code) override;
  void SaveRecoveryCopies() override;
  void CloseAllWindows(bool emergency) override;
  void ShutdownModules() override;
  [[noreturn]] void ExitProcess(int code) override;
};

// Ends the process through the host; never returns, even if the host's ExitProcess does.
[[noreturn]] void ExitProgram(int code);

// The host the engine talks to. One is always installed before the engine runs.
Host& CurrentHost();
// Installs `host` (not owned) and returns the one it replaces.
Host* SetHost(Host* host);

}  // namespace zv
