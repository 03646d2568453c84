// The state of the page loop while a notebook prints: the loop and the "Printing" window's Cancel
// both read and set it.
#pragma once

namespace zv {

// The page loop state: a job runs from its first page to its last inside one call.
struct PrintJob {
  bool printing = false;
  bool cancel = false;     // set by Cancel; the loop stops after the current page
  bool printWide = false;  // "Print Wide?" is up: notebook views do not repaint
};
PrintJob& CurrentPrintJob();

}  // namespace zv
