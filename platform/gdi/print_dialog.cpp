// The system's print dialogs on Qt's print support: the print dialog lists the CUPS printers and
// printing into a PDF file; the page set-up chooses the paper and its orientation. The choice is
// kept in the record's printer settings and shown again by the next dialog.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/gdi/device_jobs.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_dialog_script.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// Carries a print choice from the caller's record into a QPrinter, lets the user or a script
// change it, and writes it back. PrintDlg drives this: ApplySettings fills the printer,
// RunQtDialog shows it, and SettingsOf reads the result into hDevMode. On request a printer
// context is then made from those settings. The script and the last error are single values for
// the whole process.
constexpr uint32_t PDERR_NODEFAULTPRN = 0x1008;

PrintDialogScript& Script() {
  static PrintDialogScript script;
  return script;
}

uint32_t& LastDialogError() {
  static uint32_t error = 0;
  return error;
}

// The printer the dialog opens on: the kept choice, else the system's default with the default
// paper and margins.
void ApplySettings(QPrinter& printer, const PrinterSettings* kept) {
  const PrinterSettings defaults;
  const PrinterSettings* settings = kept != nullptr ? kept : &defaults;
  // An output file wins over a printer name; with neither, the printer stays the one QPrinter
  // chose itself.
  if (!settings->outputFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(settings->outputFile.c_str()));
  } else if (!settings->printerName.empty()) {
    printer.setPrinterName(QString::fromStdString(settings->printerName));
  }
  // An id outside Qt's range, such as a negative one, leaves the printer's own paper in place.
  if (settings->pageSizeId >= 0 && settings->pageSizeId <= QPageSize::LastPageSize)
    printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(settings->pageSizeId)));
  printer.setPageOrientation(settings->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Margins are measured against the current page, so they follow the paper and orientation.
  ApplyPageMargins(printer, settings->margins);
  printer.setCopyCount(std::max(1, settings->copies));
}

// The reverse of ApplySettings, so encodings and units must match there: file names in the local
// 8-bit encoding, printer names in UTF-8, margins in millimetres. The record is new, so holders of
// the earlier one keep their values.
std::shared_ptr<PrinterSettings> SettingsOf(const QPrinter& printer) {
  auto settings = std::make_shared<PrinterSettings>();
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    settings->outputFile = printer.outputFileName().toLocal8Bit().toStdString();
  else
    settings->printerName = printer.printerName().toStdString();
  settings->pageSizeId = static_cast<int>(printer.pageLayout().pageSize().id());
  settings->landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Millimeter);
  settings->margins = PageMargins{m.left(), m.top(), m.right(), m.bottom()};
  settings->copies = printer.copyCount();
  return settings;
}

bool RunQtDialog(QPrinter& printer, const PRINTDLG& record, bool setup) {
  // A script replaces both dialogs, and neither the owner nor the option flags are looked at then.
  if (Script()) return Script()(printer, setup);
  QWidget* owner = IsWindow(record.hwndOwner) && record.hwndOwner->widget
                       ? record.hwndOwner->widget.data()
                       : nullptr;
  if (setup) {
    QPageSetupDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
  }
  QPrintDialog dialog(&printer, owner);
  QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                     QAbstractPrintDialog::PrintShowPageSize;
  // These flags say no, so an option is offered when its flag is absent.
  if (!(record.Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
  if (!(record.Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
  dialog.setOptions(options);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

void SetPrintDialogScript(PrintDialogScript script) { Script() = std::move(script); }

uint32_t CommDlgExtendedError() { return LastDialogError(); }

BOOL PrintDlg(PRINTDLG* record) {
  // Cleared first, so that after a cancelled dialog the caller reads 0 and can tell it from a
  // missing default printer.
  LastDialogError() = 0;
  if (record == nullptr) return 0;
  EnsureGuiApplication();
  if (record->Flags & PD_RETURNDEFAULT) {
    if (QPrinterInfo::defaultPrinter().isNull()) {
      LastDialogError() = PDERR_NODEFAULTPRN;
      return 0;
    }
    // Empty settings stand for the default printer; no dialog is shown and nCopies stays as it
    // was.
    record->hDevMode = std::make_shared<PrinterSettings>();
  } else {
    QPrinter printer(QPrinter::HighResolution);
    ApplySettings(printer, record->hDevMode.get());
    if (!RunQtDialog(printer, *record, (record->Flags & PD_PRINTSETUP) != 0)) return 0;
    record->hDevMode = SettingsOf(printer);
    // The field has 16 bits, so 70000 copies would be kept as 65535.
    record->nCopies = static_cast<uint16_t>(std::clamp(printer.copyCount(), 1, 0xFFFF));
  }
  // Both branches above have filled hDevMode, so it can be dereferenced here.
  if (record->Flags & PD_RETURNDC) {
    // A context already in the record is deleted before being replaced, so hDC must be null or a
    // live context on entry.
    if (record->hDC != nullptr) DeleteDC(record->hDC);
    record->hDC = CreatePrinterDC(*record->hDevMode);
  }
  return 1;
}

}  // namespace win
