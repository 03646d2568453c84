#include "shell/print/printing.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/file_save.h"
#include "core/input_streams.h"
#include "core/notebook_doc.h"
#include "core/notebook_view.h"
#include "core/view_services.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/paths.h"
#include "ports/port_dc.h"
#include "ports/print_ports.h"
#include "shell/print/pagination.h"

namespace zv {
namespace {

// The context printer ports of the job take.
win::HDC gJobPrinter = nullptr;

// Ends the job's use of the printer whatever happens.
class PrinterScope {
 public:
  explicit PrinterScope(const std::string& pdfPath) {
    gJobPrinter = win::CreatePrinterDC(pdfPath.c_str());
    SetPrinterDcSource([] { return gJobPrinter; });
  }
  ~PrinterScope() {
    SetPrinterDcSource(nullptr);
    ReleasePortDcs();
    if (gJobPrinter != nullptr) win::DeleteDC(gJobPrinter);
    gJobPrinter = nullptr;
  }
  PrinterScope(const PrinterScope&) = delete;
  PrinterScope& operator=(const PrinterScope&) = delete;
};

// Where the printer writes the PDF until every page is in it.
std::string PartialPdfPath() {
  return (std::filesystem::temp_directory_path() /
          ("zv_print_" + std::to_string(::getpid()) + ".pdf"))
      .string();
}

// Saves the finished PDF in place of path, through a temporary file beside it.
void CommitPdf(const std::string& partial, const std::string& path) {
  std::unique_ptr<oIFileStream> in = NewFileInStream(partial.c_str());
  const std::string bytes = in->readAll();
  AtomicFileSave save(path);
  save.Write(bytes.data(), bytes.size());
  save.Commit();
}

}  // namespace

PrintJob& CurrentPrintJob() {
  static PrintJob job;
  return job;
}

void PrintPages(int count, PagePrinter printPage, const std::string& documentName) {
  PrintJob& job = CurrentPrintJob();
  PrinterPort port;
  win::DOCINFO info{};
  info.lpszDocName = documentName.c_str();
  job.printing = true;
  job.cancel = false;
  bool insidePage = false;
  const int failure = RunGuarded([&] {
    PrintEnv::startDoc(info);
    for (int page = 1; page <= count; ++page) {
      PrintEnv::startPage();
      insidePage = true;
      printPage(port, page);
      insidePage = false;
      PrintEnv::endPage();
      if (job.cancel) Fail(kErrUserInterrupt);
    }
    PrintEnv::endDoc();
  });
  job.printing = false;
  if (failure == 0) return;
  ClearFailing();
  RunGuarded([&] {
    if (insidePage) PrintEnv::endPage();
    if (PrintEnv::abortDoc() < 1) PrintEnv::endDoc();
  });
  ClearFailing();
  Fail(failure);
}

int PrintNotebookToPdf(NotebookDoc& doc, const std::string& title, const std::string& path,
                       PagePrinter printPage) {
  // The PDF is put in its place only once every page is in it, so that a cancelled or failed
  // job leaves no half file and an earlier file stays as it was.
  const std::string partial = PartialPdfPath();
  int pages = 0;
  int failure = 0;
  {
    PrinterScope printer(partial);
    failure = RunGuarded([&] {
      PageMetrics metrics;
      {
        PrinterPort measure;
        metrics = PageMetricsFor(measure.subclassWord, measure.bounds.right - measure.bounds.left,
                                 measure.bounds.bottom - measure.bounds.top);
      }
      PreparePrinting(doc, metrics, title);
      pages = CurrentPagination().pageCount;
      if (pages > 0) PrintPages(pages, printPage, title);
    });
  }
  View().ResizeAll(&doc);
  if (failure == 0 && pages > 0) failure = RunGuarded([&] { CommitPdf(partial, path); });
  std::error_code error;
  std::filesystem::remove(partial, error);
  FailIfError(failure);
  return pages;
}

void PrintNotebookCommand(int) {
  NotebookDoc* doc = gCurDoc;
  if (doc == nullptr) return;
  FileDialogRequest request;
  request.save = true;
  request.title = LoadAppString(kStrPrintToPdfTitle);
  request.filter = LoadAppString(kStrPdfFilter);
  request.filter += '\0';
  request.filter += "*.pdf";
  request.filter += '\0';
  request.defaultExtension = "pdf";
  std::string path;
  const bool chosen = CurrentHost().AskFileName(request, path);
  if (!chosen || path.empty()) return;
  NotebookView* view = doc->views[0];
  const std::string title = view != nullptr ? GetFileNamePart(view->path) : std::string();
  PrintNotebookToPdf(*doc, title, path, PrintPage);
}

}  // namespace zv
