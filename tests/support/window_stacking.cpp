#include "tests/support/window_stacking.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/application.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv::test {
namespace {

// The window manager's stacking of its client windows, bottom first.
std::vector<WId> Stacking() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  xprop.waitForFinished(5000);
  std::vector<WId> windows;
  for (const QByteArray& word : xprop.readAllStandardOutput().split(' ')) {
    bool number = false;
    const WId id = word.trimmed().replace(",", "").toULongLong(&number, 16);
    if (number && word.trimmed().startsWith("0x")) windows.push_back(id);
  }
  return windows;
}

}  // namespace

bool UnderWindowManager() {
  return QGuiApplication::platformName() == "xcb" && std::getenv("ZV_WINDOW_MANAGER") != nullptr;
}

bool StackedAbove(WId upper, WId lower) {
  // The window manager restacks in its own time; on a loaded machine that can take a while.
  for (int k = 0; k < 50; ++k) {
    const std::vector<WId> order = Stacking();
    const auto up = std::find(order.begin(), order.end(), upper);
    const auto low = std::find(order.begin(), order.end(), lower);
    if (up != order.end() && low != order.end() && up > low) return true;
    QTest::qWait(100);
  }
  return false;
}

void XDoTool(const QStringList& arguments) {
  // Activating a window, xdotool gives up when the window manager is slow to answer: that alone
  // is asked again (typing or clicking twice would be another input).
  const int attempts = arguments.value(0) == "windowactivate" ? 3 : 1;
  int result = 1;
  for (int attempt = 0; attempt < attempts && result != 0; ++attempt) {
    if (attempt > 0) QTest::qWait(300);
    result = QProcess::execute("xdotool", arguments);
  }
  EXPECT_EQ(result, 0) << arguments.join(' ').toStdString();
  QTest::qWait(400);
}

void ExpectDialogInFrontOfFrame() {
  QWidget* dialog = CurrentDialog()->widget->window();
  QWidget* frame = MainFrame()->widget->window();
  ASSERT_NE(dialog->windowHandle(), nullptr);
  EXPECT_EQ(dialog->windowHandle()->transientParent(), frame->windowHandle());
  EXPECT_NE(dialog->windowModality(), Qt::NonModal);
  EXPECT_TRUE(dialog->isVisible());
  if (!UnderWindowManager()) return;
  EXPECT_TRUE(StackedAbove(dialog->winId(), frame->winId()));
  const QString frameId = QString::number(frame->winId());
  XDoTool({"windowactivate", frameId});
  XDoTool({"mousemove", "--window", frameId, "200", "150", "click", "1"});
  EXPECT_TRUE(StackedAbove(dialog->winId(), frame->winId()));
}

}  // namespace zv::test
