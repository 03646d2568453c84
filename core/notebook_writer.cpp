/*
 * Saves a notebook as text: version record, window record, settings, body and end record, in that
 * order. WriteNotebookText drives the save and puts a scrambling filter in front of the output
 * when the document has a lock key. That key, or a tree walk that finds a record older readers do
 * not know, raises the format version on the first line. TryWritingNotebookBody sends the body
 * through the same text writer into a counting stream, so a failure shows without real output.
 */
#include "core/notebook_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "core/lock_streams.h"
#include "core/notebook_doc.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/view_services.h"

namespace zv {
namespace {

// Same shape as the record WriteWindowRecord prints: eight numbers, each followed by a space, and
// no line end.
constexpr char kNoWindowRecord[] = "~w143 5 289 549 0 0 0 0 ";

// The operand of obj through any parentheses around it.
ObjHandle ThroughParens(ObjHandle obj) {
  while (obj && TypeOf(obj) == '(' && ChildCount(obj) > 0) obj = ChildAt(obj, 0);
  return obj;
}

// Looks at obj alone; ScanFormatFeatures supplies the descent into its children.
bool NeedsNewerReader(ObjHandle obj) {
  switch (TypeOf(obj)) {
    case 'F':
    case 'Y': return true;
    case 'S': {
      int second = FirstChildIndex(obj) + 1;
      // A plot with fewer than two children has no second one to inspect, and ChildAt must not be
      // asked for it.
      if (second >= ChildCount(obj)) return false;
      ObjHandle points = ThroughParens(ChildAt(obj, second));
      return points && (TypeOf(points) == '*' || TypeOf(points) == 'm');
    }
    default: return false;
  }
}

// How a notebook's body is written: reals in full, conclusions with their steps, plots with
// their cached data when the graph-cache setting asks for it.
TextModes NotebookTextModes(const NotebookDoc& doc) {
  return TextModes{.roundNumbers = false,
                   .withSteps = true,
                   .withGraphCache = (doc.settings.graphCache & 1) != 0};
}

}  // namespace

void ProgramVersionDigits(char (&digits)[4]) {
  const char* text = LoadAppString(kStrProgramVersion);
  size_t length = text ? std::strlen(text) : 0;
  // Characters 0, 2 and 4 are taken, so "3.5.8" gives "358". A shorter text is filled up with '0':
  // "3.5" gives "350".
  for (int i = 0; i < 3; ++i) {
    size_t at = static_cast<size_t>(2 * i);
    digits[i] = at < length ? text[at] : '0';
  }
  digits[3] = '\0';
}

int ProgramVersion() {
  char digits[4];
  ProgramVersionDigits(digits);
  int version = 0;
  for (int i = 0; i < 3; ++i)
    version = version * 10 + (digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0);
  return version;
}

bool ScanFormatFeatures(ObjHandle obj) {
  // An explicit stack replaces recursion, so a deeply nested tree cannot exhaust the call stack.
  // The visiting order does not matter, because one hit settles the answer.
  std::vector<ObjHandle> pending;
  if (obj) pending.push_back(obj);
  while (!pending.empty()) {
    ObjHandle next = pending.back();
    pending.pop_back();
    if (NeedsNewerReader(next)) return true;
    for (int i = FirstChildIndex(next), count = ChildCount(next); i < count; ++i)
      if (ObjHandle child = ChildAt(next, i)) pending.push_back(child);
  }
  return false;
}

int NotebookFormatVersion(const NotebookDoc& doc) {
  // The key is tested first, so a locked notebook skips the tree walk.
  return doc.lockKey != 0 || ScanFormatFeatures(doc.root) ? kFormatVersionLocked : kFormatVersion;
}

void WriteHeaderHook(NotebookDoc&) {}

void WriteWindowRecord(stream& out, NotebookView* view) {
  WindowPlacement window;
  if (!view || !View().GetWindowPlacement(view, window)) {
    out.puts(kNoWindowRecord);
    return;
  }
  out.printf("~w%ld %ld %ld %ld ", static_cast<long>(window.top), static_cast<long>(window.left),
             static_cast<long>(window.height), static_cast<long>(window.width));
  // Negative scrollable sizes are written as 0, while the scroll positions go out unchanged.
  out.printf("%ld %ld %ld %ld ", static_cast<long>(window.verticalScroll),
             static_cast<long>(std::max(window.scrollableHeight, 0)),
             static_cast<long>(window.horizontalScroll),
             static_cast<long>(std::max(window.scrollableWidth, 0)));
}

void WriteNotebookText(stream& out, NotebookView* view, NotebookDoc& doc) {
  char digits[4];
  ProgramVersionDigits(digits);
  out.printf("~v%s %hd\n", digits, Short(NotebookFormatVersion(doc)));
  WriteHeaderHook(doc);
  WriteWindowRecord(out, view);
  // A locked notebook's settings and body go through the scrambling filter.
  std::unique_ptr<oOLockStream> filter;
  if (doc.lockKey != 0) {
    // The key record goes straight to out, before the filter exists, so it stays unscrambled. The
    // closing record below goes through the filter instead.
    out.printf("~k%ld ?\n", static_cast<long>(doc.lockKey));
    filter = NewLockOutStream(out, doc.lockKey);
  }
  stream& body = filter ? *filter : out;
  WriteNotebookSettings(body, doc.settings);
  WriteObjText(body, doc.root, NotebookTextModes(doc));
  if (filter) filter->puts("~k0 ?\n");
  out.puts("~e\n");
}

void TryWritingNotebookBody(NotebookDoc& doc) {
  stream measure;  // a bare stream only counts what it is given
  ObjHandle root = doc.root;
  for (int i = FirstChildIndex(root); i < ChildCount(root); ++i) {
    // Each child gets a fresh writer, so no depth or other writer state carries over from the
    // child before it.
    TextWriter writer(measure, NotebookTextModes(doc));
    writer.depth = 1;  // the root's own level, where a save starts its children
    TextObj(ChildAt(root, i), false);
  }
}

}  // namespace zv
