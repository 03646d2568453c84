#include "shell/app/graph_export.h"

#include <memory>
#include <string>

#include "base/app_text.h"
#include "base/errors.h"
#include "core/objects.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_root.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"
#include "shell/ui/file_dialogs.h"

namespace zv {
namespace {

constexpr int kStrEpsName = 561;
constexpr int kStrSaveEps = 563;
constexpr int kStrMetafileName = 567;
constexpr int kStrSaveMetafile = 569;

// The current graph (784 without one) and the file the user names for it, proposed as `name`;
// false when the dialog was cancelled.
bool ChooseGraphFile(int name, int title, ObjHandle& graph, std::string& path) {
  graph = FindCurrentGraph();
  if (!graph) Fail(kErrNoGraphToExport);
  path = AppText(name);
  return AskSaveFileName(AppText(title), path);
}

}  // namespace

void ExportGraphEpsCommand(int) {
  ObjHandle graph;
  std::string path;
  if (ChooseGraphFile(kStrEpsName, kStrSaveEps, graph, path)) WriteGraphEps(graph, path);
}

void ExportGraphPictureCommand(int) {
  ObjHandle graph;
  std::string path;
  if (!ChooseGraphFile(kStrMetafileName, kStrSaveMetafile, graph, path)) return;
  std::unique_ptr<PictureObject> picture = GraphPict(graph);
  SavePictureFile(path, *picture);
}

}  // namespace zv
