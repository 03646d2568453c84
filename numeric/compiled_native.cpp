#include "numeric/compiled_native.h"

#include <bit>
#include <cstddef>

#include "base/float_values.h"
#include "numeric/knowledge.h"
#include "numeric/value_stack.h"

namespace zv {

#if defined(__x86_64__)
namespace {

// Condition codes of the 0x0F 0x8N jumps, and kAlways for a jump without one.
constexpr uint8_t kIfAboveOrEqual = 0x83, kIfEqual = 0x84, kIfNotEqual = 0x85, kIfParity = 0x8A,
                  kAlways = 0;

// x86-64 machine code under the System V calling convention. The code keeps the address of the
// register file in rbx (saved by the callee, so it survives the calls it makes) and computes in
// xmm0 and xmm1; a register k lies at rbx + 8k.
class Assembler {
 public:
  // Where a jump goes: one of the code's exits.
  enum Exit { kToDone, kToStopped, kToNamesNotReal, kExitCount };

  const std::vector<uint8_t>& bytes() const { return bytes_; }

  void Bytes(std::initializer_list<uint8_t> b) { bytes_.insert(bytes_.end(), b); }
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes_.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  void U64(uint64_t v) {
    for (int k = 0; k < 8; ++k) bytes_.push_back(static_cast<uint8_t>(v >> (8 * k)));
  }
  // An instruction whose memory operand is [rbx + 8 * reg]: opcode bytes, then the ModRM byte
  // with mod 10 (a 32-bit displacement), the given reg field and rbx as base.
  void AtRegister(std::initializer_list<uint8_t> opcode, int regField, int reg) {
    Bytes(opcode);
    bytes_.push_back(static_cast<uint8_t>(0x83 | (regField << 3)));
    U32(static_cast<uint32_t>(8 * reg));
  }
  void LoadXmm(int xmm, int reg) { AtRegister({0xF2, 0x0F, 0x10}, xmm, reg); }  // movsd
  void StoreXmm0(int reg) { AtRegister({0xF2, 0x0F, 0x11}, 0, reg); }           // movsd
  void LoadRax(int reg) { AtRegister({0x48, 0x8B}, 0, reg); }                   // mov rax, m64
  void StoreRax(int reg) { AtRegister({0x48, 0x89}, 0, reg); }                  // mov m64, rax
  void MovRaxImm(uint64_t v) {
    Bytes({0x48, 0xB8});
    U64(v);
  }
  void MovEdiImm(uint32_t v) {
    Bytes({0xBF});
    U32(v);
  }
  void Call(const void* function) {
    MovRaxImm(reinterpret_cast<uintptr_t>(function));
    Bytes({0xFF, 0xD0});  // call rax
  }
  // A conditional jump (its 0x0F 0x8N opcode's low byte) to an exit.
  void JumpIf(uint8_t condition, Exit exit) {
    Bytes({0x0F, condition});
    Fixup(exit);
  }
  void Jump(Exit exit) {
    Bytes({0xE9});
    Fixup(exit);
  }
  // A forward jump within the code: its offset is set by Land.
  size_t JumpForward(uint8_t condition) {
    if (condition == kAlways)
      Bytes({0xE9});
    else
      Bytes({0x0F, condition});
    U32(0);
    return bytes_.size();
  }
  void Land(size_t from) { SetRel32(from, bytes_.size()); }

  // Gives the run's end in eax and returns.
  void Return(Exit exit) {
    Bytes({0xB8});
    U32(static_cast<uint32_t>(exit));  // mov eax, exit (a RealRun)
    Bytes({0x5B, 0xC3});               // pop rbx; ret
  }
  // The exits the jumps to them reach.
  void Exits() {
    for (int exit = 0; exit < kExitCount; ++exit) {
      if (fixups_[exit].empty()) continue;
      for (size_t from : fixups_[exit]) SetRel32(from, bytes_.size());
      Return(static_cast<Exit>(exit));
    }
  }

 private:
  void Fixup(Exit exit) {
    U32(0);
    fixups_[exit].push_back(bytes_.size());
  }
  // Sets the 32-bit offset ending at `from` to reach `to`.
  void SetRel32(size_t from, size_t to) {
    const auto rel = static_cast<uint32_t>(static_cast<int64_t>(to) - static_cast<int64_t>(from));
    for (size_t k = 0; k < 4; ++k) bytes_[from - 4 + k] = static_cast<uint8_t>(rel >> (8 * k));
  }

