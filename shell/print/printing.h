// Printing a notebook: the print dialog chooses the printer (a CUPS printer or a PDF file), the
// notebook is paginated at the printer's resolution, a notebook wider than the paper asks "Print
// Wide?", and the page loop prints page by page while the "Printing" window offers Cancel, which
// takes effect after the page in progress.
#pragma once

#include <string>

#include "shell/print/print_job.h"

namespace zv {

class oGr;
class NotebookDoc;

using PagePrinter = void (*)(oGr& port, int page);
// Prints pages 1..count on a printer port of the chosen printer: start of document, each page,
// end of document, with the "Printing" window up. Cancel or any failure (an interrupt during a
// page, a printer error) ends the page in progress and aborts the document; the failure is raised
// again after the clean-up. Raises 611 without a printer. A PDF file appears, atomically, only
// when every page is in it; an earlier file is left as it was otherwise. The printer context is
// deleted after the job.
void PrintPages(int count, PagePrinter printPage, const std::string& documentName);
// Prints the document on the chosen printer: paginates it, asks "Print Wide?" when it is wider
// than the paper, prints every page with printPage, and lays it out for the screen again.
// Returns the number of pages printed (0 when "Cancel Printing" was chosen).
int PrintDocument(NotebookDoc& doc, const std::string& title, PagePrinter printPage);
// Chooses a PDF file at path as the printer and prints the document into it, without a dialog.
int PrintNotebookToPdf(NotebookDoc& doc, const std::string& title, const std::string& path,
                       PagePrinter printPage);
// Print Notebook... (and Control-P): the print dialog, then the front notebook printed.
void PrintNotebookCommand(int code);

}  // namespace zv
