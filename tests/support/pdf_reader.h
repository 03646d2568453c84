// PDF files read back with poppler's command-line readers (pdfinfo, pdftotext), as a person's PDF
// viewer would read what the program printed.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace zv::test {

// The standard output of a program run to its end (empty when it cannot be started).
std::string RunTool(const QString& program, const QStringList& arguments);
// The page count pdfinfo reports, -1 when it reports none.
int PdfPages(const std::string& path);
// The text of page `page` (0: all) as pdftotext reads it, blanks, line and page ends taken out.
std::string PdfText(const std::string& path, int page = 0);

// A word of a PDF page and its box in points from the page's top-left corner, as pdftotext -bbox
// finds it.
struct PdfWord {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};
struct PdfPageWords {
  double width = 0, height = 0;  // the page, in points
  std::vector<PdfWord> words;    // in the order pdftotext reads them
};
PdfPageWords PdfWords(const std::string& path, int page);

}  // namespace zv::test
