// The start of the fuzz targets that run the whole engine on a notebook: the fuzz host (which
// answers Cancel when asked how to declare a name, so names stay as they stand), the engine, the
// derivation module, the display colours and the notebook view's services. Text is measured
// through the graphics layer, which needs no screen here.
#pragma once

#include <cstdlib>

#include "base/errors.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "fuzz/fuzz_host.h"
#include "ports/display.h"
#include "ports/display_startup.h"
#include "view/layout/relayout.h"

namespace zv::fuzz {

inline bool StartNotebookEngine() {
  static FuzzHost host;
  host.declareAnswer = kDeclareCancel;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  SetHost(&host);
  if (!StartEngine(false)) std::abort();
  StartDeriveModule();
  InitDisplayColors();
  InstallNotebookViewServices();
  return true;
}

}  // namespace zv::fuzz
