// Machine code the program makes while it runs: copied into pages of its own that are made
// executable only once written (never writable and executable at once), and unmapped with the
// holder. Where the system refuses executable pages the holder stays empty and its caller keeps
// to the code it had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

class ExecutableCode {
 public:
  ExecutableCode() = default;
  // The code `bytes`, executable; empty when no page could be made for it.
  explicit ExecutableCode(std::span<const uint8_t> bytes);
  ExecutableCode(ExecutableCode&& other) noexcept;
  ExecutableCode& operator=(ExecutableCode&& other) noexcept;
  ExecutableCode(const ExecutableCode&) = delete;
  ExecutableCode& operator=(const ExecutableCode&) = delete;
  ~ExecutableCode();

  // The first byte of the code, or null when there is none.
  const void* entry() const {
    return pages_ != nullptr ? static_cast<char*>(pages_) + kLead : nullptr;
  }

 private:
  // Bytes before the code, which stop a run-time check that reads just before a function it
  // calls (for a signature) from reading outside the pages.
  static constexpr size_t kLead = 16;

  void Release() noexcept;

  void* pages_ = nullptr;
  size_t size_ = 0;
};

}  // namespace zv
