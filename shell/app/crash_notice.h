// The crash report's place: the crash handler (base/crash_report.h) writes it into the program's
// configuration folder, and the next start tells the user where the report of that crash is.
#pragma once

namespace zv {

// Names the file the crash handler writes; when the last run left a report there, moves it aside
// (where the next crash cannot write over it) and tells the user where it is kept.
void PrepareCrashReport();

}  // namespace zv
