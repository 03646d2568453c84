// The program's entry point. Until the application shell is built, it starts the modules that
// exist and reports them.
#include <cstdio>

#include "algebra/engine_startup.h"
#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "derive/derive_module.h"
#include "graphs/graph_record_ops.h"
#include "resources/string_resources.h"

int main() {
  if (!zv::StartEngine(true)) return 1;
  zv::RegisterGraphRecordOps();
  zv::StartDeriveModule();
  const char* name = zv::LoadAppString(zv::kStrAppName);
  std::printf("%s\n", name ? name : "?");
  std::printf("String table: %zu entries\n", zv::AllStringResources().size());
  std::printf("Error frames: up to %d\n", zv::kMaxErrorFrames);
  std::printf("The notebook window comes with the application shell.\n");
  zv::StopDeriveModule();
  zv::StopEngine();
  return 0;
}
