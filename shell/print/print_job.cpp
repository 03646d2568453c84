/*
 * Holds the one job state that all callers share by reference.
 */
#include "shell/print/print_job.h"

namespace zv {

PrintJob& CurrentPrintJob() {
  static PrintJob job;
  return job;
}

}  // namespace zv
