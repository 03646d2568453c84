#include "core/alert_obj.h"

#include "base/errors.h"

namespace zv {
namespace {
ObjHandle gAlertObj;
}  // namespace

ObjHandle SetAlertObj(ObjHandle obj) { return gAlertObj = obj; }
ObjHandle AlertObj() { return gAlertObj; }

void FailWithObj(int id, ObjHandle obj) {
  SetAlertObj(obj);
  Fail(id);
}

}  // namespace zv
