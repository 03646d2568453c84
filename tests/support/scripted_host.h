// A host for tests: a clock the test moves, keys the test presses, message boxes answered from a
// script, and every alert, beep and stop recorded. Installed for the lifetime of the object.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/host.h"

namespace zv::test {

// Thrown by ExitProcess so that a test can observe the end of the program.
struct ProcessExit {
  int code;
};

class ScriptedHost : public Host {
 public:
  ScriptedHost();
  ~ScriptedHost() override;

  struct Box {
    std::string text;
    std::string caption;
    unsigned type;
  };
  // A Declare Name question as asked: the dialog, the name and the kind proposed.
  struct DeclareQuestion {
    int dialogId;
    std::string name;
    int proposedKind;
  };

  // Script and observation.
  void AnswerNextBox(int answer) { answers_.push_back(answer); }
  // The answer to the next file dialog: the path chosen, or cancelled when empty.
  void AnswerNextFile(std::string path) { fileAnswers_.push_back(std::move(path)); }
  // The answer to the next colour chooser: a colour, or a cancel with the chooser's error code.
  void AnswerNextColour(uint32_t rgb) { colourAnswers_.push_back({true, rgb, 0}); }
  void CancelNextColour(int error = 0) { colourAnswers_.push_back({false, 0, error}); }
  void Advance(uint32_t ms) { ticks_ += ms; }
  void SetTicks(uint32_t ticks) { ticks_ = ticks; }
  void HoldEscape(bool down) { escapeDown_ = down; }
  // Escape goes down at the n-th look at its state from now (0: never), so that an interrupt
  // lands part-way through an operation.
  void PressEscapeAfter(int looks) { escapeCountdown_ = looks; }
  void SetEscapeKeyState(int16_t state) { escapeKeyState_ = state; }
  // The state KeyState reports for another key (Alt is 18).
  void SetKeyState(int virtualKey, int16_t state) { keyStates_[virtualKey] = state; }
  void QueueKey(unsigned virtualKey) { keys_.push_back({WM_KEYDOWN, virtualKey}); }
  void SetActivePane(bool active) { activePane_ = active; }
  void SetLocalTime(const std::tm& time) { time_ = time; }
  // The answer to the next Declare Name question: the dialog's result and the kind it leaves
  // (0 keeps the proposed kind).
  void AnswerNextDeclare(int result, int kind = 0) { declareAnswers_.push_back({result, kind}); }
  void ForgetDeclareAnswers() { declareAnswers_.clear(); }
  // Answers of the engine's question dialogs, in order; when none is queued Big Expand answers
  // No and Please Choose Cancel. Each dialog shown is recorded by its id.
  void AnswerNextBigExpand(int answer, bool dontAskAgain = false) {
    bigExpandAnswers_.push_back({answer, dontAskAgain});
  }
  void AnswerNextChoose(int answer) { chooseAnswers_.push_back(answer); }
  // The next Taylor Series answer: OK with these settings (Cancel when none is queued). The
  // request as the engine offered it is kept in taylorOffered.
  void AnswerNextTaylor(const TaylorSeriesRequest& answer) { taylorAnswers_.push_back(answer); }
  std::vector<TaylorSeriesRequest> taylorOffered;
  // The next answers of dialogs 4109 (1 OK, 2 a different name, 0 Cancel; -1, no window, when
  // none is queued) and 4110 (the text typed; Cancel when none is queued). The suggestions
  // offered by 4109 are kept.
  void AnswerNextPredefinedName(int answer) { predefinedAnswers_.push_back(answer); }
  void AnswerNextChooseName(const std::string& typed) { chooseNameAnswers_.push_back(typed); }
  std::vector<std::string> namesSuggested;
  // Answers of dialogs 4115 "New Table", 4116 "ODE Solver" and 4117 "Initial Value", in order:
  // each edits the request as the user would and returns whether OK was pressed; Cancel when
  // none is queued. The requests as offered are kept.
  void AnswerNextNewTable(std::function<bool(NewTableRequest&)> answer) {
    newTableAnswers_.push_back(std::move(answer));
  }
  void AnswerNextOdeSolver(std::function<bool(OdeSolverRequest&)> answer) {
    odeSolverAnswers_.push_back(std::move(answer));
  }
  void AnswerNextInitialValue(std::string text) { initialValueAnswers_.push_back(std::move(text)); }
  // Answers of dialogs 4142 "Tag Text" and 4143 to 4146 "Graph Variables", in the same way.
  void AnswerNextTagText(std::function<bool(TagTextRequest&)> answer) {
    tagTextAnswers_.push_back(std::move(answer));
  }
  void AnswerNextGraphVariables(std::function<bool(GraphVariablesRequest&)> answer) {
    graphVariablesAnswers_.push_back(std::move(answer));
  }
  void ForgetGraphVariablesAnswers() { graphVariablesAnswers_.clear(); }
  std::vector<TagTextRequest> tagTextsOffered;
  std::vector<GraphVariablesRequest> graphVariablesOffered;
  std::vector<NewTableRequest> newTablesOffered;
  std::vector<OdeSolverRequest> odeSolversOffered;
  std::vector<std::string> initialValuesOffered;
  std::vector<int> dialogsShown;
  // Runs while each question dialog is up, as its panes would read the engine's services.
  std::function<void(int dialogId)> duringDialog;

