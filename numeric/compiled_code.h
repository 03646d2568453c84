// The data of an expression's compiled program: its instructions over a file of registers, the
// parts left to Calc, the names and definitions it reads, and its code in threaded and machine
// form. The program's making and running stand on these (numeric/compiled_program.h), and so does
// the machine code (numeric/compiled_native.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/executable_code.h"
#include "core/objects.h"
#include "numeric/name_bindings.h"

namespace zv {

constexpr int kMaxCompiledRegisters = 256;

enum class CompiledOp : uint8_t {
  kLoadName,   // dst = the binding of names[arg]
  kCallOut,    // dst = the value of callOuts[arg]
  kStep,       // dst = the differential step of names[arg], else callOuts[arg2]
  kMove,       // dst = a
  kAdd,        // dst = a + b (a the left operand, second on the stack)
  kAddReal,    // the same when both are known to be reals
  kMul,
  kMulReal,
  kDiv,
  kDivReal,
  kNeg,
  kNegReal,
  kReciprocal,  // dst = 1 / a, a real
  kPow,         // dst = a ^ b, the exponent's type chosen at run time
  kPowInt,      // dst = a ^ arg by repeated squaring
  kPowReal,     // dst = a ^ b for a real exponent
  kSqrt,
  kAbs,
  kBuiltin,     // dst = built-in arg applied to a
  kFunction,    // the same for a built-in whose finite values are those of the function arg2
  kLess,
  kGreater,
  kLessOrEqual,
  kGreaterOrEqual,
  kEqual,
  kTest,        // condition a of a conditional: undefined sets dst undefined and goes to arg2;
                // false goes to arg
  kJump,        // goes to arg
  kUndefined,   // dst = the undefined real
  kRecord,      // records contingencies[arg, arg + arg2) (a definition evaluated)
  kEnd,         // the end of code whose registers all hold reals
};
constexpr int kCompiledOpCount = static_cast<int>(CompiledOp::kEnd) + 1;

struct CompiledInstr {
  CompiledOp op;
  uint8_t dst = 0, a = 0, b = 0;
  int32_t arg = 0, arg2 = 0;
};

struct CompiledRegisters {
  double value[kMaxCompiledRegisters];
  bool isInt[kMaxCompiledRegisters];
};

// A part evaluated by Calc: `node` (or, for `step`, the differential step of the variable
// `node`) at `depth` levels below the root, the alert object showing `parent` as the tree walk
// would, with the registers `live` pushed first as the value stack would hold them. A part of a
// translated definition has the definition Calc's circular-definition guard would report.
struct CompiledCallOut {
  ObjHandle node, parent, definition;
  int depth = 0;
  bool step = false;
  std::vector<uint8_t> live;
};

// An instruction of real-only code in its threaded form: the address of its handler in place of its
// op, found once when the program is made, so that each instruction jumps straight to the next.
// A kLoadName holds its name's entry; a kFunction its function's index.
struct ThreadedInstr {
  const void* handler = nullptr;
  const KnowledgeEntry* entry = nullptr;
  uint8_t dst = 0, a = 0, b = 0, function = 0;
  int32_t arg = 0;
};

// A name read from its knowledge entry, found again when the tables change.
struct CompiledName {
  ObjHandle name;
  KnowledgeEntry* entry = nullptr;
};

// A definition the translation met: its entry, the equation, the right side, the conclusion the
// equation lies in (null when none), and whether it was translated in place of its name (else
// its name is a call-out: a numeric binding or a failed conclusion is what Calc gives).
struct CompiledDefinition {
  const KnowledgeEntry* entry = nullptr;
  ObjHandle equation, rightSide, conclusion;
  bool inPlace = false;
};

// The entry of a program's machine code: it runs on the registers' values and gives a RealRun.
using NativeRealEntry = uint8_t (*)(double* registers);

struct CompiledProgram {
  std::vector<CompiledInstr> code;
  // With the names read first: the code for names that all hold reals that are not integers, and
  // the register of each name.
  std::vector<CompiledInstr> realCode;
  std::vector<uint8_t> nameRegisters;
  // Every register the real code writes, and its result, holds a real: the code ends in kEnd.
  bool realOnly = false;
  // Real-only code threaded, after a kLoadName for each name; and the same code threaded for runs
  // of points, which bind their variable's register themselves and read the other names once.
  std::vector<ThreadedInstr> threadedCode, threadedRunCode;
  // The single-point threaded code as machine code, which runs in its place where there is some
  // (it never changes once made: copies of the program share it), with its entry on the
  // registers' values; and the single points the threaded real code finished before it was made.
  std::shared_ptr<const ExecutableCode> nativeCode;
  NativeRealEntry nativeEntry = nullptr;
  uint32_t threadedPoints = 0;
  std::vector<CompiledName> names;
  std::vector<CompiledCallOut> callOuts;
  std::vector<CompiledDefinition> definitions;
  // The propositions kRecord records, as AddContingency records them.
  std::vector<ObjHandle> contingencies;
  // Real-only code keeps no kRecord: its run records these, in order, when it succeeds.
  std::vector<ObjHandle> realContingencies;
  CompiledRegisters regs{};  // the constant registers are set once, the others by each run
  uint8_t result = 0;
  int maxDepth = 0;       // the deepest node below the root
  int stackEntries = 0;   // the most entries the value stack would hold at once
  bool polls = false;     // the tree walk polls the interrupt
  bool readsNames = false;
  KnowledgeStamp stamp;   // when the names' entries were found
};

// How a run of real-only code ended.
enum class RealRun : uint8_t {
  kDone,
  kStopped,      // at a value that is not a real: the tree walk evaluates the point
  kNamesNotReal  // a name does not hold a real that is not an integer: the typed code runs
};

}  // namespace zv
