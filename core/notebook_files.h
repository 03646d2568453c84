// Files and open notebooks: opening a notebook file into a new window (or bringing the window
// that already shows it to the front), new notebooks, saving through the atomic save, the Save
// and Save As commands, and autosave, which writes a recovery copy beside the notebook.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

class NotebookDoc;
class NotebookView;
class oIStream;
struct PathEntry;

constexpr int kErrEmptyFile = 816;
constexpr int kErrFileInUse = 808;
constexpr int kErrTooDeepToSave = 904;
constexpr int kStrOpenPrompt = 549;
constexpr int kStrSavePrompt = 560;
constexpr int kStrDeclarations = 556;
constexpr int kStrOpenRecoveryCopy = 1450;
constexpr int kStrOpenKeptCopy = 908;
constexpr uint64_t kAutosaveThreshold = 10000;
constexpr char kTemplateName[] = "NewNote.zvn";

// The notebook an open is reading and encoding, null when none runs. Its window shows nothing
// and takes nothing until the open ends; meanwhile the open's poll lets the other windows answer
// (PollState::serveWindows).
NotebookView* ViewBeingOpened();

// Whether two paths name the same file, compared without regard to letter case.
bool PathsEqual(const char* a, const char* b);
// The view already showing path, or null.
NotebookView* FindViewOfPath(const char* path);

// A new notebook: the template in the program's folder opened as an untitled copy, or, without
// one, an untitled notebook with the built-in declarations section.
NotebookView* NewNotebook();
void MakeDeclarationsSection(NotebookDoc& doc);
// The open dialog (through the host), then OpenNotebookByPath; failures are shown.
NotebookView* OpenNotebookDialog();
// The window already showing path comes to the front. Otherwise a translation table is not
// opened (null) and anything else is read as a notebook, as an untitled copy when asCopy is set
// or the file is a template (.zvt). Header failures are raised; body failures close the window,
// show the alert and give null (with Force Open the window stays with what was read).
NotebookView* OpenNotebookByPath(const char* path, bool asCopy);
NotebookView* OpenNotebookFile(const char* path, bool asCopy);
// The same over any input stream (a file's, or embedded notebook text in memory); path names the
// view. A view opened as a copy holds no file.
NotebookView* OpenNotebookStream(oIStream& in, const char* path, bool asCopy);
NotebookView* ReadNotebookOrClose(NotebookView* view);
// Encodes the notebook read, lays it out and brings it to the front. A notebook whose records
// nest deeper than a save can write is refused with 904: its view is closed and false returned
// (with Force Open it stays, so that the deepest rows can be deleted).
bool FinishOpenedView(NotebookView* view);

// The path a save of a notebook to path writes: path with the extension of the notebook's type
// ('P' when it contains ".zvp", 't' with Force Open, else 'n').
std::string PathAsSaved(const std::string& path);
// Writes the notebook to path through a temporary file that replaces it only when complete. A
// locked notebook is refused (826). The path first gets the extension of its type (PathAsSaved),
// so the file written is the one later saves reach. A failure is shown and false returned; the
// old file is then untouched. With `agreed`, a file at path no longer in that state (changed on
// disk while the save ran) is left as it is.
bool SaveNotebookFile(NotebookDoc& doc, std::string& path, NotebookView* view,
                      const PathEntry* agreed = nullptr);
// Lets go of the held file, saves to path, holds the view's own path again (606 when it cannot).
bool SaveViewFile(NotebookView* view, std::string& path);
// Saves to the view's own path (corrected in place); the edit count becomes 0. The file there is
// replaced only in the state the user agreed to save over (see kErrChangedWhileSaving).
bool SaveViewToItsPath(NotebookView* view);
bool SaveFrontNotebook();
bool SaveFrontNotebookAs();
// The save dialog on the front view's path; the view takes the chosen path and is no longer
// untitled. False when there is no front view or the dialog was cancelled.
bool ChooseSavePath(int promptId);

// Writes the view's notebook to the recovery path of its file, as it stands (never over the
// notebook itself, whose path and held file stay as they are). Failures are raised.
void WriteRecoveryCopy(NotebookView* view);
// One idle tick of the document's autosave: nothing when its "AutoSave" is off (false);
// otherwise its idle ticks go up by one and every view whose document's edit count times idle
// ticks exceeds 10000 gets a recovery copy beside its file (never over the notebook itself) and
// its edit count restarts. Untitled and locked notebooks are skipped.
bool AutosaveTick(NotebookDoc& doc);
// Opens the notebook at path. Leftovers of killed saves are dealt with first: their temporary
// files are removed (see RemoveStaleTemporaryFiles); when autosave left a recovery copy newer
// than the notebook, or else a killed save left the notebook's old content in a kept copy, the
// user is asked whether to open that copy instead. The recovered notebook keeps the notebook's
// path and counts as changed, so the notebook's file is written only when the user saves; a
// kept copy opened is removed by that save. Failures are raised.
NotebookView* OpenNotebookOrItsRecovery(const char* path);
bool AutosaveDue(const NotebookDoc& doc);

}  // namespace zv