  // The interface language class the host reports (at first the program's own).
  void SetLanguageClass(char languageClass) { languageClass_ = languageClass; }

  std::vector<Box> boxes;
  std::vector<FileDialogRequest> fileDialogs;
  int colourChoosers = 0;
  std::vector<DeclareQuestion> declareQuestions;
  int beeps = 0;
  int busyCursors = 0;
  int queuePeeks = 0;
  std::vector<int> quitRequests;
  int recoverySaves = 0;
  int windowCloses = 0;
  int shutdowns = 0;

  // Host
  int MessageBox(const char* text, const char* caption, unsigned type) override;
  bool AskFileName(const FileDialogRequest& request, std::string& path) override;
  bool ChooseColour(uint32_t& rgb, int& error) override;
  void Beep() override { ++beeps; }
  uint32_t Ticks() override { return ticks_; }
  std::tm LocalTime() override { return time_; }
  int16_t KeyState(int virtualKey) override;
  int16_t AsyncKeyState(int virtualKey) override;
  bool PeekKeyMessage(KeyMessage& message) override;
  void PeekAnyMessage() override { ++queuePeeks; }
  // The keys queued since the last look (QueueKey queues presses).
  NewPress NewKeyOrButtonPress() override;
  void ForgetEscape() override;
  bool HasActivePane() override { return activePane_; }
  void BeginBusyCursor() override { ++busyCursors; }
  int AskDeclareName(int dialogId, const char* name, const int meanings[3], int& kind) override;
  int RunBigExpandDialog(bool allowNumeric, bool& dontAskAgain) override;
  int RunPleaseChooseDialog(int dialogId) override;
  bool RunTaylorSeriesDialog(TaylorSeriesRequest& request) override;
  int RunMustIntroducePredefinedNameDialog(int builtinId, const char* suggestion) override;
  bool RunNewTableDialog(NewTableRequest& request) override;
  bool RunOdeSolverDialog(OdeSolverRequest& request) override;
  bool RunInitialValueDialog(DialogField& value) override;
  bool RunTagTextDialog(TagTextRequest& request) override;
  bool RunGraphVariablesDialog(GraphVariablesRequest& request) override;
  bool RunChooseNameDialog(int builtinId, char* typed, size_t size) override;
  SystemFontSpec SystemFont(char letter) override;
  char LanguageClass() override { return languageClass_; }
  void RequestQuit(int code) override { quitRequests.push_back(code); }
  void SaveRecoveryCopies() override { ++recoverySaves; }
  void CloseAllWindows(bool) override { ++windowCloses; }
  void ShutdownModules() override { ++shutdowns; }
  [[noreturn]] void ExitProcess(int code) override { throw ProcessExit{code}; }

 private:
  Host* previous_;
  std::deque<int> answers_;
  std::deque<std::string> fileAnswers_;
  struct ColourAnswer {
    bool chosen;
    uint32_t rgb;
    int error;
  };
  std::deque<ColourAnswer> colourAnswers_;
  struct DeclareAnswer {
    int result;
    int kind;
  };
  std::deque<DeclareAnswer> declareAnswers_;
  struct BigExpandAnswer {
    int answer;
    bool dontAskAgain;
  };
  std::deque<BigExpandAnswer> bigExpandAnswers_;
  std::deque<int> chooseAnswers_;
  std::deque<TaylorSeriesRequest> taylorAnswers_;
  std::deque<int> predefinedAnswers_;
  std::deque<std::function<bool(NewTableRequest&)>> newTableAnswers_;
  std::deque<std::function<bool(OdeSolverRequest&)>> odeSolverAnswers_;
  std::deque<std::string> initialValueAnswers_;
  std::deque<std::function<bool(TagTextRequest&)>> tagTextAnswers_;
  std::deque<std::function<bool(GraphVariablesRequest&)>> graphVariablesAnswers_;
  std::deque<std::string> chooseNameAnswers_;
  std::deque<KeyMessage> keys_;
  size_t keysLookedAt_ = 0;  // the first keys_ that NewKeyOrButtonPress has reported
  std::map<int, int16_t> keyStates_;
  uint32_t ticks_ = 1000;
  bool escapeDown_ = false;
  int escapeCountdown_ = 0;
  int16_t escapeKeyState_ = 0;
  bool activePane_ = true;
  std::tm time_{};
  char languageClass_;
};

}  // namespace zv::test
