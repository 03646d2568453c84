/*
 * Turns the surface plots of a graph into the text of a VRML scene. WriteVrmlFile has the graph
 * rendered first, because the meshes read later are filled in by that drawing, and only then opens
 * the file and writes camera, material binding, lights and surfaces inside one outer Separator.
 * Lights and surfaces both reach the plots through ForEachSurface, whose callback decides whether
 * the walk goes on. The loops over plots, points and cells poll for an interrupt, so a large mesh
 * can be cancelled midway.
 */
#include "graphs/graph_vrml.h"

#include <memory>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/containers.h"
#include "core/graph_records.h"
#include "core/streams.h"
#include "graphs/fixed_point.h"
#include "graphs/graph_drawing.h"
#include "graphs/surface_cells.h"
#include "ports/bitmap_port.h"
#include "ports/colours.h"

namespace zv {
namespace {

// A fixed-point coordinate of kFixedOne lands at 40 and half of it at 20.
constexpr double kCubeHalf = 40.0;
// About 1/255: a colour byte of 255 prints as 1.00 and 128 as 0.50.
constexpr double kByteUnit = 0.0039216;

const char* const kOpaqueLights[] = {
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 1 1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 -1 1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 -1 -1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 1 -1 }",
};
const char* const kIlluminatedLights[] = {
    "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction 1 1 1 }",
    "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction -1 -1 -1 }",
};
const char* const kAprilLights[] = {
    "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction 1 0 0 }",
    "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction -1 0 0 }",
    "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 1 0 }",
    "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 -1 0 }",
    "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 1 }",
    "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 -1 }",
};
const char* const kJulyLights[] = {
    "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction 1 0 0 }",
    "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction -1 0 0 }",
    "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 1 0 }",
    "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 -1 0 }",
    "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 1 }",
    "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 -1 }",
};

// Runs body for each surface plot of the container in order, nested containers depth first,
// until body returns true; whether it did.
template <class Body>
bool ForEachSurface(ObjHandle container, Body&& body) {
  for (int i = FirstProp(container); i < ChildCount(container); ++i) {
    PollInterrupt();
    ObjHandle prop = ChildAt(container, i);
    // A surface is handed to body and not searched further; a true from a nested container ends
    // the walk at every level above it.
    if (TypeOf(prop) == 'D' ? body(prop) : IsContainer(prop) && ForEachSurface(prop, body))
      return true;
  }
  return false;
}

template <size_t N>
void WriteLines(stream& out, const char* const (&lines)[N]) {
  for (const char* line : lines) out.writeln(line);
}

// The lights the first surface plot's "Optical" value chooses ("Opaque" without one).
void WriteVrmlLights(stream& out, ObjHandle graph) {
  int optical = kOpticalOpaque;
  ForEachSurface(graph, [&](ObjHandle plot) {
    optical = PlotOf(plot).choice[1].value;
    // Stops at the first surface; later plots have no say in the lights.
    return true;
  });
  switch (optical) {
    case 1:
    case 2:
    case kOpticalOpaque:
      WriteLines(out, kOpaqueLights);
      break;
    case kOpticalIlluminated:
      WriteLines(out, kIlluminatedLights);
      break;
    case kOpticalApril:
      WriteLines(out, kAprilLights);
      break;
    case kOpticalJuly:
      WriteLines(out, kJulyLights);
      break;
    // Any other value adds no lights, and the scene is written without them.
    default:
      break;
  }
}

// A coordinate of the cube; an undefined one is written as 0.
double CubeCoordinate(Fixed412 value) {
  return value == kFixedInvalid ? 0 : value * kCubeHalf / kFixedOne;
}

void WriteVrmlSurface(stream& out, ObjHandle plot) {
  ObjHandle grid = Slot(plot, kPlotDataWord).handle;
  // A plot without a mesh leaves no trace in the file, not even an empty Separator.
  if (!grid) return;
  const int rows = MeshHeader(grid).rows, columns = MeshHeader(grid).columns;
  const MeshPoint* points = MeshPointsOf(grid);
  out.writeln("Separator {");
  out.writeln("Coordinate3 { point [");
  // Points go out row by row, undefined ones included, so that point (i, j) has index i * columns
  // + j, which the faces below rely on.
  for (int k = 0; k < rows * columns; ++k) {
    PollInterrupt();
    const MeshPoint& p = points[k];
    out.printfln("%g %g %g,", static_cast<double>(static_cast<float>(CubeCoordinate(p.x))),
                 static_cast<double>(static_cast<float>(CubeCoordinate(p.y))), CubeCoordinate(p.z));
  }
  out.puts("] }\n\n");
  out.writeln("Material { diffuseColor [");
  // One colour per cell, taken from its corner (i, j); the colours of the last row and last column
  // of points go unused.
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j + 1 < columns; ++j) {
      PollInterrupt();
      const RGBColour c =
          UnpackRGBColor(static_cast<int32_t>(points[i * columns + j].word & 0x00FFFFFFu));
      out.printfln("%1.2f %1.2f %1.2f,", static_cast<double>(static_cast<float>(c.red * kByteUnit)),
                   static_cast<double>(static_cast<float>(c.green * kByteUnit)),
                   c.blue * kByteUnit);
    }
  out.puts("] }\n\n");
  out.writeln("IndexedFaceSet {");
  out.writeln("coordIndex [");
  // All first triangles are written before all second ones, in the same cell order as the colours.
  // A 3 by 3 mesh has 4 colours and 8 faces: faces 0 and 4 both belong to cell 0, so the colour
  // list, cycled, fits both passes.
  for (int half = 0; half < 2; ++half) {
    if (half == 1) out.putc('\n');
    for (int i = 0; i + 1 < rows; ++i)
      for (int j = 0; j + 1 < columns; ++j) {
        PollInterrupt();
        // With 3 columns, cell (1, 0) has at = 3 and gives 3, 4, 7 and then 3, 7, 6: two triangles
        // sharing the diagonal 3-7 and wound the same way. The -1 ends each face.
        const long at = static_cast<long>(columns) * i + j;
        if (half == 0)
          out.printfln("%ld, %ld, %ld, -1,", at, at + 1, at + columns + 1);
        else
          out.printfln("%ld, %ld, %ld, -1,", at, at + columns + 1, at + columns);
      }
  }
  out.writeln("]");
  out.writeln("}");
  out.writeln("}");
}

