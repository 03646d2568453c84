// The dialogs of printing: the modeless "Printing" window that shows the page being printed and
// offers Cancel, and "Print Wide?", asked before a notebook wider than the paper is printed.
#pragma once

#include <string>

#include "platform/win/dialogs.h"

namespace zv {

constexpr int kPrintingDialog = 4099;
constexpr int kPrintingDocumentText = 614;
constexpr int kPrintingPageText = 617;
constexpr int kPrintWideDialog = 4139;
constexpr int kPrintWideText = 10855;

// Opens the "Printing" window over the main frame with the document's name; Cancel sets the job's
// cancel flag and closes it. Null when it cannot be made.
win::HWND OpenPrintingWindow(const std::string& documentName);
// The "Printing" window while it is up.
win::HWND PrintingWindow();
// The page number the window shows.
void ShowPrintingPage(win::HWND window, int page);
// Closes the window (nothing when Cancel closed it already).
void ClosePrintingWindow(win::HWND window);
// Delivers the messages waiting for the window and its button, so that a click on Cancel
// answers while a page is being printed.
void PumpPrintingWindow(win::HWND window);

// "Print Wide?" for a notebook `pagesAcross` pages wide: 1 "OK, Print", 0 "Cancel Printing".
int RunPrintWideDialog(int pagesAcross);
// The dialog's text with the number of pages across in place of its %d.
std::string FillPrintWideText(const std::string& format, int pagesAcross);

}  // namespace zv
