/*
 * Runs the two dialogs of printing from templates registered before first use. The progress
 * window's handle, document name and position live in one shared record, and the functions that
 * take a handle act only when it equals the recorded one, so a caller may go on passing its handle
 * after Cancel has destroyed the window. Cancel reaches the page loop through the shared job flag,
 * which works during a job only if the window's messages are pumped. The question about wide
 * notebooks gives its answer as a return value instead.
 */
#include "shell/print/print_dialogs.h"

#include "shell/print/print_job.h"
#include "shell/ui/cursor_manager.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

constexpr int kOkPrintText = 10853;
constexpr int kCancelPrintingText = 10854;

void BuildTemplates() {
  DialogBuilder(kPrintingDialog, 300, 150)
      .Text(615, {20, 16, 280, 36})
      .Text(kPrintingDocumentText, {20, 40, 280, 60})
      .Text(616, {20, 70, 90, 90})
      .Text(kPrintingPageText, {96, 70, 200, 90})
      .Button(win::IDCANCEL, {110, 108, 190, 134}, true)
      .Register();
  DialogBuilder(kPrintWideDialog, 364, 244)
      .Button(win::IDOK, {20, 204, 200, 228}, true)
      .Labelled(kOkPrintText)
      .Button(win::IDCANCEL, {208, 204, 348, 228})
      .Labelled(kCancelPrintingText)
      .Text(kPrintWideText, {20, 16, 348, 48})
      .Text(10856, {20, 52, 348, 100})
      .Text(10857, {20, 104, 348, 196})
      .Register();
}

struct PrintingWindow {
  win::HWND window = nullptr;
  std::string documentName;
  DialogPosition position;
};
PrintingWindow gPrinting;

win::INT_PTR PrintingProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  switch (message) {
    case win::WM_INITDIALOG:
      PlaceDialog(dialog, gPrinting.position);
      // An empty name leaves the template's own text in place.
      if (!gPrinting.documentName.empty())
        win::SetDlgItemText(dialog, kPrintingDocumentText, gPrinting.documentName.c_str());
      return 1;
    case win::WM_CLOSE:
      // Only Cancel closes it.
      return 1;
    case win::WM_COMMAND:
      if (win::LOWORD(wParam) != win::IDCANCEL) return 0;
      CurrentPrintJob().cancel = true;
      // Forgotten before it is destroyed, so a later ClosePrintingWindow with the old handle
      // returns at once.
      gPrinting.window = nullptr;
      win::DestroyWindow(dialog);
      BeginBusyCursor();
      return 1;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gPrinting.position);
      return 0;
    default:
      return 0;
  }
}

// Carries the count to PrintWideProc, which reads it while the dialog initialises.
int gPagesAcross = 0;

win::INT_PTR PrintWideProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  static DialogPosition position;
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, position);
      SetDlgText(kPrintWideText, FillPrintWideText(GetDlgText(kPrintWideText), gPagesAcross));
      return 1;
    case win::WM_COMMAND:
      OkCancelCommand(dialog, win::LOWORD(wParam));
      return 1;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, position);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

win::HWND OpenPrintingWindow(const std::string& documentName) {
  RegisterTemplatesOnce<BuildTemplates>();
  // Set before the window is made, because CreateDialogParam sends WM_INITDIALOG, which reads the
  // name, before it returns.
  gPrinting.documentName = documentName;
  win::HWND owner = win::IsWindow(DialogOwner()) ? DialogOwner() : nullptr;
  gPrinting.window = win::CreateDialogParam(nullptr, kPrintingDialog, owner, PrintingProc, 0);
  if (gPrinting.window != nullptr) win::UpdateWindow(gPrinting.window);
  return gPrinting.window;
}

win::HWND PrintingWindow() { return gPrinting.window; }

void ShowPrintingPage(win::HWND window, int page) {
  if (window == nullptr || window != gPrinting.window) return;
  win::SetDlgItemInt(window, kPrintingPageText, static_cast<win::UINT>(page), 0);
}

void ClosePrintingWindow(win::HWND window) {
  if (window == nullptr || window != gPrinting.window) return;
  gPrinting.window = nullptr;
  if (win::IsWindow(window)) win::DestroyWindow(window);
}

void PumpPrintingWindow(win::HWND window) {
  win::MSG message;
  // The handle is tested again before each message, since the one just dispatched may be the click
  // on Cancel that destroys the window. A null handle must not reach PeekMessage, which would then
  // take messages of every window of the thread.
  while (window != nullptr && window == gPrinting.window &&
         win::PeekMessage(&message, window, 0, 0, win::PM_REMOVE)) {
    win::TranslateMessage(&message);
    win::DispatchMessage(&message);
  }
}

int RunPrintWideDialog(int pagesAcross) {
  RegisterTemplatesOnce<BuildTemplates>();
  gPagesAcross = pagesAcross;
  return RunDialog(kPrintWideDialog, PrintWideProc) == 1 ? 1 : 0;
}

std::string FillPrintWideText(const std::string& format, int pagesAcross) {
  std::string text = format;
  const size_t at = text.find("%d");
  // Plain replacement of the first %d, so other percent signs stay: "%d pages" with 3 gives "3
  // pages", and a text without %d comes back unchanged.
  if (at != std::string::npos) text.replace(at, 2, std::to_string(pagesAcross));
  return text;
}

}  // namespace zv
