// The program of an expression's compiled form: instructions over a file of registers, each an
// integer or a real scalar, with the meaning the value stack gives the same operations (integers
// stay exact while they fit in 32 bits, a sum is top + second, a product second · top). A
// register holds an integer as its exact double value (never -0) and a flag that it is one.
//
// Constants sit in registers filled once; the value a node would push lies in the register of
// its depth on the value stack. Parts the instructions do not cover are call-outs: Calc of that
// part, with the values that the value stack would hold beneath it pushed first. An instruction
// whose value would be complex, or a name without a plain numeric binding, stops the program;
// the caller then evaluates the whole expression with Calc.
//
// A name's definition, and a user function's body with its parameters bound to the registers of
// its arguments, are translated in place of the name or the application. Each run first checks
// that the definitions it was translated from are still the names' definitions; after each one
// the program records the propositions Calc records for it.
//
// A program without call-outs reads its names once, first, into registers of their own, and has
// a second version of its code for the usual case that every name holds a real that is not an
// integer: there the type of most registers is known, and their instructions are the real ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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
// Whether Calc evaluates the definition of the name with `entry`: neither its numeric binding nor
// the failed recompute of the conclusion holding the definition (null: none) takes its place.
bool CalcEvaluatesDefinition(const KnowledgeEntry& entry, ObjHandle conclusion);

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

// Whether op computes its value from register a alone.
bool IsUnaryOp(CompiledOp op);

// The real-only code of `program` computing each value once: each instruction writes a register
// of its own from the lowest up, an instruction that repeats an earlier one (the same operation on
// the same registers) is left out and its readers read the earlier one's register, and a move only
// renames; the result stays in the program's result register. Every operation is a function of
// its operands alone, so the values stay those of the code as it was; code that needs more
// registers than lie below the constants and names stays as it is.
std::vector<CompiledInstr> ComputedOnce(const CompiledProgram& program);
// Makes the threaded form of a real-only program's code.
void ThreadRealCode(CompiledProgram& program);
// Machine code pays for making its pages (some microseconds) only over many points: a real-only
// program's single points run threaded until its real code has finished this many, and then as
// its machine code where MakeMachineCode can make it (on x86-64, where the system gives
// executable pages).
constexpr uint32_t kPointsBeforeMachineCode = 1024;
void MakeMachineCode(CompiledProgram& program);
// Runs the program; false when it stopped for the tree walk to take over.
bool RunCompiledProgram(CompiledProgram& program);
// How a run of real-only code ended.
enum class RealRun : uint8_t {
  kDone,
  kStopped,      // at a value that is not a real: the tree walk evaluates the point
  kNamesNotReal  // a name does not hold a real that is not an integer: the typed code runs
};
// The parts of RunCompiledProgram: the real-only code (realOnly), which leaves the value in the
// result register without setting its type or recording the real contingencies (threaded, or as
// machine code once there is some); and the code on typed registers, the names read first.
RealRun RunThreadedRealProgram(CompiledProgram& program);
inline RealRun RunRealProgram(CompiledProgram& program) {
  if (program.nativeEntry != nullptr)
    return static_cast<RealRun>(program.nativeEntry(program.regs.value));
  return RunThreadedRealProgram(program);
}
bool RunTypedProgram(CompiledProgram& program);
// Whether each definition the program's translation met is still its name's, and still
// evaluated by Calc or not as it was then: else the program must be translated again.
bool CompiledDefinitionsHold(const CompiledProgram& program);
// Runs a program whose code writes only reals at each of `points` in turn, with the register of
// the name bound by `variable` holding the point, and stores its values in `values`: the count of
// points done, which stops at the first point the tree walk must evaluate (a point that is an
// integer, a value that is not a real). Every other name must hold a real that is not an integer
// (else nothing is done); the variable's own binding is not read.
size_t RunCompiledProgramAt(CompiledProgram& program, const KnowledgeEntry* variable,
                            std::span<const double> points, std::span<double> values);
// The index of the function kFunction runs for built-in `id`, or -1 when it has none.
int RealFunctionIndex(int id);
// Runs the one instruction `instr` (no name or call-out) on regs: false when its value is not an
// integer or real scalar.
bool RunCompiledInstr(const CompiledInstr& instr, CompiledRegisters& regs);

}  // namespace zv
