/*
 * Runs a desktop program while this process goes on handling Qt events, so a tool that asks it for
 * the clipboard gets an answer.
 */
#include "tests/support/desktop_tool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

namespace zv::test {

bool OnX11() { return QGuiApplication::platformName() == "xcb"; }

QByteArray RunTool(const QString& program, const QStringList& arguments, const QByteArray& input) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return "not started";
  if (!input.isNull()) {
    process.write(input);
    process.closeWriteChannel();
  }
  // The turn limit ends the wait for a tool that never exits.
  for (int k = 0; k < 1000 && process.state() != QProcess::NotRunning; ++k) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    process.waitForFinished(5);
  }
  return process.readAllStandardOutput();
}

}  // namespace zv::test
