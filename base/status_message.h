// The status message: a short text the status bar shows and error alerts repeat.
#pragma once

namespace zv {

constexpr int kStatusMessageSize = 256;

void SetStatusMessage(const char* text);
// The current text (empty when none).
const char* StatusMessage();

}  // namespace zv
