// Picture records: a picture inside exprcode text (after the introducer "`g", closed by "}") as
// typed records, each with two compact counts and its data as raw printable bytes or base-85
// groups, ended by the record '9'. Every line break inside the records is a framed copy of the
// enclosing text's line prefix (the prefix pair: "|", the prefix, "|"), which the reader skips.
// The text is outside input: every count is bounded before anything is allocated, and a damaged
// sequence raises 617 (635 for damaged PNG data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class oIStream;
class PictureObject;
class stream;

constexpr int kErrPictureData = 617;
// The most data one record may hold.
constexpr int32_t kMaxPictureRecordBytes = 32 << 20;

// The switches each exprcode writing sets, and what the last size record read said.
struct PictureRecordContext {
  bool nativeSwitch = false;  // write the native record ('D' or 'M') first
  bool pngSwitch = false;     // write the PNG record after the size record
  int32_t recordWidth = 0;
  int32_t recordHeight = 0;
};
PictureRecordContext& PictureRecords();

// The whole sequence for one picture; `linePrefix` null or empty gives the prefix pair "||".
void WritePictureRecords(stream& out, const char* linePrefix, PictureObject& picture);

// Reads records up to the end of the sequence; the picture of the first record that gives one.
std::unique_ptr<PictureObject> ReadPictureRecords(oIStream& in);

}  // namespace zv
