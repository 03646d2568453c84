// What a metafile context records into and what a printer context prints with, for the files of
// the graphics layer.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"

namespace win {

// A recorded metafile: the drawing as a picture, the mapping it was recorded with, and its
// comments in the order they were written.
struct MetafileData {
  QPicture picture;
  int32_t mapMode = MM_TEXT;
  SIZE windowExt;
  SIZE viewportExt;
  std::vector<std::string> comments;
};

struct MetafileRecorder {
  MetafileData data;
  QPainter painter;
};

// A PDF file is written by Qt's PDF writer, which needs no print system; the system's printer
// through QPrinter.
struct PrinterJob {
  explicit PrinterJob(const char* pdfFile);
  // The chosen printer: a PDF file or a printer of the system.
  explicit PrinterJob(const PrinterSettings& settings);
  // Writes the PDF into path from now on, on the same paper.
  void RedirectPdf(const char* path);
  std::string pdfPath;  // the PDF file printed into; empty for a printer
  std::unique_ptr<QPagedPaintDevice> device;
  QPrinter* printer = nullptr;  // the device when it is a printer
  QPainter painter;
  bool pageOpen = false;
  bool firstPage = true;
  ABORTPROC abortProc = nullptr;
};

int PrinterDeviceCaps(const PrinterJob& job, int index);
// The paper's margins on the device: its painter's origin is their top-left corner from then on
// (a printer keeps at least the margins it cannot print in).
void ApplyPageMargins(QPagedPaintDevice& device, const PageMargins& margins);

}  // namespace win
