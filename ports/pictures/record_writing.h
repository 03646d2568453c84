// Writing one picture record: its head (the kind and two compact counts, between prefix pairs)
// and its data, as raw printable bytes in lines of 60 or as base-85 groups, twelve to a line. A
// line break inside a record is the prefix pair again (see picture_records.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv {

class stream;

// The data as base-85 groups of four bytes (the last group padded with zeros), each word read
// big- or little-endian.
void WriteAscii85Record(stream& out, const std::string& prefixPair, char kind, const uint8_t* data, size_t length,
                        bool bigEndian);
// The data as it stands (printable bytes).
void WriteRawRecord(stream& out, const std::string& prefixPair, char kind, const uint8_t* data, size_t length);

}  // namespace zv
