// Error frames and failures. Errors are raised, not returned: guarded code takes an ErrorFrame,
// and Fail(id) abandons the work and resumes at the innermost frame's handler with the string id.
//
// Use:
//   ErrorFrame frame;            // outside the try: a 33rd frame raises 604 to the enclosing one
//   try { ... } catch (const Failure& failure) { ...undo, then AlertById(failure.id)... }
//
// Fail releases the innermost frame itself, so the frame's destructor only pops a frame that is
// still held (normal end, or an unrelated exception passing through).
#pragma once

namespace zv {

constexpr int kMaxErrorFrames = 32;

// String ids raised by this module.
constexpr int kErrUserInterrupt = 594;
// Raised by a failed internal check that abandoned the command.
constexpr int kErrInternalCheck = 910;
constexpr int kErrRunawayRecursion = 604;
constexpr int kErrUnimplemented = 615;

// What Fail throws. Only error-frame handlers catch it.
struct Failure {
  int id;  // a string-table id, or a system error code for file errors
};

// Takes the next frame and returns its number (0 for the outermost); with every frame in use it
// raises 604 to the innermost frame instead.
int PushErrorFrame();
// Drops the innermost frame after guarded code ended normally. With none in use the program stops
// ("Error Stack Underflow").
void PopErrorFrame();
// The number of frames in use.
int ErrorFrameDepth();

[[noreturn]] void Fail(int id);
// Fail(code) when code is not 0; otherwise returns 0.
int FailIfError(int code);
[[noreturn]] void FailUnimplemented();

// Clears the assertion-in-progress state; a handler that takes over after a failure calls it.
void ClearFailing();
bool AssertionInProgress();

// A failed internal check named by `tag`. Inside an error frame it is shown with the offer to
// save a recovery copy of each changed notebook, and raises kErrInternalCheck: the command is
// abandoned and the program goes on with every notebook open. With no frame to return to it
// stops the program: shows it, saves recovery copies of the open notebooks, closes every window,
// shuts the modules down and ends the process; a second check failing during that shutdown only
// beeps and unwinds to the innermost frame.
[[noreturn]] void AssertionFailure(const char* tag);

// Held by code that must not raise (a destructor, a noexcept disposal): a check failing while
// one is held, or while an exception unwinds, cannot be raised to a frame, so it stops the
// program as with no frame (recovery copies first).
class NoRaiseScope {
 public:
  NoRaiseScope();
  ~NoRaiseScope();
  NoRaiseScope(const NoRaiseScope&) = delete;
  NoRaiseScope& operator=(const NoRaiseScope&) = delete;
};

// An RAII error frame (see the file comment).
class ErrorFrame {
 public:
  ErrorFrame() : number_(PushErrorFrame()) {}
  ~ErrorFrame();
  ErrorFrame(const ErrorFrame&) = delete;
  ErrorFrame& operator=(const ErrorFrame&) = delete;
  int number() const { return number_; }

 private:
  int number_;
};

// Runs body under its own frame; returns 0, or the id it failed with.
template <class Body>
int RunGuarded(Body&& body) {
  ErrorFrame frame;
  try {
    body();
    return 0;
  } catch (const Failure& failure) {
    return failure.id;
  }
}

// Module set-up and shutdown. InitErrors loads the crash text and the caption; with
// `installCrashHandlers` a crash signal writes the apology, the signal and the stack to the
// standard error and the crash report, and ends the process at once (base/crash_report.h).
void InitErrors(bool installCrashHandlers);
void TermErrors();

}  // namespace zv
