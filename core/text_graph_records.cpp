// Graphs and plots as records of the notebook text format: each graph's box, flags, pop-up
// choices and view, each plot's choices and colour, and with the graph-cache mode the plots'
// cached samples and meshes, so that a graph read back draws as it was saved.
#include "base/interrupt_poll.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/notebook_doc.h"
#include "core/streams.h"
#include "core/text_output.h"

namespace zv {
namespace {

// Written in place of x for a curve sample that is not drawn; it is the lowest value a 16-bit
// field can hold.
constexpr int16_t kNoSampleX = -32768;

stream& Out() { return CurrentTextWriter().out; }

// The graph flags as the file has them: bit 3 names the running animation, or the one read as
// running that has not been started yet.
int FileFlags(ObjHandle graph) {
  const GraphFields& g = GraphOf(graph);
  const NotebookDoc* doc = DocOfObj(graph);
  // A graph without a document counts as not running, so bit 3 stays clear.
  const bool running =
      doc && (doc->animatingGraph == graph || doc->animationToResume == graph);
  // The bits add up: a graph with its header shown that is also running gives 1 + 8 = 9. Bit 2 is
  // set when upTo is 0, not when it has a value.
  return ((g.flags & kGraphHeaderShown) ? 1 : 0) | ((g.flags & kGraphAnimated) ? 2 : 0) |
         (g.upTo.value == 0 ? 4 : 0) | (running ? 8 : 0);
}

void WriteGraphBox(ObjHandle graph) {
  const Zone& box = GraphOf(graph).box;
  Out().printf("%hd %hd %hd %hd", Short(box.top), Short(box.left), Short(box.bottom),
               Short(box.right));
}

// The children come first, then "~t" to end their list, then the outline record, the same closing
// order TextCaseTheory uses.
void WriteGraphChildren(ObjHandle graph) {
  PollInterrupt();
  WriteChildTexts(graph);
  Out().puts("~t");
  WriteOutlineRecord(graph);
}

}  // namespace

void TextGraph2D(ObjHandle graph) {
  const GraphFields& g = GraphOf(graph);
  Out().puts("~G");
  WriteGraphBox(graph);
  // Here the numbers start a line of their own after the box, while TextGraph3D keeps its flags on
  // the box's line.
  Out().printf("\n%hd %hd %hd %hd %hd\n", Short(FileFlags(graph)), Short(g.aspect.value),
               Short(g.resolution), Short(g.cropping.value), Short(g.speed.value));
  WriteGraphChildren(graph);
}

void TextGraph3D(ObjHandle graph) {
  const GraphFields& g = GraphOf(graph);
  Out().puts("~Z");
  WriteGraphBox(graph);
  Out().printf(" %hd\n", Short(FileFlags(graph)));
  for (const auto& row : g.view)
    Out().printf("%1.5f %1.5f %1.5f\n", static_cast<double>(row[0]), static_cast<double>(row[1]),
                 static_cast<double>(row[2]));
  // Cropping comes before resolution here, the reverse of TextGraph2D, so the two lists cannot
  // share one format.
  Out().printf("%hd %hd %hd %hd %hd ", Short(g.aspect.value), Short(g.perspective.value),
               Short(g.cropping.value), Short(g.resolution), Short(g.speed.value));
  // Only a graph that spins (or was read spinning and waits to spin again) has spin speeds.
  Out().printf("%hd %hd ? ?\n", Short(g.spin[0]), Short(g.spin[1]));
  WriteGraphChildren(graph);
}

namespace {

void WriteColour(ObjHandle plot) {
  // The mask keeps the low 24 bits, written in decimal: 0xFF0000 becomes 16711680.
  Out().printf("%ld ", static_cast<long>(ObjForeground(plot) & 0xFFFFFF));
}

// Fields are told apart by position alone, so each case keeps a fixed order, and a '?' holds the
// place of a field that has no value to write.
void WritePlotNumbers(ObjHandle plot) {
  const PopupChoice* c = PlotOf(plot).choice;
  switch (TypeOf(plot)) {
    case 'L':
      Out().printf("L%hd ", Short(c[0].value));
      WriteColour(plot);
      Out().puts("? ");
      break;
    case 'S':
      Out().printf("S%hd ? ", Short(c[0].value));
      WriteColour(plot);
      Out().puts("? ? ");
      break;
    case 'X':
      Out().printf("X%hd ", Short(c[0].value));
      WriteColour(plot);
      break;
    case 'Y':
      Out().printf("Y%hd %hd ? ? ", Short(c[0].value), Short(c[1].value));
      WriteColour(plot);
      break;
    case 'R':
      Out().puts("R");
      WriteColour(plot);
      Out().puts("? ");
      break;
    case 'F':
      Out().printf("F%hd %hd %hd %hd ? ? ", Short(c[0].value), Short(c[1].value), Short(c[2].value),
                   Short(c[3].value));
      WriteColour(plot);
      Out().puts("? ? ");
      break;
    case 'O':
      // The stored choice is written one lower: 1 goes out as 0.
      Out().printf("O%hd ? ? ", Short(c[0].value - 1));
      break;
    // Whatever the mapping, exactly three fields follow it, filled up with '?', so the length of
    // the record does not depend on the branch taken.
    default: {
      const int mapping = c[2].value;
      Out().printf("D%hd %hd %hd ", Short(c[0].value), Short(c[1].value), Short(mapping));
      if (mapping == kMappingSolid) {
        WriteColour(plot);
        Out().puts("? ? ");
      } else if (mapping == kMappingGradient) {
        WriteColour(plot);
        // The second number is choice 3 cut to 24 bits like the plot's colour, whereas the custom
        // and direct mappings write the same choice as a 16-bit number.
        Out().printf("%ld ? ", static_cast<long>(c[3].value & 0xFFFFFF));
      } else if (mapping == kMappingCustom || mapping == kMappingDirect) {
        Out().printf("%hd ? ? ", Short(c[3].value));
      } else {
        Out().puts("? ? ? ");
      }
      break;
    }
  }
}

// The header is a copy and the samples are looked up again for each line, so no pointer into them
// is held across PollInterrupt.
void WriteCurveSamples(ObjHandle samples) {
  const CurveSamplesHeader header = SamplesHeader(samples);
  Out().printf("~gc%d %ld ? ", static_cast<int>(header.state), static_cast<long>(header.count));
  for (int i = 0; i < header.count; ++i) {
    if (i % 256 == 0) PollInterrupt();
    const CurveSample s = SamplesOf(samples)[i];
    // A sample that is invalid or marks a break loses only its x: one at x 120 is written with
    // -32768, its parameter, y and z unchanged.
    const bool drawn = (s.flags & kSampleValid) && !(s.flags & kSampleBreak);
    Out().printf("%ld %hd %hd %hd\n", static_cast<long>(s.parameter), drawn ? s.x : kNoSampleX, s.y,
                 s.z);
  }
}

void WriteMeshGrid(ObjHandle mesh) {
  const MeshGridHeader header = MeshHeader(mesh);
  // %Lg keeps six significant digits, so a range end of 0.1234567 is written as 0.123457.
  Out().printf("~gs%hd %hd %Lg %Lg ? ", Short(header.rows), Short(header.columns),
               static_cast<long double>(header.range[0]),
               static_cast<long double>(header.range[1]));
  // The grid is written as one flat run of rows times columns lines: 3 rows of 4 columns give 12.
  const int points = header.rows * header.columns;
  for (int i = 0; i < points; ++i) {
    if (i % 256 == 0) PollInterrupt();
    const MeshPoint p = MeshPointsOf(mesh)[i];
    // The word goes through a signed 32-bit type, so one with its top bit set is written as a
    // negative number: 0xFFFFFFFF as -1.
    Out().printf("%ld %hd %hd %hd\n", static_cast<long>(static_cast<int32_t>(p.word)), p.x, p.y,
                 p.z);
  }
}

// An 'R' plot writes one "~gc" record for each of its curves. The other types keep their data in
// child 0, a mesh for 'D' and 'O' and curve samples for the rest; without that child nothing is
// written.
void WritePlotCache(ObjHandle plot) {
  const ObjType type = TypeOf(plot);
  if (type == 'R') {
    const GridCurveCache cache(plot);
    for (int i = 0, n = cache.CurveCount(); i < n; ++i) WriteCurveSamples(cache.Curve(i));
  } else if (ObjHandle data = ChildAt(plot, 0)) {
    if (type == 'D' || type == 'O') {
      WriteMeshGrid(data);
    } else {
      WriteCurveSamples(data);
    }
  }
}

}  // namespace

// The letter that WritePlotNumbers writes first completes the record mark begun by '~'. The cache
// goes last, after the outline record, so leaving it out changes nothing before it.
void TextPlot(ObjHandle plot) {
  Out().putc('~');
  WritePlotNumbers(plot);
  PollInterrupt();
  WriteParenthesizedChildren(plot, FirstChildIndex(plot), ChildCount(plot));
  WriteOutlineRecord(plot);
  if (CurrentTextWriter().modes.withGraphCache) WritePlotCache(plot);
}

}  // namespace zv
