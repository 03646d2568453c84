/*
 * Runs poppler's command-line tools on a PDF and picks the results out of their standard output
 * with regular expressions. RunTool starts each process and waits for it; the other functions
 * differ in the arguments they pass and the patterns they look for. Output that doesn't match
 * leaves default values instead of raising an error.
 */
#include "tests/support/pdf_reader.h"

#include <QProcess>
#include <QRegularExpression>

namespace zv::test {

std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Waits at most 30 seconds, then returns whatever output has arrived.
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
  // -f and -l are the first and last page, so the same number twice selects a single page.
  if (page > 0) arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
  arguments << QString::fromStdString(path) << "-";
  std::string text;
  // Only spaces, newlines and form feeds are dropped: "x + 1" comes back as "x+1".
  for (char c : RunTool("pdftotext", arguments))
    if (c != ' ' && c != '\n' && c != '\f') text += c;
  return text;
}

PdfPageWords PdfWords(const std::string& path, int page) {
  const QString html = QString::fromStdString(
      RunTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page),
                            QString::fromStdString(path), "-"}));
  PdfPageWords result;
  const QRegularExpressionMatch size =
      QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)")re").match(html);
  // Without a page element the size stays 0 by 0.
  if (size.hasMatch()) {
    result.width = size.captured(1).toDouble();
    result.height = size.captured(2).toDouble();
  }
  const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    // Group 5 is the text; groups 1 to 4 follow PdfWord's order of left, top, right, bottom.
    result.words.push_back(PdfWord{m.captured(5).toStdString(), m.captured(1).toDouble(),
                                   m.captured(2).toDouble(), m.captured(3).toDouble(),
                                   m.captured(4).toDouble()});
  }
  return result;
}

}  // namespace zv::test
