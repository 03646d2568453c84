// The renderings the program hands to other programs, as Qt's MIME data: the one form the
// clipboard and a drag both give them.
#pragma once

#include <QMimeData>
#include <memory>
#include <vector>

#include "platform/sys/clipboard.h"

namespace zv {

// The renderings in order; a second rendering of a type already given is left out (the first one
// is what readers get). text/plain goes as Unicode text with the system's line ends.
std::unique_ptr<QMimeData> NewMimeData(const std::vector<ClipRendering>& renderings);

}  // namespace zv
