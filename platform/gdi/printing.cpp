// Printer contexts on Qt's print support: the system's default printer, or a PDF file. The page
// calls open the painter at StartDoc, start a new page at each StartPage after the first, and
// close it at EndDoc; drawing between them goes through the printer's painter. Like a printer's
// own context, the context covers the printable part of the paper, inside its margins: its
// origin is the margins' top-left corner and its size the area between them.
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <cmath>
#include <QPrinterInfo>

#include "platform/gdi/device_jobs.h"

namespace win {
namespace {

// Attaches a print job to a display context and takes it through a document. CreatePrinterDC
// builds the PrinterJob, which owns the paged device, either a QPrinter or a PDF writer. StartDoc
// begins the job's painter, StartPage lends it to the context as devicePainter, and EndPage takes
// it back, so drawing reaches the paper only while a page is open. The job's printer pointer is
// set only for a QPrinter and is null for a PDF writer.
constexpr int kPrinterDpi = 600;

// Null for a context without a print job, which the page calls answer with SP_ERROR.
PrinterJob* JobOf(HDC dc) { return dc != nullptr ? dc->printer.get() : nullptr; }

std::unique_ptr<QPrinter> NewSystemPrinter() {
  auto system = std::make_unique<QPrinter>(QPrinter::HighResolution);
  system->setResolution(kPrinterDpi);
  // Puts the painter's origin at the margins' corner rather than the paper's edge.
  system->setFullPage(false);
  return system;
}

}  // namespace

void ApplyPageMargins(QPagedPaintDevice& device, const PageMargins& m) {
  device.setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom), QPageLayout::Millimeter);
}

PrinterJob::PrinterJob(const char* pdfFile) {
  if (pdfFile != nullptr) {
    RedirectPdf(pdfFile);
  } else {
    device = NewSystemPrinter();
    // A second, non-owning view of the device, for the calls only a QPrinter has.
    printer = static_cast<QPrinter*>(device.get());
  }
  ApplyPageMargins(*device, PageMargins{});
}

PrinterJob::PrinterJob(const PrinterSettings& settings) {
  if (!settings.outputFile.empty()) {
    RedirectPdf(settings.outputFile.c_str());
  } else {
    auto system = NewSystemPrinter();
    if (!settings.printerName.empty()) system->setPrinterName(QString::fromStdString(settings.printerName));
    system->setCopyCount(std::max(1, settings.copies));
    // Taken before the move, which leaves the local pointer empty.
    printer = system.get();
    device = std::move(system);
  }
  if (settings.pageSizeId >= 0 && settings.pageSizeId <= QPageSize::LastPageSize)
    device->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(settings.pageSizeId)));
  device->setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  ApplyPageMargins(*device, settings.margins);
}

// Replaces the device, so it must run before the painter begins on it; StartDoc keeps to that
// order.
void PrinterJob::RedirectPdf(const char* path) {
  auto writer = std::make_unique<QPdfWriter>(QString::fromLocal8Bit(path));
  writer->setResolution(kPrinterDpi);
  // The new writer takes over paper, orientation and margins; in the constructors there is no
  // device yet to take them from.
  if (device != nullptr) writer->setPageLayout(device->pageLayout());
  device = std::move(writer);
  pdfPath = path;
}

int PrinterDeviceCaps(const PrinterJob& job, int index) {
  const QPagedPaintDevice& device = *job.device;
  const int resolution = device.logicalDpiX();
  const QPageLayout layout = device.pageLayout();
  const QRect paper = layout.fullRectPixels(resolution);
  const QRect printable = layout.paintRectPixels(resolution);
  const QRectF millimetres = layout.paintRect(QPageLayout::Millimeter);
  switch (index) {
    case HORZRES: return printable.width();
    case VERTRES: return printable.height();
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    // The nearest whole millimetres, so that the resolution worked out from them stays near the
    // printer's own whatever the margins.
    case HORZSIZE: return static_cast<int>(std::lround(millimetres.width()));
    // A printable height of 266.7 mm is 6300 pixels at 600 dots per inch; reported as 267 it leads
    // back to about 599.
    case VERTSIZE: return static_cast<int>(std::lround(millimetres.height()));
    case LOGPIXELSX:
    case LOGPIXELSY: return resolution;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    // -1 stands for more colours than are counted; a PDF writer gives it too, as it has no
    // QPrinter.
    case NUMCOLORS: return job.printer != nullptr && job.printer->colorMode() == QPrinter::GrayScale ? 2 : -1;
    default: return 0;
  }
}

