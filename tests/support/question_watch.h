// Test support (never product code): every question the program puts while a QuestionWatch lives
// is noted and answered with Cancel, so that a question nobody expected fails the test rather than
// waiting for a person.
#pragma once

#include <QTimer>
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
  QuestionWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const win::HWND dialog = CurrentDialog();
      if (dialog == nullptr || !win::IsWindowVisible(dialog)) return;
      asked_.push_back(dialog->title);
      ClickItem(win::IDCANCEL);
    });
    timer_.start(0);
    TheShellHost().declareNameScript = [this](int, const char* name, int&) {
      asked_.push_back(std::string("Declare Name ") + name);
      return kDeclareCancel;
    };
  }
  ~QuestionWatch() { TheShellHost().declareNameScript = nullptr; }
  QuestionWatch(const QuestionWatch&) = delete;
  QuestionWatch& operator=(const QuestionWatch&) = delete;

  const std::vector<std::string>& Asked() const { return asked_; }

 private:
  QTimer timer_;
  std::vector<std::string> asked_;
};

}  // namespace zv::test
