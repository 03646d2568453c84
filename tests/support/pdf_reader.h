// PDF files read back with poppler's command-line readers (pdfinfo, pdftotext), as a person's PDF
// viewer would read what the program printed.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace zv::test {

// The standard output of a program run to its end (empty when it cannot be started).
std::string RunTool(const QString& program, const QStringList& arguments);
// The page count pdfinfo reports, -1 when it reports none.
int PdfPages(const std::string& path);
// The text of page `page` (0: all) as pdftotext reads it, blanks, line and page ends taken out.
std::string PdfText(const std::string& path, int page = 0);

}  // namespace zv::test
