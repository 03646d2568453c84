// The tagged-record reader: runs a line-oriented file whose records each begin with a
// two-character tag (optionally written "%%" + tag), calling the handler registered for the tag.
// The translation-table loader registers its tags here before it reads a table.
#pragma once

#include <memory>

#include "core/input_streams.h"

namespace zv {

constexpr int kMaxReaderHandlers = 63;

// Reads the body of one record from the stream, which stands right after the tag.
using ReaderHandler = void (*)(oIStream& stream);

// Empties the table.
void ResetReaderHandlers();
// Adds a handler for the first two characters of tag. More than 63 handlers stop the program
// ("oInstallReaderHandler()").
void oInstallReaderHandler(const char* tag, ReaderHandler handler);

// Reads the whole stream record by record: line ends between records are skipped, a tag without a
// handler is ignored (reading goes on right after it), and the interrupt poll runs after each
// record. The stream is destroyed in every case; a failure while reading (a handler's data error,
// the user's Escape) is raised again afterwards.
void RunReaderHandlers(std::unique_ptr<oIStream> stream);

}  // namespace zv
