/*
 * Keeps one status text in a static buffer, cut to 255 bytes; null clears it.
 */
#include "base/status_message.h"

#include <cstdio>

namespace zv {
namespace {
char gStatus[kStatusMessageSize];
}

void SetStatusMessage(const char* text) { std::snprintf(gStatus, sizeof gStatus, "%s", text ? text : ""); }

const char* StatusMessage() { return gStatus; }

}  // namespace zv
