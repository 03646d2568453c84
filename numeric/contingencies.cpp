#include "numeric/contingencies.h"

#include <algorithm>

namespace zv {
namespace {
std::vector<ObjHandle> gRecorded;
}  // namespace

void AddContingency(ObjHandle obj) {
  ObjHandle prop = OwningProp(obj);
  if (!prop) prop = obj;
  if (std::find(gRecorded.begin(), gRecorded.end(), prop) == gRecorded.end())
    gRecorded.push_back(prop);
}

const std::vector<ObjHandle>& RecordedContingencies() { return gRecorded; }

void ClearContingencies() { gRecorded.clear(); }

}  // namespace zv
