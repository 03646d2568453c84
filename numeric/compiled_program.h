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

#include "core/objects.h"
#include "numeric/compiled_code.h"
#include "numeric/name_bindings.h"

namespace zv {

// Whether Calc evaluates the definition of the name with `entry`: neither its numeric binding nor
// the failed recompute of the conclusion holding the definition (null: none) takes its place.
bool CalcEvaluatesDefinition(const KnowledgeEntry& entry, ObjHandle conclusion);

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
