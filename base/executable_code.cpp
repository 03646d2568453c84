/*
 * Builds a block of machine code in private anonymous pages, filled while writable, then switched
 * to read and execute. The object takes the mapping only after that switch succeeds, so a null
 * pages_ means there is nothing to unmap.
 */
#include "base/executable_code.h"

#include <sys/mman.h>

#include <cstring>
#include <utility>

namespace zv {

ExecutableCode::ExecutableCode(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const size_t size = kLead + bytes.size();
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) return;
  auto* lead = static_cast<uint8_t*>(pages);
  std::memset(lead, 0xCC, kLead);  // int3: stops anything that runs into it
  std::memcpy(lead + kLead, bytes.data(), bytes.size());
  if (mprotect(pages, size, PROT_READ | PROT_EXEC) != 0) {
    munmap(pages, size);
    return;
  }
  pages_ = pages;
  size_ = size;
}

ExecutableCode::ExecutableCode(ExecutableCode&& other) noexcept
    : pages_(std::exchange(other.pages_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ExecutableCode& ExecutableCode::operator=(ExecutableCode&& other) noexcept {
  if (this != &other) {
    // Unmaps the old pages before their address is overwritten; without the self check, a
    // self-move would lose its own code.
    Release();
    pages_ = std::exchange(other.pages_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ExecutableCode::~ExecutableCode() { Release(); }

void ExecutableCode::Release() noexcept {
  if (pages_ != nullptr) munmap(pages_, size_);
  pages_ = nullptr;
  size_ = 0;
}

}  // namespace zv
