// What a crash signal leaves behind: the apology, the signal and the stack of the program's own
// frames (by name where the program exports its names), written to the standard error and to the
// crash report file when one is set, before the process ends. The handler does only what is safe
// in a signal handler: its texts and the report's path are prepared beforehand, it writes with
// plain system calls, and it saves nothing (a broken process must not write over the user's files).
#pragma once

#include <string>

namespace zv {

// The exit status of a process ended by a crash signal.
constexpr int kCrashExitCode = 255;

// Installs the handlers of the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), on a
// stack of their own, so that a crash from a stack that ran out is still reported.
void InstallCrashHandlers();
// Where the handler writes its report; an empty path writes none.
void SetCrashReportPath(const std::string& path);
const std::string& CrashReportPath();

}  // namespace zv
