/*
 * Keeps one print record for the program, in which the chosen printer's settings outlive a job
 * while its context is made on demand. Running a dialog discards the old context, and so does
 * measuring the page unless the job has claimed it through the keep flag; the next request then
 * builds a new one from the kept settings.
 */
#include "shell/print/print_setup.h"

#include "ports/port_dc.h"
#include "ports/print_ports.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr uint32_t kPrintDialogRecordSize = 66;
constexpr uint32_t kPrintDialogFlags = win::PD_USEDEVMODECOPIESANDCOLLATE | win::PD_RETURNDC |
                                       win::PD_NOPAGENUMS | win::PD_NOSELECTION;

void DeleteKeptDc(PrintSetup& setup) {
  if (setup.record.hDC != nullptr) win::DeleteDC(setup.record.hDC);
  setup.record.hDC = nullptr;
}

}  // namespace

PrintSetup& CurrentPrintSetup() {
  static PrintSetup setup;
  return setup;
}

void InitPrintSetup() {
  PrintSetup& setup = CurrentPrintSetup();
  // Must come before the record is overwritten, which would lose the context it owns.
  ReleasePrinter();
  setup.record = win::PRINTDLG{};
  setup.record.lStructSize = kPrintDialogRecordSize;
  setup.keepDc = false;
  SetPrinterDcSource(GetDefaultPrinterDC);
  // The printer is not asked at start-up (that loads the system's print libraries): the page
  // width shown until the first Printer Setup or print is that of the default page.
  SetPageMetrics(PageMetrics{});
}

void ShutdownPrintSetup() {
  SetPrinterDcSource(nullptr);
  ReleasePrinter();
}

win::HDC GetDefaultPrinterDC() {
  SetPrinterDcSource(GetDefaultPrinterDC);
  win::PRINTDLG& record = CurrentPrintSetup().record;
  // A failed creation leaves null here, so the next call tries again.
  if (record.hDC != nullptr) return record.hDC;
  record.hDC = win::CreatePrinterDC(record.hDevMode ? *record.hDevMode : win::PrinterSettings{});
  return record.hDC;
}

void ReleasePrinter() {
  PrintSetup& setup = CurrentPrintSetup();
  // Printer ports hold wrappers of the context; they go first.
  if (setup.record.hDC != nullptr) ReleasePortDcs();
  DeleteKeptDc(setup);
  setup.record.hDevMode.reset();
}

bool RunSystemPrintDlg(uint32_t flags) {
  win::PRINTDLG& record = CurrentPrintSetup().record;
  // Asking for the defaults drops the chosen printer too; other flags drop only the context and
  // leave hDevMode for the dialog.
  if (flags & win::PD_RETURNDEFAULT) ReleasePrinter();
  if (record.hDC != nullptr) {
    ReleasePortDcs();
    DeleteKeptDc(CurrentPrintSetup());
  }
  record.hwndOwner = win::IsWindow(DialogOwner()) ? DialogOwner() : nullptr;
  record.Flags = flags;
  // The system's dialog is modal over every window of the program while it runs.
  return win::PrintDlg(&record) != 0;
}

bool RunPrinterSetupDialog() { return RunSystemPrintDlg(win::PD_PRINTSETUP); }

bool RunPrintDialog() {
  win::PRINTDLG& record = CurrentPrintSetup().record;
  record.nFromPage = 0xFFFF;
  record.nToPage = 0xFFFF;
  record.nMinPage = 1;
  record.nMaxPage = 0xFFFF;
  record.nCopies = 1;
  if (!RunSystemPrintDlg(kPrintDialogFlags)) return false;
  // Set only on success, so that measuring the page does not delete the context the job will draw
  // on.
  CurrentPrintSetup().keepDc = true;
  return true;
}

void PrinterSetupCommand(int) {
  RunPrinterSetupDialog();
  SetPageMetrics(SetupPageMetrics());
}

PrinterPage GetPrinterPageMetrics() {
  PrinterPage page;
  PrintSetup& setup = CurrentPrintSetup();
  if (GetDefaultPrinterDC() == nullptr) return page;
  {
    // The inner block destroys the port before the clean-up below deletes the context it draws on.
    PrinterPort port;
    page.width = port.bounds.right - port.bounds.left;
    page.height = port.bounds.bottom - port.bounds.top;
    page.resolution = port.subclassWord;
  }
  if (!setup.keepDc) {
    ReleasePortDcs();
    DeleteKeptDc(setup);
  }
  return page;
}

// Without a printer the defaults pass through: at 300 dots per inch the unit is (2 * 300 + 4) / 9
// = 67, which leaves 3000 - 67 = 2933 usable pixels.
PageMetrics SetupPageMetrics() {
  const PrinterPage page = GetPrinterPageMetrics();
  return PageMetricsFor(page.resolution, page.width, page.height);
}

}  // namespace zv
