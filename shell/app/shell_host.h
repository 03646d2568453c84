// The host the engine talks to when the program runs with windows: message boxes and file
// choices (answered by a script when one is set, as the end-to-end tests do), the clock, the key
// state and the queue of our own windows, and the program-wide stops.
#pragma once

#include <functional>
#include <string>

#include "base/host.h"

namespace zv {

class ShellHost : public Host {
 public:
  int MessageBox(const char* text, const char* caption, unsigned type) override;
  bool AskFileName(const FileDialogRequest& request, std::string& path) override;
  std::string ProgramFilePath(const char* name) override;
  bool ChooseColour(uint32_t& rgb, int& error) override;
  void Beep() override;
  uint32_t Ticks() override;
  std::tm LocalTime() override;
  int16_t KeyState(int virtualKey) override;
  int16_t AsyncKeyState(int virtualKey) override;
  bool PeekKeyMessage(KeyMessage& message) override;
  void PeekAnyMessage() override;
  void ServeWindows() override;
  NewPress NewKeyOrButtonPress() override;
  void ForgetEscape() override;
  bool HasActivePane() override;
  // Long work shows the wait cursor until the next idle step.
  void BeginBusyCursor() override;
  // An undeclared name met by a full encoding: the Declare Name dialog asks how to declare it.
  int AskDeclareName(int dialogId, const char* name, const int meanings[3], int& kind) override;
  // The engine's questions as dialogs of the program (shell/app/engine_dialogs.h).
  int RunBigExpandDialog(bool allowNumeric, bool& dontAskAgain) override;
  int RunPleaseChooseDialog(int dialogId) override;
  bool RunTaylorSeriesDialog(TaylorSeriesRequest& request) override;
  int RunMustIntroducePredefinedNameDialog(int builtinId, const char* suggestion) override;
  bool RunChooseNameDialog(int builtinId, char* typed, size_t size) override;
  bool RunNewTableDialog(NewTableRequest& request) override;
  bool RunOdeSolverDialog(OdeSolverRequest& request) override;
  bool RunInitialValueDialog(DialogField& value) override;
  bool RunTagTextDialog(TagTextRequest& request) override;
  bool RunGraphVariablesDialog(GraphVariablesRequest& request) override;
  SystemFontSpec SystemFont(char letter) override;
  char LanguageClass() override;
  void RequestQuit(int code) override;
  void SaveRecoveryCopies() override;
  void CloseAllWindows(bool emergency) override;
  void ShutdownModules() override {}
  [[noreturn]] void ExitProcess(int code) override;

  // Scripts: when set they answer in place of the user.
  std::function<int(const char* text, unsigned type)> messageBoxScript;
  std::function<bool(const FileDialogRequest& request, std::string& path)> fileDialogScript;
  std::function<int(int dialogId, const char* name, int& kind)> declareNameScript;
  // Beeps sounded since start-up: no command should end in one.
  int beeps = 0;

 private:
  // A long computation polls for Escape many thousand times a second. Each look at the keyboard
  // runs the event loop, and with it a repaint of every window with a pending update; so the
  // event loop runs at most once every kInputPumpInterval ticks, and between runs the keyboard
  // answers as at the last run. Escape is still seen within that interval.
  static constexpr uint32_t kInputPumpInterval = 20;
  bool InputPumpDue();
  uint32_t lastInputPump_ = 0;
  int lastAsyncKey_ = -1;
  int16_t lastAsyncState_ = 0;
  // The number of the last input posted when NewKeyOrButtonPress last looked.
  uint64_t lastInputLooked_ = 0;
};

ShellHost& TheShellHost();

}  // namespace zv
