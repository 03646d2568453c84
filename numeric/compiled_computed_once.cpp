// Real-only code renamed so that it computes each value once.
#include <algorithm>
#include <array>
#include <vector>

#include "numeric/compiled_program.h"

namespace zv {

std::vector<CompiledInstr> ComputedOnce(const CompiledProgram& p) {
  // The registers each instruction reads (real-only code has no others).
  auto operands = [](const CompiledInstr& in) -> std::vector<uint8_t> {
    if (in.op == CompiledOp::kEnd || in.op == CompiledOp::kUndefined) return {};
    if (IsUnaryOp(in.op)) return {in.a};
    return {in.a, in.b};
  };
  // The registers the code reads without writing them first: constants and names.
  bool written[kMaxCompiledRegisters] = {};
  int lowestFixed = kMaxCompiledRegisters;
  for (uint8_t k : p.nameRegisters) lowestFixed = std::min<int>(lowestFixed, k);
  for (const CompiledInstr& in : p.realCode) {
    for (uint8_t k : operands(in))
      if (!written[k]) lowestFixed = std::min<int>(lowestFixed, k);
    if (in.op != CompiledOp::kEnd) written[in.dst] = true;
  }
  std::array<uint8_t, kMaxCompiledRegisters> renamed;
  for (int k = 0; k < kMaxCompiledRegisters; ++k) renamed[static_cast<size_t>(k)] = static_cast<uint8_t>(k);
  std::vector<CompiledInstr> code;
  for (const CompiledInstr& original : p.realCode) {
    CompiledInstr in = original;
    const std::vector<uint8_t> read = operands(in);
    in.a = read.size() > 0 ? renamed[in.a] : 0;
    in.b = read.size() > 1 ? renamed[in.b] : 0;
    if (in.op == CompiledOp::kMove) {
      renamed[original.dst] = in.a;
      continue;
    }
    if (in.op != CompiledOp::kEnd) {
      auto same = std::find_if(code.begin(), code.end(), [&](const CompiledInstr& earlier) {
        return earlier.op == in.op && earlier.a == in.a && earlier.b == in.b &&
               earlier.arg == in.arg && earlier.arg2 == in.arg2;
      });
      if (same != code.end()) {
        renamed[original.dst] = same->dst;
        continue;
      }
      if (static_cast<int>(code.size()) >= lowestFixed) return p.realCode;
      in.dst = static_cast<uint8_t>(code.size());
      renamed[original.dst] = in.dst;
    }
    code.push_back(in);
  }
  // The value ends in the program's result register, as in the code it replaces: the last
  // instruction before the kEnd writes it there. That register is one the code wrote, never a
  // constant's or a name's, and nothing reads it after.
  const uint8_t value = renamed[p.result];
  if (value != p.result) {
    if (code.size() < 2 || code[code.size() - 2].dst != value) return p.realCode;
    code[code.size() - 2].dst = p.result;
  }
  return code;
}

}  // namespace zv
