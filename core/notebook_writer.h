// The notebook text format around the body: the version record, the window record, the
// settings record with its escaped print header, the body written by the Text operation
// (core/text_output.h) and the end record. Written to the stream the caller gives; a file stream
// turns each line end into CR LF.
#pragma once

#include <cstdint>

#include "core/objects.h"

namespace zv {

class NotebookDoc;
class NotebookView;
class stream;
struct NotebookSettings;

constexpr int kStrProgramVersion = 581;
constexpr int kFormatVersion = 200;
constexpr int kFormatVersionLocked = 300;

// The program's version as three digits (the first, third and fifth characters of its version
// text, "358"), and as their number.
void ProgramVersionDigits(char (&digits)[4]);
int ProgramVersion();

// The oldest reader version that can read the document: 300 when it has a lock key or its tree
// holds a record that older readers do not know (ScanFormatFeatures), else 200.
int NotebookFormatVersion(const NotebookDoc& doc);
// Whether obj or any record below it is a vector-field plot, a tag plot, or a scatter plot
// whose second child (through any parentheses) is a product or a matrix.
bool ScanFormatFeatures(ObjHandle obj);

// Writes the whole notebook: version, window (of view, which may be null), settings, body and
// end records. The Text operation writes reals in full, conclusions with their steps and plots
// with their cached data when the graph-cache setting's bit 0 says so. A notebook with a lock
// key has its settings and body scrambled between the lock records (core/lock_streams.h).
void WriteNotebookText(stream& out, NotebookView* view, NotebookDoc& doc);
// Writes the notebook's body as WriteNotebookText would, into a stream that keeps nothing, and
// raises what that write raises: whether the notebook can be saved as it stands (604 where its
// records nest deeper than the writer goes). The records are written one by one, each at the
// depth a save writes it.
void TryWritingNotebookBody(NotebookDoc& doc);
// Called after the version line; writes nothing (the author fields are never written).
void WriteHeaderHook(NotebookDoc& doc);
// "~w" and the window's rectangle and scroll state; a fixed record without a window.
void WriteWindowRecord(stream& out, NotebookView* view);

// "~f" and every field of settings, over seven lines.
void WriteNotebookSettings(stream& out, const NotebookSettings& settings);
// The print header: the math font's class letter, then the text in double quotes with control
// characters, bytes of 128 or more, '\' and '"' written as '\' and two letters 'a' + nibble,
// lines continued by '\' and a line end after 60 columns.
void WriteEscapedString(stream& out, const NotebookSettings& settings);

}  // namespace zv
