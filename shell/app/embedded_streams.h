// The two streams an embedded notebook is kept in by a containing document: "Contents", the
// notebook text exactly as a notebook file holds it followed by one 0 byte, and "Params", the
// object's horizontal and vertical scale as two little-endian IEEE single-precision numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class NotebookDoc;
class NotebookView;

constexpr size_t kParamsStreamSize = 8;

// The factors from the notebook's natural size to the size the container shows it at.
struct ObjectScale {
  float horizontal = 1.0f;
  float vertical = 1.0f;
};

// The Contents bytes of doc (view gives the window record; null for a fixed one), its final 0
// included. Failures are raised.
std::vector<uint8_t> WriteContentsStream(NotebookView* view, NotebookDoc& doc);
// Opens the notebook held in Contents bytes in a new untitled window named `name`. The bytes
// may start with an 'x', with the binary header (0xFF 'v') or with any text before the first
// "~v". Returns 0 with the view, or the error with a null view: 816 for no bytes, 617 for a bad
// header; a bad body has already been shown and its window closed.
int ReadContentsStream(const uint8_t* bytes, size_t length, const char* name, NotebookView*& view);

std::array<uint8_t, kParamsStreamSize> WriteParamsStream(ObjectScale scale);
// The scales of Params bytes. A scale that is missing (a stream shorter than 8 bytes), not
// finite or not positive reads as 1.0, so a damaged stream never sizes the object to nothing.
ObjectScale ReadParamsStream(const uint8_t* bytes, size_t length);

}  // namespace zv
