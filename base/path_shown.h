// Paths as messages show them: a path can be far longer than a message has room for, and the
// message's reason must never be cut off by it.
#pragma once

#include <cstddef>
#include <string>

namespace zv {

// The longest path a message shows whole.
constexpr size_t kMaxPathShown = 400;

// path whole up to kMaxPathShown bytes, else its start and its end (the file's name), cut at
// characters' starts, around "...".
std::string PathShown(const std::string& path);

}  // namespace zv
