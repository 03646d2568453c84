/*
 * Keeps one list shared by all callers, in order of first recording, that grows until it is
 * cleared.
 */
#include "numeric/contingencies.h"

#include <algorithm>

namespace zv {
namespace {
std::vector<ObjHandle> gRecorded;
}  // namespace

ObjHandle ContingencyOf(ObjHandle obj) {
  ObjHandle prop = OwningProp(obj);
  return prop ? prop : obj;
}

void AddContingencyProp(ObjHandle prop) {
  if (std::find(gRecorded.begin(), gRecorded.end(), prop) == gRecorded.end())
    gRecorded.push_back(prop);
}

void AddContingency(ObjHandle obj) { AddContingencyProp(ContingencyOf(obj)); }

// The reference is to the live list, so ClearContingencies empties what a caller still holds.
const std::vector<ObjHandle>& RecordedContingencies() { return gRecorded; }

void ClearContingencies() { gRecorded.clear(); }

}  // namespace zv
