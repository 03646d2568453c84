#include "base/errors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "base/alerts.h"
#include "base/app_text.h"
#include "base/crash_report.h"
#include "base/host.h"
#include "base/system_utils.h"

namespace zv {
namespace {

constexpr int kStrInternalCheckQuestion = 911;

int gDepth = 0;
bool gAssertionInProgress = false;
int gNoRaiseScopes = 0;

// Whether a failure may be thrown here: not under a NoRaiseScope, nor from a destructor run by
// an unwinding exception.
bool MayRaise() { return gNoRaiseScopes == 0 && std::uncaught_exceptions() == 0; }

void TripleBeep() {
  for (int i = 0; i < 3; ++i) PlayAlertBeep();
}

}  // namespace

int ErrorFrameDepth() { return gDepth; }

int PushErrorFrame() {
  if (gDepth >= kMaxErrorFrames) Fail(kErrRunawayRecursion);
  return gDepth++;
}

void PopErrorFrame() {
  if (gDepth <= 0) {
    ClearFailing();
    AssertionFailure("Error Stack Underflow");
  }
  --gDepth;
}

ErrorFrame::~ErrorFrame() {
  // Fail has already released this frame when the failure was raised to it.
  if (gDepth > number_) gDepth = number_;
}

void Fail(int id) {
  if (gAssertionInProgress) {
    // The program is already stopping: no further alerts, but the failure still unwinds, so no
    // code runs past the point that failed.
    TripleBeep();
    CurrentHost().RequestQuit(id);
    if (gDepth <= 0) ExitProgram(-13);
  } else if (gDepth <= 0) {
    AlertById(id);
    ClearFailing();
    AssertionFailure("Error Stack Underflow");
  }
  --gDepth;
  throw Failure{id};
}

int FailIfError(int code) {
  if (code != 0) Fail(code);
  return 0;
}

void FailUnimplemented() { Fail(kErrUnimplemented); }

void ClearFailing() { gAssertionInProgress = false; }

bool AssertionInProgress() { return gAssertionInProgress; }

NoRaiseScope::NoRaiseScope() { ++gNoRaiseScopes; }
NoRaiseScope::~NoRaiseScope() { --gNoRaiseScopes; }

void AssertionFailure(const char* tag) {
  Host& host = CurrentHost();
  if (gAssertionInProgress) {
    TripleBeep();
    host.RequestQuit(-1);
    if (gDepth <= 0 || !MayRaise()) ExitProgram(-13);
    --gDepth;
    throw Failure{0};
  }
  if (gDepth > 0 && MayRaise()) {
    // A frame can take the failure: only the command that failed the check is abandoned; the
    // notebooks stay open with the work in them, and the user may have copies saved at once.
    std::string text = std::string(tag ? tag : "") + "\n\n" + AppText(kStrInternalCheckQuestion);
    PlayAlertBeep();
    if (AppMessageBox(text.c_str(), "Assertion Failure", MB_YESNO | MB_ICONERROR) == IDYES)
      host.SaveRecoveryCopies();
    --gDepth;
    throw Failure{kErrInternalCheck};
  }
  gAssertionInProgress = true;
  char text[256];
  std::snprintf(text, sizeof text, "%s", tag ? tag : "");
  PlayAlertBeep();
  AppMessageBox(text, "Assertion Failure", MB_OK | MB_ICONERROR);
  host.RequestQuit(-1);
  host.SaveRecoveryCopies();
  host.CloseAllWindows(true);
  host.ShutdownModules();
  ExitProgram(-13);
}

void InitErrors(bool installCrashHandlers) {
  gDepth = 0;
  gAssertionInProgress = false;
  InitAlertTexts();
  if (installCrashHandlers) InstallCrashHandlers();
}

void TermErrors() { FreeAlertTexts(); }

}  // namespace zv
