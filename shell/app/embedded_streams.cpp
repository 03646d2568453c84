/*
 * Converts a notebook and its display scale to and from the byte streams of an embedded object.
 * The contents are the notebook's text, written through a memory stream and read back by the
 * notebook reader under RunGuarded, which turns a failure into an error code. The parameters are
 * two floats, horizontal scale first.
 */
#include "shell/app/embedded_streams.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "base/errors.h"
#include "core/input_streams.h"
#include "core/notebook_files.h"
#include "core/notebook_reader.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"

namespace zv {
namespace {

// The low byte goes first whatever the machine's own order: 1.0 is stored as 00 00 80 3F.
void PutFloat(uint8_t* at, float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float GetFloat(const uint8_t* at) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
  const float value = std::bit_cast<float>(bits);
  // A NaN, infinite, zero or negative scale is replaced by 1.
  return std::isfinite(value) && value > 0 ? value : 1.0f;
}

}  // namespace

std::vector<uint8_t> WriteContentsStream(NotebookView* view, NotebookDoc& doc) {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, view, doc);
  const std::string text = buffer.text();
  // The text with its terminating 0, which the stream keeps.
  return std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1);
}

int ReadContentsStream(const uint8_t* bytes, size_t length, const char* name, NotebookView*& view) {
  view = nullptr;
  if (bytes == nullptr || length == 0) return kErrEmptyFile;
  oIMemoryStream in(bytes, length);
  // The caller's view is set only after success and stays null on every error.
  NotebookView* opened = nullptr;
  const int failure = RunGuarded([&] { opened = OpenNotebookStream(in, name, true); });
  if (failure != 0) return failure;
  if (opened == nullptr) return kErrDataError;
  view = opened;
  return 0;
}

std::array<uint8_t, kParamsStreamSize> WriteParamsStream(ObjectScale scale) {
  std::array<uint8_t, kParamsStreamSize> bytes{};
  PutFloat(bytes.data(), scale.horizontal);
  PutFloat(bytes.data() + 4, scale.vertical);
  return bytes;
}

ObjectScale ReadParamsStream(const uint8_t* bytes, size_t length) {
  ObjectScale scale;
  if (bytes == nullptr) return scale;
  // A stream too short for both values, but with at least four bytes, sets the horizontal scale
  // alone; the vertical one keeps its default.
  if (length >= 4) scale.horizontal = GetFloat(bytes);
  if (length >= kParamsStreamSize) scale.vertical = GetFloat(bytes + 4);
  return scale;
}

}  // namespace zv
