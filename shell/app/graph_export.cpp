/*
 * Writes the current graph, or its animation, to a file the user names. The still exports go
 * through ChooseGraphFile, which finds the graph and asks for the name before any output is made,
 * and then hand both to the writer of their format. The animation command works the other way
 * round: it picks a writer by command code and renders the frames before it asks. Either way a
 * cancelled dialog writes nothing.
 */
#include "shell/app/graph_export.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "base/errors.h"
#include "core/objects.h"
#include "graphs/graph_animation.h"
#include "graphs/graph_drawing.h"
#include "graphs/graph_record_ops.h"
#include "graphs/graph_root.h"
#include "graphs/graph_vrml.h"
#include "platform/win/win.h"
#include "ports/pictures/gif_animation.h"
#include "ports/pictures/mng_animation.h"
#include "ports/pictures/movie_animation.h"
#include "ports/pictures/picture_exchange.h"
#include "ports/pictures/picture_object.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/file_dialogs.h"

namespace zv {
namespace {

// Text ids for AppText, paired as proposed file name and dialog title; the three animation names
// share the title 7431.
constexpr int kStrEpsName = 561;
constexpr int kStrSaveEps = 563;
constexpr int kStrVrmlName = 564;
constexpr int kStrSaveVrml = 566;
constexpr int kStrMetafileName = 567;
constexpr int kStrSaveMetafile = 569;
constexpr int kStrGifAnimationName = 7430;
constexpr int kStrSaveAnimation = 7431;
constexpr int kStrMngAnimationName = 7432;
constexpr int kStrMovieAnimationName = 7433;

using AnimationWriter = void (*)(const std::string& path, std::span<BitmapPort* const> frames,
                                 int ticks);

// One Save Animation item: the file name it proposes and the writer of its form.
struct AnimationForm {
  int menuItem;
  int name;
  AnimationWriter write;
};
// Searched by menu item, so the order of the rows does not matter. The GIF item is 31 x 256 + 3 =
// 7939, and its command code is 65536 + 7939 = 73475.
constexpr AnimationForm kAnimationForms[] = {
    {kMenuAnimationMovie, kStrMovieAnimationName, WriteQuickTimeMovie},
    {kMenuAnimationMng, kStrMngAnimationName, WriteMngAnimation},
    {kMenuAnimationGif, kStrGifAnimationName, WriteAnimatedGif},
};

const AnimationForm& AnimationFormOf(int code) {
  for (const AnimationForm& form : kAnimationForms)
    if (MenuOnlyCommand(form.menuItem) == code) return form;
  AssertionFailure("SaveAnimationCommand");
}

// The current graph (784 without one) and the file the user names for it, proposed as `name`;
// false when the dialog was cancelled.
bool ChooseGraphFile(int name, int title, ObjHandle& graph, std::string& path) {
  // The graph is looked up first, so that a missing one fails before a dialog appears.
  graph = FindCurrentGraph();
  if (!graph) Fail(kErrNoGraphToExport);
  path = AppText(name);
  return AskSaveFileName(AppText(title), path);
}

}  // namespace

void ExportGraphEpsCommand(int code) {
  // GetKeyState is negative while a key is down; both keys must be held.
  const bool illustrator =
      code == MenuOnlyCommand(kMenuExportAiEps) ||
      (win::GetKeyState(win::VK_CONTROL) < 0 && win::GetKeyState(win::VK_MENU) < 0);
  ObjHandle graph;
  std::string path;
  if (ChooseGraphFile(kStrEpsName, kStrSaveEps, graph, path))
    WriteGraphEps(graph, path, illustrator);
}

void ExportGraphVrmlCommand(int) {
  ObjHandle graph;
  std::string path;
  if (ChooseGraphFile(kStrVrmlName, kStrSaveVrml, graph, path)) WriteVrmlFile(graph, path);
}

void ExportGraphPictureCommand(int) {
  ObjHandle graph;
  std::string path;
  if (!ChooseGraphFile(kStrMetafileName, kStrSaveMetafile, graph, path)) return;
  std::unique_ptr<PictureObject> picture = GraphPict(graph);
  SavePictureFile(path, *picture);
}

void SaveAnimationCommand(int code) {
  const AnimationForm& form = AnimationFormOf(code);
  // The frames and their timing are ready before the dialog opens, so a failure in rendering comes
  // before the user is asked for a name.
  const std::vector<BitmapPort*> frames = RenderAllAnimationFrames(FindCurrentGraph());
  const int ticks = FrameTicks(gAnimatingGraph);
  std::string path = AppText(form.name);
  if (AskSaveFileName(AppText(kStrSaveAnimation), path)) form.write(path, frames, ticks);
}

}  // namespace zv
