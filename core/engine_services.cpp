#include "core/engine_services.h"

#include "core/current_objects.h"

namespace zv {
namespace {

EngineServices gBase;
EngineServices* gEngine = &gBase;

}  // namespace

void EngineServices::ClearTheory() { SetCurrentTheory(kNoObj); }

void EngineServices::PredefinedMeanings(const char*, int meanings[kMaxPredefinedMeanings]) {
  for (int i = 0; i < kMaxPredefinedMeanings; ++i) meanings[i] = 0;
}

EngineServices& Engine() { return *gEngine; }

EngineServices* InstallEngineServices(EngineServices* services) {
  EngineServices* previous = gEngine;
  gEngine = services ? services : &gBase;
  return previous;
}

}  // namespace zv
