/*
 * Shortens a long path by cutting out its middle, moving both cuts off UTF-8 continuation bytes.
 */
#include "base/path_shown.h"

namespace zv {

std::string PathShown(const std::string& path) {
  if (path.size() <= kMaxPathShown) return path;
  const auto continuation = [&](size_t at) {
    return (static_cast<unsigned char>(path[at]) & 0xC0) == 0x80;
  };
  // 198 bytes of head, 3 dots and 199 of tail make 400; moving a cut only shortens the result.
  size_t head = kMaxPathShown / 2 - 2;
  while (head > 0 && continuation(head)) --head;
  size_t tail = path.size() - (kMaxPathShown - kMaxPathShown / 2 - 1);
  while (tail < path.size() && continuation(tail)) ++tail;
  return path.substr(0, head) + "..." + path.substr(tail);
}

}  // namespace zv
