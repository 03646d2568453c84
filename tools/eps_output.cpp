/*
 * Draws a picture as Encapsulated PostScript by running one callback twice on fresh ports. The
 * first pass goes to a stream that is then dropped and fills the shared PSContext().drawnFonts.
 * Those fonts are noted before the second pass writes the file, so the callback must draw the same
 * both times.
 */
#include "tools/eps_output.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "core/streams.h"
#include "ports/postscript/ps_port.h"

namespace zv {
namespace {

void DrawInto(stream& out, const Zone& zone, int32_t scale, const std::function<void(oGr&)>& draw) {
  std::unique_ptr<oPostScriptPort> port(NewPostScriptPort(out, zone, nullptr, nullptr, scale, 0, true, true));
  draw(*port);
}

}  // namespace

bool WriteEpsFile(const char* path, const Zone& zone, int32_t scale, const std::function<void(oGr&)>& draw) {
  PSContext().mode = kPSEncapsulated;
  const int failure = RunGuarded([&] {
    PSContext().drawnFonts.clear();
    stream counter;
    DrawInto(counter, zone, scale, draw);
    ClearUsedFonts();
    // A copy, so the loop does not lean on the shared list while fonts are noted.
    const std::vector<int> fonts = PSContext().drawnFonts;
    for (int font : fonts) NoteUsedFont(font);
    // Opened only after the first pass, so a failure there leaves the path untouched.
    auto file = NewFileOutStream(path, false);
    DrawInto(*file, zone, scale, draw);
    file->close();
  });
  if (failure != 0) std::fprintf(stderr, "could not write %s (error %d)\n", path, failure);
  return failure == 0;
}

}  // namespace zv