  std::vector<uint8_t> bytes_;
  std::vector<size_t> fixups_[kExitCount];
};

static_assert(static_cast<int>(RealRun::kDone) == Assembler::kToDone &&
              static_cast<int>(RealRun::kStopped) == Assembler::kToStopped &&
              static_cast<int>(RealRun::kNamesNotReal) == Assembler::kToNamesNotReal);

// Reads the real binding of the name with `entry` into register dst, as the threaded code's
// kLoadName does: any other binding, or a real the tree walk reads as an integer, ends the run
// for the typed code.
void LoadName(Assembler& as, const KnowledgeEntry* entry, int dst) {
  if (entry == nullptr) return as.Jump(Assembler::kToNamesNotReal);
  static_assert(sizeof(ObjHandle) == 4 && offsetof(KnowledgeEntry, definition) == 0);
  as.MovRaxImm(reinterpret_cast<uintptr_t>(entry));
  as.Bytes({0x83, 0x38, 0x00});  // cmp dword [rax], 0: a definition
  as.JumpIf(kIfNotEqual, Assembler::kToNamesNotReal);
  as.Bytes({0xF6, 0x40, static_cast<uint8_t>(offsetof(KnowledgeEntry, flags)), kKnowValueBound});
  as.JumpIf(kIfEqual, Assembler::kToNamesNotReal);  // test byte [rax + flags], bound
  as.Bytes({0x80, 0x78, static_cast<uint8_t>(offsetof(KnowledgeEntry, bindType)),
            static_cast<uint8_t>(kRealElement)});
  as.JumpIf(kIfNotEqual, Assembler::kToNamesNotReal);  // cmp byte [rax + bindType], real
  as.Bytes({0xF2, 0x0F, 0x10, 0x40, static_cast<uint8_t>(offsetof(KnowledgeEntry, value))});
  // A real that survives the round trip through a 32-bit integer is read as that integer
  // (a value out of range comes back as -2^31, which is in range and differs from it).
  as.Bytes({0xF2, 0x0F, 0x2C, 0xC8});  // cvttsd2si ecx, xmm0
  as.Bytes({0xF2, 0x0F, 0x2A, 0xC9});  // cvtsi2sd xmm1, ecx
  as.Bytes({0x66, 0x0F, 0x2E, 0xC1});  // ucomisd xmm0, xmm1
  const size_t notNumber = as.JumpForward(kIfParity);
  as.JumpIf(kIfEqual, Assembler::kToNamesNotReal);
  as.Land(notNumber);
  as.StoreXmm0(dst);
}

// Calls the built-in `id` on register a into dst as the threaded code's kBuiltin does: a value
// that is not a real ends the run for the tree walk.
void CallBuiltin(Assembler& as, const NativeCalls& calls, const CompiledInstr& in) {
  as.Bytes({0x48, 0x89, 0xDF});  // mov rdi, rbx
  as.Bytes({0xBE});
  as.U32(in.dst);  // mov esi, dst
  as.Bytes({0xBA});
  as.U32(static_cast<uint32_t>(in.arg));  // mov edx, id
  as.LoadXmm(0, in.a);
  as.Call(reinterpret_cast<const void*>(calls.builtin));
  as.Bytes({0x84, 0xC0});  // test al, al
  as.JumpIf(kIfEqual, Assembler::kToStopped);
}

// The opcode bytes (after 0xF2 0x0F) of the arithmetic on two reals.
constexpr uint8_t kAddsd = 0x58, kMulsd = 0x59, kDivsd = 0x5E;

// dst = first (operation) second.
bool Arithmetic(Assembler& as, uint8_t operation, int first, int second, int dst) {
  as.LoadXmm(0, first);
  as.AtRegister({0xF2, 0x0F, operation}, 0, second);
  as.StoreXmm0(dst);
  return true;
}

// One instruction of real-only code; false for one the machine code does not write.
bool Instruction(Assembler& as, const NativeCalls& calls, const CompiledInstr& in) {
  switch (in.op) {
    case CompiledOp::kMove:
      as.LoadRax(in.a);
      as.StoreRax(in.dst);
      return true;
    // Each operation takes its operands in the threaded code's order, so that a NaN it passes on
    // is the same one.
    case CompiledOp::kAddReal: return Arithmetic(as, kAddsd, in.b, in.a, in.dst);
    case CompiledOp::kMulReal: return Arithmetic(as, kMulsd, in.a, in.b, in.dst);
    case CompiledOp::kDivReal: return Arithmetic(as, kDivsd, in.a, in.b, in.dst);
    case CompiledOp::kReciprocal:
      as.MovRaxImm(std::bit_cast<uint64_t>(1.0));
      as.Bytes({0x66, 0x48, 0x0F, 0x6E, 0xC0});    // movq xmm0, rax
      as.AtRegister({0xF2, 0x0F, kDivsd}, 0, in.a);
      as.StoreXmm0(in.dst);
      return true;
    case CompiledOp::kNegReal:
      as.LoadRax(in.a);
      as.Bytes({0x48, 0x0F, 0xBA, 0xF8, 0x3F});  // btc rax, 63
      as.StoreRax(in.dst);
      return true;
    case CompiledOp::kAbs:
      as.LoadRax(in.a);
      as.Bytes({0x48, 0x0F, 0xBA, 0xF0, 0x3F});  // btr rax, 63
      as.StoreRax(in.dst);
      return true;
    case CompiledOp::kUndefined:
      as.MovRaxImm(std::bit_cast<uint64_t>(NotANumber));
      as.StoreRax(in.dst);
      return true;
    case CompiledOp::kPowInt:
      as.LoadXmm(0, in.a);
      as.MovEdiImm(static_cast<uint32_t>(in.arg));
      as.Call(reinterpret_cast<const void*>(calls.intPower));
      as.StoreXmm0(in.dst);
      return true;
    case CompiledOp::kSqrt: {
      // x >= 0 has its root, a NaN gives the undefined real, any other x ends the run.
      as.LoadXmm(0, in.a);
      as.Bytes({0x66, 0x0F, 0x57, 0xC9});  // xorpd xmm1, xmm1
      as.Bytes({0x66, 0x0F, 0x2E, 0xC1});  // ucomisd xmm0, xmm1
      const size_t root = as.JumpForward(kIfAboveOrEqual);
      const size_t undefined = as.JumpForward(kIfParity);
      as.Jump(Assembler::kToStopped);
      as.Land(undefined);
      as.MovRaxImm(std::bit_cast<uint64_t>(NotANumber));
      as.StoreRax(in.dst);
      const size_t over = as.JumpForward(kAlways);
      as.Land(root);
      as.Bytes({0xF2, 0x0F, 0x51, 0xC0});  // sqrtsd xmm0, xmm0
      as.StoreXmm0(in.dst);
      as.Land(over);
      return true;
    }
    case CompiledOp::kFunction: {
      as.LoadXmm(0, in.a);
      as.Call(reinterpret_cast<const void*>(calls.functions[in.arg2]));
      // A finite value is stored; any other (whose difference with itself is undefined) goes to
      // the built-in, which reads the argument again.
      as.Bytes({0x66, 0x0F, 0x28, 0xC8});  // movapd xmm1, xmm0
      as.Bytes({0xF2, 0x0F, 0x5C, 0xC8});  // subsd xmm1, xmm0
      as.Bytes({0x66, 0x0F, 0x2E, 0xC9});  // ucomisd xmm1, xmm1
      const size_t notFinite = as.JumpForward(kIfParity);
      as.StoreXmm0(in.dst);
      const size_t over = as.JumpForward(kAlways);
      as.Land(notFinite);
      CallBuiltin(as, calls, in);
      as.Land(over);
      return true;
    }
    case CompiledOp::kBuiltin:
      CallBuiltin(as, calls, in);
      return true;
    case CompiledOp::kEnd:
      as.Return(Assembler::kToDone);
      return true;
    default:
      return false;
  }
}

}  // namespace

ExecutableCode MakeNativeRealCode(const CompiledProgram& p, const std::vector<CompiledInstr>& code,
                                  const NativeCalls& calls) {
  Assembler as;
  as.Bytes({0x53});              // push rbx (which also aligns the stack for the calls)
  as.Bytes({0x48, 0x89, 0xFB});  // mov rbx, rdi
  for (size_t k = 0; k < p.nameRegisters.size(); ++k)
    LoadName(as, p.names[k].entry, p.nameRegisters[k]);
  for (const CompiledInstr& in : code)
    if (!Instruction(as, calls, in)) return {};
  as.Exits();
  return ExecutableCode(as.bytes());
}

#else

ExecutableCode MakeNativeRealCode(const CompiledProgram&, const std::vector<CompiledInstr>&,
                                  const NativeCalls&) {
  return {};
}

#endif

}  // namespace zv
