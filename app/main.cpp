// The program's entry point. Until the application shell is built, it starts the modules that
// exist and reports them.
#include <cstdio>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/float_values.h"
#include "derive/derive_module.h"
#include "graphs/graph_record_ops.h"
#include "resources/string_resources.h"

int main() {
  zv::InitFloatConstants();
  zv::InitStringCache();
  zv::InitErrors(true);
  zv::RegisterGraphRecordOps();
  zv::StartDeriveModule();
  const char* name = zv::LoadAppString(zv::kStrAppName);
  std::printf("%s\n", name ? name : "?");
  std::printf("String table: %zu entries\n", zv::AllStringResources().size());
  std::printf("Error frames: up to %d\n", zv::kMaxErrorFrames);
  std::printf("The notebook window comes with the application shell.\n");
  zv::StopDeriveModule();
  zv::TermErrors();
  zv::FreeStringCache();
  return 0;
}
