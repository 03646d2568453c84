/*
 * Holds the recorded expression, which its caller owns, beside a copy owned here. The copy is
 * taken on first request and reused until the record changes or is cleared. The Fail functions
 * take it before raising, while the record is still alive.
 */
#include "core/alert_obj.h"

#include "base/alerts.h"
#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/bare_records.h"
#include "core/dup_dispose.h"
#include "core/quiet_dispose.h"

namespace zv {
namespace {

ObjHandle gAlertObj;
ObjHandle gAlertCopy;  // owned

// A copy made without polling, so that taking it never raises a failure of its own.
ObjHandle QuietCopy(ObjHandle obj) {
  PollState& poll = Poll();
  bool suppressed = poll.suppressed;
  poll.suppressed = true;
  ObjHandle copy = kNoObj;
  try {
    copy = DupObj(obj);
  } catch (...) {
    // Puts back the earlier value, not false, since the caller may have suppressed polling
    // already.
    poll.suppressed = suppressed;
    throw;
  }
  poll.suppressed = suppressed;
  return copy;
}

void DropCopy() {
  if (!gAlertCopy) return;
  DisposeObjQuietly(gAlertCopy);
  gAlertCopy = kNoObj;
}

}  // namespace

ObjHandle SetAlertObj(ObjHandle obj) {
  // Recording the copy itself must not drop it, or the handle stored next would be a freed one.
  if (obj != gAlertObj && obj != gAlertCopy) DropCopy();
  gAlertObj = obj;
  return obj;
}

ObjHandle AlertObj() { return IsLiveHandle(gAlertObj) ? gAlertObj : kNoObj; }

void ClearAlertObj() {
  DropCopy();
  gAlertObj = kNoObj;
}

ObjHandle AlertObjCopy() {
  if (!gAlertCopy && IsLiveHandle(gAlertObj)) {
    ObjType type = TypeOf(gAlertObj);
    if (IsObjTypeChar(static_cast<unsigned char>(type))) gAlertCopy = QuietCopy(gAlertObj);
  }
  return gAlertCopy;
}

void FailWithObj(int id, ObjHandle obj) {
  SetAlertObj(obj);
  AlertObjCopy();
  Fail(id);
}

void FailWithName(int id, const char* text) {
  ClearAlertObj();
  // One name serves as record and copy, so DropCopy frees it.
  gAlertObj = gAlertCopy = NewName(text);
  Fail(id);
}

void AlertWithObj(int id, ObjHandle obj) {
  SetAlertObj(obj);
  AlertObjCopy();
  AlertById(id);
  ClearAlertObj();
}

void AlertWithObjDispose(int id, const char* text) {
  ObjHandle name = NewName(text);
  AlertWithObj(id, name);
  DisposeObj(name);
}

}  // namespace zv
