// Test support (never product code): every question the program puts while a QuestionWatch lives
// is noted and answered with Cancel, so that a question nobody expected fails the test rather than
// waiting for a person.
#pragma once

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "base/host.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "shell/app/shell_host.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_script.h"

namespace zv::test {

class QuestionWatch {
 public:
  QuestionWatch() : savedDeclareName_(TheShellHost().declareNameScript) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const win::HWND dialog = CurrentDialog();
      if (dialog == nullptr || !win::IsWindowVisible(dialog)) return;
      // The messages of the answer before are handled first: until then its dialog is still up.
      win::MSG queued;
      if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
      asked_.push_back(dialog->title);
      ClickItem(win::IDCANCEL);
    });
    timer_.start(0);
    TheShellHost().declareNameScript = [this](int, const char* name, int&) {
      asked_.push_back(std::string("Declare Name ") + name);
      return kDeclareCancel;
    };
  }
  ~QuestionWatch() { TheShellHost().declareNameScript = savedDeclareName_; }
  QuestionWatch(const QuestionWatch&) = delete;
  QuestionWatch& operator=(const QuestionWatch&) = delete;

  const std::vector<std::string>& Asked() const { return asked_; }

 private:
  std::function<int(int, const char*, int&)> savedDeclareName_;
  QTimer timer_;
  std::vector<std::string> asked_;
};

}  // namespace zv::test
