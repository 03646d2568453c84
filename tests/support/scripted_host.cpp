/*
 * Answers the program's dialogs and keyboard polls from queues a test fills beforehand, so that
 * code under test runs with no person present. A dialog call first records what it was offered,
 * then takes the front answer of its own queue, so answers must be queued in the order the
 * questions come. An empty queue fails the test for file, colour, Declare Name and multiple-choice
 * message boxes; the Run dialogs just return 0, false or -1. Key presses wait in one shared list
 * that the polling methods inspect without removing.
 */
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "base/language_class.h"

namespace zv::test {

ScriptedHost::ScriptedHost() : previous_(SetHost(this)), languageClass_(GetLanguageClass()) {}

// Puts back the host that was current at construction, so nested hosts must be destroyed in
// reverse order.
ScriptedHost::~ScriptedHost() { SetHost(previous_); }

int ScriptedHost::MessageBox(const char* text, const char* caption, unsigned type) {
  boxes.push_back({text ? text : "", caption ? caption : "", type});
  // A question the test did not script is a fault in the test or the code under test; a plain
  // notice (an OK box) needs no answer.
  if (answers_.empty()) {
    // The low four bits of type hold the button set and the icon sits above them: 0x40 masks to 0,
    // a plain OK box, while 0x24 masks to 4, a Yes/No question.
    if ((type & 0xF) != MB_OK) ADD_FAILURE() << "unscripted question: " << boxes.back().text;
    return IDOK;
  }
  // Once answers are queued, a plain OK notice uses one up too, so a script has to count notices
  // as well.
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

bool ScriptedHost::AskFileName(const FileDialogRequest& request, std::string& path) {
  fileDialogs.push_back(request);
  if (fileAnswers_.empty()) {
    ADD_FAILURE() << "unscripted file dialog: " << request.title;
    return false;
  }
  std::string answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  // An empty scripted answer stands for cancelling: it is consumed and path keeps its value.
  if (answer.empty()) return false;
  path = answer;
  return true;
}

bool ScriptedHost::ChooseColour(uint32_t& rgb, int& error) {
  ++colourChoosers;
  if (colourAnswers_.empty()) {
    ADD_FAILURE() << "unscripted colour chooser";
    error = 0;
    return false;
  }
  ColourAnswer answer = colourAnswers_.front();
  colourAnswers_.pop_front();
  error = answer.error;
  if (answer.chosen) rgb = answer.rgb;
  return answer.chosen;
}

int ScriptedHost::AskDeclareName(int dialogId, const char* name, const int*, int& kind) {
  declareQuestions.push_back({dialogId, name ? name : "", kind});
  if (declareAnswers_.empty()) {
    ADD_FAILURE() << "unscripted Declare Name question for " << declareQuestions.back().name;
    return kDeclareCancel;
  }
  DeclareAnswer answer = declareAnswers_.front();
  declareAnswers_.pop_front();
  // A scripted kind of 0 keeps the kind the program proposed, which was recorded above before any
  // overwrite.
  if (answer.kind != 0) kind = answer.kind;
  return answer.result;
}

// The fixed font the tests pin, whatever the letter.
SystemFontSpec ScriptedHost::SystemFont(char) { return {"Times", 12, false, false, false}; }

int16_t ScriptedHost::KeyState(int virtualKey) {
  if (virtualKey == VK_ESCAPE) return escapeKeyState_;
  auto it = keyStates_.find(virtualKey);
  return it == keyStates_.end() ? 0 : it->second;
}

int16_t ScriptedHost::AsyncKeyState(int virtualKey) {
  // The countdown drops once per Escape poll: set to 3, two polls see the key up, the third sees
  // it down, and later polls do too while escapeDown_ stays set.
  if (virtualKey == VK_ESCAPE && escapeCountdown_ > 0 && --escapeCountdown_ == 0) escapeDown_ = true;
  return (virtualKey == VK_ESCAPE && escapeDown_) ? static_cast<int16_t>(0x8000) : 0;
}

NewPress ScriptedHost::NewKeyOrButtonPress() {
  NewPress found = NewPress::kNone;
  // Starts after the keys seen by earlier calls, so each press is reported once. Escape outranks
  // other keys wherever it stands: A, Escape, B gives kEscape.
  for (size_t i = keysLookedAt_; i < keys_.size(); ++i)
    found = keys_[i].virtualKey == VK_ESCAPE ? NewPress::kEscape : found == NewPress::kNone ? NewPress::kPress : found;
  keysLookedAt_ = keys_.size();
  return found;
}

void ScriptedHost::ForgetEscape() {
  std::erase_if(keys_, [](const KeyMessage& key) { return key.virtualKey == VK_ESCAPE; });
  keysLookedAt_ = std::min(keysLookedAt_, keys_.size());
}

bool ScriptedHost::PeekKeyMessage(KeyMessage& message) {
  if (keys_.empty()) return false;
  message = keys_.front();
  return true;
}

int ScriptedHost::RunBigExpandDialog(bool, bool& dontAskAgain) {
  dialogsShown.push_back(4111);
  // Runs before the queue is checked, so the callback can still queue the answer to this very
  // dialog.
  if (duringDialog) duringDialog(4111);
  dontAskAgain = false;
  if (bigExpandAnswers_.empty()) return 0;
  BigExpandAnswer next = bigExpandAnswers_.front();
  bigExpandAnswers_.pop_front();
  dontAskAgain = next.dontAskAgain;
  return next.answer;
}

int ScriptedHost::RunPleaseChooseDialog(int dialogId) {
  dialogsShown.push_back(dialogId);
  if (duringDialog) duringDialog(dialogId);
  if (chooseAnswers_.empty()) return 0;
  int answer = chooseAnswers_.front();
  chooseAnswers_.pop_front();
  return answer;
}

bool ScriptedHost::RunTaylorSeriesDialog(TaylorSeriesRequest& request) {
  dialogsShown.push_back(4114);
  taylorOffered.push_back(request);
  if (duringDialog) duringDialog(4114);
  if (taylorAnswers_.empty()) return false;
  request = taylorAnswers_.front();
  taylorAnswers_.pop_front();
  return true;
}

bool ScriptedHost::RunNewTableDialog(NewTableRequest& request) {
  dialogsShown.push_back(4115);
  newTablesOffered.push_back(request);
  if (newTableAnswers_.empty()) return false;
  // The answer is a function that edits the request in place. It is taken off the queue before it
  // runs, so a dialog opened from inside it gets the next answer.
  auto answer = std::move(newTableAnswers_.front());
  newTableAnswers_.pop_front();
  return answer(request);
}

bool ScriptedHost::RunOdeSolverDialog(OdeSolverRequest& request) {
  dialogsShown.push_back(4116);
  odeSolversOffered.push_back(request);
  if (odeSolverAnswers_.empty()) return false;
  auto answer = std::move(odeSolverAnswers_.front());
  odeSolverAnswers_.pop_front();
  return answer(request);
}

bool ScriptedHost::RunTagTextDialog(TagTextRequest& request) {
  dialogsShown.push_back(4142);
  tagTextsOffered.push_back(request);
  if (tagTextAnswers_.empty()) return false;
  auto answer = std::move(tagTextAnswers_.front());
  tagTextAnswers_.pop_front();
  return answer(request);
}

bool ScriptedHost::RunGraphVariablesDialog(GraphVariablesRequest& request) {
  dialogsShown.push_back(4141 + request.rows);
  graphVariablesOffered.push_back(request);
  if (graphVariablesAnswers_.empty()) return false;
  auto answer = std::move(graphVariablesAnswers_.front());
  graphVariablesAnswers_.pop_front();
  return answer(request);
}

bool ScriptedHost::RunInitialValueDialog(DialogField& value) {
  dialogsShown.push_back(4117);
  initialValuesOffered.push_back(value);
  if (initialValueAnswers_.empty()) return false;
  std::snprintf(value, sizeof value, "%s", initialValueAnswers_.front().c_str());
  initialValueAnswers_.pop_front();
  return true;
}

int ScriptedHost::RunMustIntroducePredefinedNameDialog(int, const char* suggestion) {
  dialogsShown.push_back(4109);
  namesSuggested.push_back(suggestion);
  if (predefinedAnswers_.empty()) return -1;
  int answer = predefinedAnswers_.front();
  predefinedAnswers_.pop_front();
  return answer;
}

bool ScriptedHost::RunChooseNameDialog(int, char* typed, size_t size) {
  dialogsShown.push_back(4110);
  // With no room even for the terminator, the queued answer is left for a later call.
  if (chooseNameAnswers_.empty() || size == 0) return false;
  std::string text = chooseNameAnswers_.front();
  chooseNameAnswers_.pop_front();
  // Longer text is cut to fit: a size of 8 keeps 7 characters and the terminator.
  snprintf(typed, size, "%s", text.c_str());
  return true;
}

}  // namespace zv::test
