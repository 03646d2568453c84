// Machine code for the real-only code of a compiled program evaluated at a single point: the
// same instructions as its threaded code, each written out in place, so that a point costs no
// dispatch between them. It reads each name first, as the threaded code does, and ends as that
// code ends (a RealRun). Made on x86-64 only; elsewhere, or where the system gives no executable
// pages, there is none and the threaded code runs.
#pragma once

#include <cstdint>
#include <vector>

#include "base/executable_code.h"
#include "numeric/compiled_code.h"

namespace zv {

// The functions the machine code calls, as the threaded code calls them.
struct NativeCalls {
  double (*intPower)(double x, int32_t n);
  bool (*builtin)(CompiledRegisters& r, int dst, int id, double x);
  double (*const* functions)(double);  // by a kFunction's function index
};

// The machine code of real-only `code` after a read of each of the program's names into its
// register; empty when it cannot be made.
ExecutableCode MakeNativeRealCode(const CompiledProgram& program,
                                  const std::vector<CompiledInstr>& code, const NativeCalls& calls);

// The entry of machine code made by MakeNativeRealCode.
inline NativeRealEntry NativeRealCodeEntry(const ExecutableCode& native) {
  return reinterpret_cast<NativeRealEntry>(const_cast<void*>(native.entry()));
}

}  // namespace zv
