/*
 * Both frees hold interrupt polls off until they return; being noexcept, they would end the
 * program if an exception escaped.
 */
#include "core/quiet_dispose.h"

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/batch_dispose.h"
#include "core/dup_dispose.h"

namespace zv {

void DisposeObjQuietly(ObjHandle obj) noexcept {
  NoRaiseScope noRaise;
  QuietPolls quiet;
  DisposeObj(obj);
}

void DisposeObjsQuietly(std::vector<ObjHandle>& objs) noexcept {
  NoRaiseScope noRaise;
  QuietPolls quiet;
  DisposeObjs(objs);
}

}  // namespace zv
