// The chosen printer: the print dialog's record, kept for the whole run with the printer the user
// chose (a CUPS printer or a PDF file), the printer's context that printer ports draw on, and the
// page metrics the pagination works with.
#pragma once

#include "platform/gdi/gdi.h"
#include "shell/print/pagination.h"

namespace zv {

// The print dialog's record and whether the job keeps its printer context.
struct PrintSetup {
  win::PRINTDLG record;
  bool keepDc = false;  // the print dialog returned the context; the job deletes it
};
PrintSetup& CurrentPrintSetup();

// Start-up and shutdown: a record of 66 bytes' size, all else empty; the printer released.
void InitPrintSetup();
void ShutdownPrintSetup();
// The context of the chosen printer (the system's default until the user chose one): the kept
// one, else made from the kept choice. Null without a printer. The record owns it.
win::HDC GetDefaultPrinterDC();
// Deletes the kept context and forgets the chosen printer.
void ReleasePrinter();
// The system's print dialog on the record with these flags, owned by the main frame.
bool RunSystemPrintDlg(uint32_t flags);
// The page set-up: the paper and the printer the next job uses.
bool RunPrinterSetupDialog();
// The print dialog before a job: one copy, no page range, no selection; keeps the context.
bool RunPrintDialog();
// Printer Setup...: the page set-up, then the page metrics of the printer chosen.
void PrinterSetupCommand(int code);

// The printer's page size, printable zone and resolution: the default printer's, else 2150 x 3000
// at 300 dots per inch.
struct PrinterPage {
  int32_t width = 2150;
  int32_t height = 3000;
  int resolution = 300;
};
PrinterPage GetPrinterPageMetrics();
// The page metrics of the chosen printer, for the pagination.
PageMetrics SetupPageMetrics();

}  // namespace zv
