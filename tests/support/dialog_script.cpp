#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/pointer_moves.h"

namespace zv::test {
namespace {

QWidget* Client(win::HWND window) { return window->widget->client(); }

}  // namespace

win::HWND DialogItem(int id) { return win::GetDlgItem(CurrentDialog(), id); }

void ClickItem(int id, QPoint at) {
  QTest::mouseClick(Client(DialogItem(id)), Qt::LeftButton, {}, at);
}

void DoubleClickItem(int id, QPoint at) {
  QTest::mouseClick(Client(DialogItem(id)), Qt::LeftButton, {}, at);
  SecondClickOfDouble(Client(DialogItem(id)), at);
}

void TypeOver(int id, const char* text) {
  ClickItem(id);
  SelectDlgEditText(id, 0, 999);
  TypeKeys(id, text);
}

void TypeKeys(int id, const char* text) { QTest::keyClicks(Client(DialogItem(id)), text); }

void PressKey(int id, Qt::Key key) {
  ClickItem(id);
  QTest::keyClick(Client(DialogItem(id)), key);
}

void PressDialogKey(Qt::Key key) { QTest::keyClick(Client(CurrentDialog()), key); }

void MoveDialogBy(QPoint by) {
  win::HWND dialog = CurrentDialog();
  win::RECT rect;
  win::GetWindowRect(dialog, &rect);
  win::MoveWindow(dialog, rect.left + by.x(), rect.top + by.y(), rect.right - rect.left, rect.bottom - rect.top, 0);
}

bool ItemEnabled(int id) { return win::IsWindowEnabled(DialogItem(id)) != 0; }

bool ShowsSomething(int id) {
  win::HWND item = DialogItem(id);
  win::UpdateWindow(item);
  const QImage shot = item->widget->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

void DialogScript::Run(std::vector<std::function<void()>> steps,
                       const std::function<void()>& body) {
  steps_ = std::move(steps);
  next_ = 0;
  dialogs_.clear();
  QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    win::HWND dialog = CurrentDialog();
    if (next_ >= steps_.size() || dialog == nullptr || !win::IsWindowVisible(dialog)) return;
    // The messages of the step before are handled first.
    win::MSG queued;
    if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
    if (dialogs_.empty() || dialogs_.back() != dialog->title) dialogs_.push_back(dialog->title);
    steps_[next_++]();
  });
  timer_.setInterval(0);
  timer_.start();
  body();
  timer_.stop();
  EXPECT_EQ(next_, steps_.size());
}

}  // namespace zv::test
