// The notebook reader: rebuilds an object tree from notebook text. It parses no expressions:
// each plain byte of the body is typed into the current selection as the user's key would be
// (ViewServices::TypeNotebookKey), while each '~' (or 0xFF) starts a record that is decoded by
// its letter once for every selected entry. A record makes a proposition, theory, graph or plot
// with empty slots after the entry's proposition and selects its first slot, so that the text
// after it fills the slot; other records set fields of what is selected.
//
// Files are untrusted: every count, length, level and depth is bounded by its field's range and
// by the input left, and a bad file raises 617 (with Force Open numbers are clamped instead).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/file_errors.h"
#include "core/objects.h"
#include "core/selection.h"

namespace zv {

class oIStream;

constexpr int kErrPcTextFile = 815;
constexpr int kErrNewerFile = 813;
constexpr int kErrOlderFile = 814;
constexpr int kErrBadDependency = 756;
constexpr int kErrUnknownBuiltin = 679;
// The deepest nesting of theories and graphs a file may open, and of brackets typed inside one
// expression; deeper text is a data error, so that the recursive operations on the tree that
// was read cannot run out of stack.
constexpr int kMaxReaderDepth = 64;
constexpr int kMaxBracketDepth = 400;

// Where the records of one selected entry go.
struct ReaderPlace {
  ObjHandle container;
  int baseIndex;
  int baseLevel;
  int depth;  // theories and graphs opened and not yet closed
};

struct ReaderState {
  bool reading = false;    // cleared by the end record
  bool wholeBody = false;  // a notebook's body, not a pasted fragment
  // Propositions read are journalled as inserted, so that Undo takes a paste back.
  bool journalInserts = false;
  int fileVersion = 0;
  bool version100 = false;
  bool upTo110 = false;
  bool upTo150 = false;
  int currentEntry = 0;
  int bracketDepth = 0;  // '(' less ')' typed since the last record
  // A theory or graph closed while still empty: records after it go after it, not into it.
  ObjHandle closedEmpty;
  ReaderPlace places[kMaxSelEntries] = {};
  // The stream being read (see ReadingFrom); while a locked section is open, the filter that
  // unscrambles the stream beneath it.
  oIStream* in = nullptr;
  std::unique_ptr<oIStream> lockFilter;
  oIStream* beneathLock = nullptr;
};

extern bool gForceOpen;
ReaderState& Reader();
ReaderPlace& CurrentPlace();

// Makes in the stream the reader reads for the scope's length; at its end a locked section still
// open is left and the stream read before comes back.
class ReadingFrom {
 public:
  explicit ReadingFrom(oIStream& in);
  ~ReadingFrom();
  ReadingFrom(const ReadingFrom&) = delete;
  ReadingFrom& operator=(const ReadingFrom&) = delete;

 private:
  oIStream* outer_;
};
// The stream being read; reading outside a ReadingFrom stops the program.
oIStream& ReaderStream();

// ---- Tokens (core/reader_tokens.cpp)
// Reads n tokens into buffer (room bytes): each token with the byte that ended it (a space, a
// line end, or nothing at the end of the stream), then a NUL. Leading blanks and line ends are
// skipped; the end of the stream before a token raises 617. A token that reaches room - 3 bytes
// raises 617; with Force Open it is cut there and no more tokens are read.
void ReadTokens(char* buffer, int n, size_t room);
// A text in double quotes, or one running to the next blank; the closing quote and the byte
// after it, or the blank, are consumed. A text longer than room - 1 raises 617.
void ReadQuotedString(char* buffer, size_t room);
// One number token in [low, high]; '?' gives low. Outside: 617, or clamped with Force Open. A
// token that is not a number is a data error.
int16_t ReadShortInRange(int low, int high);
int32_t ReadLongInRange(int32_t low, int32_t high);
// One number token as a double ('?' gives 0).
double ReadRealToken();
// Skips one token.
void SkipToken();
// Reads up to the next line end (consumed) or the end of the stream.
void SkipLine();
// The next byte; the end of the stream raises 617.
int ReadByteOrFail();

// ---- Header records (core/header_records.cpp)
struct WindowRecord {
  int32_t top, left, bottom, right;
  int32_t verticalScroll, scrollableHeight, horizontalScroll, scrollableWidth;
};
// The two numbers of a version record; warns of newer (813) and older (814) writers and sets the
// compatibility flags.
void ReadFormatVersion();
// ReadFormatVersion, then the author fields up to the next '~' (each cut to 31 characters).
void ReadAuthorFields(char* name, char* address);
void ReadWindowRecord(WindowRecord& window);
// The record handlers 'v', 'w' and 'f'.
void DecodeVersionRecord(const SelEntry& entry);
void DecodeWindowRecord(const SelEntry& entry);
void DecodeSettingsRecord(const SelEntry& entry);

// ---- The reading loop (core/notebook_reader.cpp)
using DecodeHandler = void (*)(const SelEntry& entry);
// The handler of record letter '@' to 'w'; other subsystems register theirs (graphs, comments).
void RegisterDecodeHandler(char letter, DecodeHandler handler);
// Reads a whole body into the current document: typing in the linear mode, the compatibility
// flags cleared after, every object marked for layout and the selection emptied. Failures are
// raised again after the clean-up.
void LoadNotebookBody();
// The reading loop over ReaderStream() into the current selection.
void ReadNotebookStream();
void DecodeRecordGroup();
void DecodeRecord(const SelEntry& entry);
// Counts a typed byte's bracket into Reader().bracketDepth; brackets nested deeper than the
// reader allows are a data error.
void CountBracket(int c);

// ---- Pieces the record handlers share (core/reader_records.cpp)
// Inserts prop (taken over) after the entry's proposition, or into it when it is an empty
// container, at the entry's level.
void InsertReadProp(ObjHandle prop, const SelEntry& entry);
// Selects obj's first empty slot whole (obj itself when it has none).
void SelectFirstSlot(ObjHandle obj);
void SelectAgain(const SelEntry& entry);
void RegisterPropositionDecoders();
void RegisterGraphDecoders();
// Leaves a locked section still open (a body that failed inside one): the filter is dropped and
// the stream beneath it is read again.
void EndLockedSection();

}  // namespace zv