// Every surface plot of the graph in order, nested containers depth first.
void WriteVrmlSurfaces(stream& out, ObjHandle graph) {
  ForEachSurface(graph, [&](ObjHandle plot) {
    WriteVrmlSurface(out, plot);
    return false;
  });
}

}  // namespace

void WriteVrmlFile(ObjHandle graph, const std::string& path) {
  if (!graph) Fail(kErrNoGraphToExport);
  // The surfaces' meshes are what a drawing of the graph computes.
  int failure = 0;
  // The image itself is not used. Rendering and its check come before the file is opened, so a
  // failure here leaves nothing written.
  std::unique_ptr<BitmapPort> drawn(RenderGraphImageWith(graph, {}, failure));
  FailIfError(failure);
  std::unique_ptr<oOFileStream> file = NewFileOutStream(path.c_str(), false);
  stream& out = *file;
  out.puts("#VRML V1.0 ascii\n\nSeparator {\n\n");
  out.writeln(
      "PerspectiveCamera { position 0 -80 40 orientation 1 0 0 1 focalDistance 100 heightAngle 1 "
      "}");
  // Set ahead of the surfaces so that each inherits it; without it their colour lists would not be
  // matched to faces.
  out.puts("MaterialBinding { value PER_FACE }\n\n");
  WriteVrmlLights(out, graph);
  WriteVrmlSurfaces(out, graph);
  out.puts("\n\n}\n\n");
  file->close();
}

}  // namespace zv