HDC CreatePrinterDC(const char* pdfPath) {
  EnsureGuiApplication();
  // Checked before the context is made, so a failure leaves nothing to free. A null path means the
  // default printer.
  if (pdfPath == nullptr && QPrinterInfo::defaultPrinter().isNull()) return nullptr;
  HDC dc = CreateDC("DISPLAY");
  // From here on GetDeviceCaps answers for the printer, and DeleteDC frees the job along with the
  // context.
  dc->printer = std::make_unique<PrinterJob>(pdfPath);
  return dc;
}

HDC CreatePrinterDC(const PrinterSettings& settings) {
  EnsureGuiApplication();
  if (settings.outputFile.empty()) {
    const QPrinterInfo chosen = settings.printerName.empty()
                                    ? QPrinterInfo::defaultPrinter()
                                    : QPrinterInfo::printerInfo(QString::fromStdString(settings.printerName));
    if (chosen.isNull()) return nullptr;
  }
  HDC dc = CreateDC("DISPLAY");
  dc->printer = std::make_unique<PrinterJob>(settings);
  return dc;
}

std::string PrinterOutputFile(HDC dc) {
  const PrinterJob* job = JobOf(dc);
  return job != nullptr ? job->pdfPath : std::string();
}

int StartDoc(HDC dc, const DOCINFO* info) {
  PrinterJob* job = JobOf(dc);
  // A document already under way must be ended or aborted before another starts.
  if (job == nullptr || job->painter.isActive()) return SP_ERROR;
  if (job->printer != nullptr && info != nullptr && info->lpszDocName != nullptr)
    job->printer->setDocName(QString::fromLocal8Bit(info->lpszDocName));
  // Name and output are set before the painter begins, as Qt does not change them on an active
  // printer.
  if (job->printer != nullptr && info != nullptr && info->lpszOutput != nullptr) {
    job->printer->setOutputFormat(QPrinter::PdfFormat);
    job->printer->setOutputFileName(QString::fromLocal8Bit(info->lpszOutput));
  } else if (!job->pdfPath.empty() && info != nullptr && info->lpszOutput != nullptr) {
    job->RedirectPdf(info->lpszOutput);
  }
  if (!job->painter.begin(job->device.get())) return SP_ERROR;
  job->firstPage = true;
  return 1;
}

int StartPage(HDC dc) {
  PrinterJob* job = JobOf(dc);
  if (job == nullptr || !job->painter.isActive() || job->pageOpen) return SP_ERROR;
  // Beginning the painter already opens the first page, so a three-page document calls newPage
  // only twice.
  if (!job->firstPage && !job->device->newPage()) return SP_ERROR;
  job->firstPage = false;
  job->pageOpen = true;
  dc->devicePainter = &job->painter;
  return 1;
}

int EndPage(HDC dc) {
  PrinterJob* job = JobOf(dc);
  if (job == nullptr || !job->pageOpen) return SP_ERROR;
  job->pageOpen = false;
  dc->devicePainter = nullptr;
  // Asked after the page is closed. A refusal returns -2, apart from SP_ERROR for misuse, and
  // leaves the document open for AbortDoc or EndDoc.
  if (job->abortProc != nullptr && job->abortProc(dc, 0) == 0) return -2;
  return 1;
}

int EndDoc(HDC dc) {
  PrinterJob* job = JobOf(dc);
  if (job == nullptr || !job->painter.isActive()) return SP_ERROR;
  // A page still open is closed too, and the context lets go of the painter before it ends.
  job->pageOpen = false;
  dc->devicePainter = nullptr;
  return job->painter.end() ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
  PrinterJob* job = JobOf(dc);
  if (job == nullptr) return SP_ERROR;
  job->pageOpen = false;
  dc->devicePainter = nullptr;
  if (job->painter.isActive()) {
    // The abort comes before the end, which would otherwise finish the job normally. A PDF writer
    // has no abort and is simply ended.
    if (job->printer != nullptr) job->printer->abort();
    job->painter.end();
  }
  return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  PrinterJob* job = JobOf(dc);
  if (job == nullptr) return SP_ERROR;
  // Replaces any earlier procedure; null turns the question in EndPage off.
  job->abortProc = proc;
  return 1;
}

// The points are not touched; the result only says whether the context and count are usable.
BOOL LPtoDP(HDC dc, POINT*, int count) {
  // Contexts map logical to device coordinates one to one.
  return dc != nullptr && count >= 0;
}

}  // namespace win
