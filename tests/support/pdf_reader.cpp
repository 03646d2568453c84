#include "tests/support/pdf_reader.h"

#include <QProcess>
#include <QRegularExpression>

namespace zv::test {

std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(30000);
  return process.readAllStandardOutput().toStdString();
}

int PdfPages(const std::string& path) {
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(path)});
  const QRegularExpressionMatch match =
      QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

std::string PdfText(const std::string& path, int page) {
  QStringList arguments;
  if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  arguments << QString::fromStdString(path) << "-";
  std::string text;
  for (char c : RunTool("pdftotext", arguments))
    if (c != ' ' && c != '\n' && c != '\f') text += c;
  return text;
}

}  // namespace zv::test
