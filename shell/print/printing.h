// Printing a notebook: pagination at the printer's resolution, then the page loop on a printer
// port, page by page, with Cancel taking effect after the page in progress. The printer is the
// system's default printer or a PDF file.
#pragma once

#include <string>

namespace zv {

class oGr;
class NotebookDoc;

constexpr int kStrPrintToPdfTitle = 1398;
constexpr int kStrPdfFilter = 1399;

// The page loop state: a job runs from its first page to its last inside one call.
struct PrintJob {
  bool printing = false;
  bool cancel = false;  // set by Cancel; the loop stops after the current page
};
PrintJob& CurrentPrintJob();

using PagePrinter = void (*)(oGr& port, int page);
// Prints pages 1..count on a printer port of the default printer's context: start of document,
// each page, end of document. Cancel or any failure (an interrupt during a page, a printer
// error) ends the page in progress and aborts the document; the failure is raised again after
// the clean-up. Raises 611 without a printer.
void PrintPages(int count, PagePrinter printPage, const std::string& documentName);
// Prints the document to a PDF file at path: paginates it, prints every page with printPage, and
// lays it out for the screen again. The file appears, atomically, only when every page is in it.
// Returns the number of pages printed.
int PrintNotebookToPdf(NotebookDoc& doc, const std::string& title, const std::string& path,
                       PagePrinter printPage);
// The print command: asks where to write the PDF, then prints the front notebook there.
void PrintNotebookCommand(int code);

}  // namespace zv
