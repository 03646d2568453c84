#include "shell/print/printing.h"

#include <cerrno>
#include <memory>

#include "base/errors.h"
#include "base/file_errors.h"
#include "core/current_document.h"
#include "core/file_save.h"
#include "core/input_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/paths.h"
#include "platform/sys/private_temp_file.h"
#include "ports/picture_cache.h"
#include "ports/port_dc.h"
#include "ports/print_ports.h"
#include "shell/print/pagination.h"
#include "shell/print/print_dialogs.h"
#include "shell/print/print_setup.h"

namespace zv {
namespace {

// Saves the finished PDF in place of path, through a temporary file beside it.
void CommitPdf(const std::string& partial, const std::string& path) {
  std::unique_ptr<oIFileStream> in = NewFileInStream(partial.c_str());
  const std::string bytes = in->readAll();
  AtomicFileSave save(path);
  save.Write(bytes.data(), bytes.size());
  save.Commit();
}

win::HWND gPrintingWindow = nullptr;

// While pages print, every object draws itself at the printer's resolution instead of copying
// the image the screen keeps of it (a graph's is at the screen's scale, or not made yet).
class PictCachingOff {
 public:
  PictCachingOff() { SetPictCaching(false); }
  ~PictCachingOff() { SetPictCaching(true); }
  PictCachingOff(const PictCachingOff&) = delete;
  PictCachingOff& operator=(const PictCachingOff&) = delete;
};

// Lets a click on Cancel answer while a page is printed; a false answer ends the page early.
win::BOOL PumpDuringPage(win::HDC, int) {
  PumpPrintingWindow(gPrintingWindow);
  return CurrentPrintJob().cancel ? 0 : 1;
}

// The page loop on the port, inside the job's document; raises what stopped it.
void RunPageLoop(PrinterPort& port, int count, PagePrinter printPage, const win::DOCINFO& info) {
  PrintJob& job = CurrentPrintJob();
  bool insidePage = false;
  const int failure = RunGuarded([&] {
    PrintEnv::setAbortProc(PumpDuringPage);
    PrintEnv::startDoc(info);
    for (int page = 1; page <= count; ++page) {
      ShowPrintingPage(gPrintingWindow, page);
      PrintEnv::startPage();
      insidePage = true;
      printPage(port, page);
      insidePage = false;
      PrintEnv::endPage();
      if (job.cancel) Fail(kErrUserInterrupt);
    }
    PrintEnv::endDoc();
  });
  if (failure == 0) return;
  ClearFailing();
  RunGuarded([&] {
    if (insidePage) PrintEnv::endPage();
    if (PrintEnv::abortDoc() < 1) PrintEnv::endDoc();
  });
  ClearFailing();
  Fail(failure);
}

// The end of every job, whatever happened: the window closed, the flags cleared and the printer
// context deleted (the next job makes it afresh from the chosen printer).
void EndPrintJob() {
  ClosePrintingWindow(gPrintingWindow);
  gPrintingWindow = nullptr;
  PrintJob& job = CurrentPrintJob();
  job.printing = false;
  PrintSetup& setup = CurrentPrintSetup();
  setup.keepDc = false;
  ReleasePortDcs();
  if (setup.record.hDC != nullptr) win::DeleteDC(setup.record.hDC);
  setup.record.hDC = nullptr;
}

}  // namespace

void PrintPages(int count, PagePrinter printPage, const std::string& documentName) {
  PrintJob& job = CurrentPrintJob();
  const std::string pdf = win::PrinterOutputFile(GetDefaultPrinterDC());
  // The printer writes a PDF into a private file until every page is in it.
  std::unique_ptr<PrivateTemporaryFile> partialFile;
  if (!pdf.empty()) partialFile = std::make_unique<PrivateTemporaryFile>("zv_print_XXXXXX.pdf");
  const std::string partial = partialFile ? partialFile->path() : std::string();
  int failure = RunGuarded([&] {
    if (partialFile && partial.empty()) FailFileError(FileAction::kSave, EACCES, pdf.c_str());
    PrinterPort port;
    win::DOCINFO info{};
    info.lpszDocName = documentName.c_str();
    if (!pdf.empty()) info.lpszOutput = partial.c_str();
    job.printing = true;
    job.cancel = false;
    gPrintingWindow = OpenPrintingWindow(documentName);
    const PictCachingOff drawnWhole;
    RunPageLoop(port, count, printPage, info);
  });
  EndPrintJob();
  if (failure == 0 && !pdf.empty()) failure = RunGuarded([&] { CommitPdf(partial, pdf); });
  if (failure != 0) ClearFailing();
  FailIfError(failure);
}

int PrintDocument(NotebookDoc& doc, const std::string& title, PagePrinter printPage) {
  int pages = 0;
  const int failure = RunGuarded([&] {
    PreparePrinting(doc, SetupPageMetrics(), title);
    const Pagination& pagination = CurrentPagination();
    if (pagination.pagesAcross > 1) {
      PrintJob& job = CurrentPrintJob();
      job.printWide = true;
      const int answer = RunPrintWideDialog(pagination.pagesAcross);
      job.printWide = false;
      if (answer == 0) return;
    }
    if (pagination.pageCount > 0) PrintPages(pagination.pageCount, printPage, title);
    pages = pagination.pageCount;
  });
  // The printer's context of the print dialog is not kept past the job.
  if (CurrentPrintSetup().keepDc) EndPrintJob();
  View().ResizeAll(&doc);
  FailIfError(failure);
  return pages;
}

int PrintNotebookToPdf(NotebookDoc& doc, const std::string& title, const std::string& path,
                       PagePrinter printPage) {
  ReleasePrinter();
  auto settings = std::make_shared<win::PrinterSettings>();
  settings->outputFile = path;
  CurrentPrintSetup().record.hDevMode = settings;
  return PrintDocument(doc, title, printPage);
}

void PrintNotebookCommand(int) {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr || doc->viewCount == 0 || doc->views[0] == nullptr) return;
  if (!RunPrintDialog()) return;
  PrintDocument(*doc, GetFileNamePart(doc->views[0]->path), PrintPage);
}

}  // namespace zv
