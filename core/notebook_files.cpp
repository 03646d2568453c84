#include "core/notebook_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/app_text.h"
#include "base/errors.h"
#include "base/file_errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "base/path_shown.h"
#include "base/system_utils.h"
#include "core/builtin_names.h"
#include "core/comment_record.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declaration_hold.h"
#include "core/declarations.h"
#include "core/engine_services.h"
#include "core/file_save.h"
#include "core/file_system.h"
#include "core/file_types.h"
#include "core/input_streams.h"
#include "core/lock_streams.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/notebook_reader.h"
#include "core/notebook_view.h"
#include "core/notebook_writer.h"
#include "core/numbers.h"
#include "core/outline_rows.h"
#include "core/read_progress.h"
#include "core/statement_record.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/change_report.h"
#include "core/view_services.h"

namespace zv {
namespace {

constexpr int kStrChangedOnDisk = 903;
// "Opening: %s% of the notebook read.  Press Esc to stop opening it."
constexpr int kStrOpeningProgress = 1561;
constexpr int kRecordMarkAlternative = 0xFF;

// How far the header's search for its record marks goes: a file without them near its start is
// no notebook, and is refused without being read to its end (a file of zeros can be gigabytes).
constexpr int64_t kHeaderSearchLimit = int64_t{1} << 20;

// The header's bytes up to its window record, counted against kHeaderSearchLimit.
class HeaderSearch {
 public:
  // The next byte; 617 at the end or once the limit is reached.
  int Next() {
    if (++read_ > kHeaderSearchLimit) Fail(kErrDataError);
    return ReadByteOrFail();
  }
  // Skips to just after the next byte equal to mark.
  void SkipPast(int mark) {
    while (Next() != mark) {
    }
  }

 private:
  int64_t read_ = 0;
};

// The header of a file up to and including its window record.
void ReadNotebookHeader(char* name, char* address, WindowRecord& window) {
  int c = ReaderStream().getc();
  if (c == kEndOfStream) Fail(kErrEmptyFile);
  HeaderSearch search;
  if (c == 'x') c = search.Next();
  if (c == kRecordMarkAlternative) {
    if (search.Next() != 'v') Fail(kErrDataError);
    ReadFormatVersion();
    search.SkipPast(kRecordMarkAlternative);
  } else {
    if (c != '~') search.SkipPast('~');
    while (search.Next() != 'v') search.SkipPast('~');
    ReadAuthorFields(name, address);
  }
  search.SkipPast('w');
  ReadWindowRecord(window);
}

bool HoldFile(NotebookView* view) {
  view->heldFile = std::fopen(view->path, "a");
  return view->heldFile != nullptr;
}

void ReleaseHeldFile(NotebookView* view) {
  if (view->heldFile) std::fclose(view->heldFile);
  view->heldFile = nullptr;
}

// The whole notebook through a file stream; raises on any failure, leaving path untouched. With
// `agreed`, a file at path that is no longer in that state is left as it is.
void WriteNotebookFile(NotebookDoc& doc, const std::string& path, NotebookView* view,
                       const PathEntry* agreed = nullptr) {
  RefuseIfLocked(&doc);
  std::unique_ptr<oOFileStream> out = NewFileOutStream(path.c_str(), false);
  if (agreed != nullptr) out->ReplaceOnlyIf(*agreed);
  WriteNotebookText(*out, view, doc);
  out->close();
}

// A save over the file the notebook came from goes ahead only when nobody changed or replaced
// that file since it was opened or last saved here, or when the user says so. The state of the
// file the save may replace goes in `agreed`.
bool MaySaveOver(const NotebookView& view, PathEntry& agreed) {
  const PathEntry now = FileStateOf(view.path);
  agreed = now;
  if (view.untitled || !view.savedFile.exists) return true;
  if (!now.exists || SameFileState(now, view.savedFile)) return true;
  const std::string question = AppTextWith(kStrChangedOnDisk, view.path);
  const std::string caption = AppText(kStrAppName);
  return CurrentHost().MessageBox(question.c_str(), caption.c_str(), MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// The newest copy of old content that a save killed while it overwrote the notebook's file in
// place left beside it; empty when there is none.
std::string NewestKeptCopy(const char* path) {
  std::string newest;
  int64_t newestTime = 0;
  for (const std::string& copy : KeptCopiesOf(path)) {
    const PathEntry entry = FileStateOf(copy);
    if (entry.regular && (newest.empty() || entry.modifiedNs > newestTime)) {
      newest = copy;
      newestTime = entry.modifiedNs;
    }
  }
  return newest;
}

// Whether the notebook file at path ends with its end record, which a save writes last: a file
// that an unfinished save emptied or cut short does not.
bool NotebookFileIsWhole(const std::string& path) {
  static constexpr std::string_view kEnds[] = {"~e\r\n", "~e\n", "~e"};
  FileSystem& files = CurrentFileSystem();
  const PathEntry entry = FileStateOf(path);
  int fd = -1;
  if (!entry.regular || files.OpenRead(path.c_str(), fd) != 0) return false;
  char tail[4] = {};
  size_t got = 0;
  const int64_t from = std::max<int64_t>(entry.size - int64_t{sizeof tail}, 0);
  const bool read = files.Seek(fd, from) == 0 && files.Read(fd, tail, sizeof tail, got) == 0;
  files.Close(fd);
  const std::string_view text(tail, read ? got : 0);
  for (std::string_view end : kEnds)
    if (text.ends_with(end)) return true;
  return false;
}

// Asks whether to open a copy in place of the notebook: string questionId with paths inserted.
bool UserTakesCopy(int questionId, std::initializer_list<std::string> paths) {
  const std::string question = AppTextWith(questionId, paths);
  const std::string caption = AppText(kStrAppName);
  return CurrentHost().MessageBox(question.c_str(), caption.c_str(),
                                  MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Opens the notebook text in `copy` as the notebook at path: the window names the notebook and
// counts as changed, so the notebook's file is written only when the user saves.
NotebookView* OpenCopyAsNotebook(const std::string& copy, const char* path) {
  std::unique_ptr<oIFileStream> in = NewFileInStream(copy.c_str());
  NotebookView* view = OpenNotebookStream(*in, path, false);
  if (view != nullptr) view->doc->modified = 1;
  return view;
}

// The open that runs: the view it reads into, kept here while the open lasts.
NotebookView*& OpeningView() {
  static NotebookView* view = nullptr;
  return view;
}

// An open's lifetime, from its view's making: the view is the one being opened and the poll
// serves the windows meanwhile.
class OpenRunning {
 public:
  explicit OpenRunning(NotebookView* view)
      : outerView_(OpeningView()), outerServing_(Poll().serveWindows) {
    OpeningView() = view;
    Poll().serveWindows = true;
    View().OpenBegins();
  }
  ~OpenRunning() {
    OpeningView() = outerView_;
    Poll().serveWindows = outerServing_;
    View().OpenEnds();
  }
  OpenRunning(const OpenRunning&) = delete;
  OpenRunning& operator=(const OpenRunning&) = delete;

 private:
  NotebookView* outerView_;
  bool outerServing_;
};

// Closes the window of a view whose open failed: from then on no open runs in it.
void CloseFailedOpen(NotebookView* view) {
  if (OpeningView() == view) {
    OpeningView() = nullptr;
    Poll().serveWindows = false;
    View().OpenStopped();
  }
  delete view;
}

// The empty slot of the root's last proposition, when that is an assumption of one.
ObjHandle TrailingEmptySlot(ObjHandle root) {
  if (PropCount(root) == 0) return kNoObj;
  ObjHandle last = ChildAt(root, ChildCount(root) - 1);
  if (TypeOf(last) != 'A' || ChildCount(last) == 0) return kNoObj;
  ObjHandle expr = ChildAt(last, 0);
  return expr && TypeOf(expr) == '?' ? expr : kNoObj;
}

}  // namespace

bool PathsEqual(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

NotebookView* ViewBeingOpened() { return OpeningView(); }

NotebookView* FindViewOfPath(const char* path) {
  PtrList& views = ViewList();
  for (void* item = views.first(); item; item = views.next()) {
    auto* view = static_cast<NotebookView*>(item);
    if (!view->untitled && PathsEqual(view->path, path)) return view;
  }
  return nullptr;
}

NotebookView* OpenNotebookByPath(const char* path, bool asCopy) {
  if (NotebookView* open = FindViewOfPath(path)) {
    View().BringViewToFront(open);
    return open;
  }
  char type = FileTypeOfPath(path);
  if (type == 'c') return nullptr;
  return OpenNotebookFile(path, asCopy || type == 'N');
}

NotebookView* OpenNotebookFile(const char* path, bool asCopy) {
  std::unique_ptr<oIFileStream> in = NewFileInStream(path);
  ProgressInStream progress(*in, FileStateOf(path).size, kStrOpeningProgress);
  return OpenNotebookStream(progress, path, asCopy);
}

NotebookView* OpenNotebookStream(oIStream& in, const char* path, bool asCopy) {
  ReadingFrom reading(in);
  char name[kAuthorFieldSize] = {}, address[kAuthorFieldSize] = {};
  WindowRecord window{};
  ReadNotebookHeader(name, address, window);
  NotebookView* view = NewNotebookDocAndView(path, asCopy);
  const OpenRunning running(view);
  std::memcpy(view->doc->authorName, name, sizeof name);
  std::memcpy(view->doc->authorAddress, address, sizeof address);
  View().PlaceNewView(view, window.top, window.left, window.bottom, window.right);
  view->scrollToShow = ZonePoint{window.horizontalScroll, window.verticalScroll};
  view = ReadNotebookOrClose(view);
  if (!view) return nullptr;
  if (!asCopy) {
    if (HoldFile(view)) {
      view->savedFile = FileStateOf(view->path);
    } else {
      view->untitled = 1;
      AlertById(kErrFileInUse);
    }
  }
  return FinishOpenedView(view) ? view : nullptr;
}

NotebookView* ReadNotebookOrClose(NotebookView* view) {
  NotebookDoc* doc = view->doc;
  SetCurrentNotebook(doc);
  ClearSelection();
  Select_Nowin(doc->root, kRangeWhole);
  int failure = RunGuarded([] { LoadNotebookBody(); });
  doc->modified = 0;
  ClearCurrentNotebook();
  if (failure == 0 || gForceOpen) return view;
  CloseFailedOpen(view);
  AlertById(failure);
  return nullptr;
}

bool FinishOpenedView(NotebookView* view) {
  NotebookDoc* doc = view->doc;
  SetCurrentNotebook(doc);
  int failure = 0;
  {
    // Encoding changes numbers and brackets all over the notebook: it is laid out once, below.
    DeferredRelayout deferred;
    // Opening asks nothing: a name the notebook does not declare stays undeclared, and the
    // first computation after the window is shown asks about it.
    DeclarationHold noQuestions;
    failure = RunGuarded([&] { Engine().ReEncodeAll(doc->root); });
  }
  // What opens must save: records nested deeper than the writer goes (counted once the names
  // are bound, as a save counts them) are refused here, not at the first save.
  const int written = failure == kErrRunawayRecursion || failure == kErrUserInterrupt
                          ? failure
                          : RunGuarded([&] { TryWritingNotebookBody(*doc); });
  const bool tooDeep = written == kErrRunawayRecursion;
  // Escape stops an open whole: the notebook's window goes, as when Escape stops its reading.
  if (written == kErrUserInterrupt) {
    ClearCurrentNotebook();
    CloseFailedOpen(view);
    AlertById(kErrUserInterrupt);
    return false;
  }
  if (failure != 0 && !tooDeep) AlertById(failure);
  if (tooDeep && !gForceOpen) {
    ClearCurrentNotebook();
    CloseFailedOpen(view);
    AlertById(kErrTooDeepToSave);
    return false;
  }
  if (ObjHandle slot = TrailingEmptySlot(doc->root)) {
    ClearSelection();
    Select_Nowin(slot, kRangeWhole);
  }
  Changes().Relayout(doc->root);
  ClearCurrentNotebook();
  View().BringViewToFront(view);
  if (tooDeep) AlertById(kErrTooDeepToSave);
  return true;
}

void MakeDeclarationsSection(NotebookDoc& doc) {
  ObjHandle root = doc.root;
  // The declarations stand folded under a comment at the top.
  if (ObjHandle comment = NewCommentFromText(LoadAppString(kStrDeclarations))) {
    Hdr(comment).flags |= kObjCollapsed;
    AppendProp(comment, root);
  }
  // Each goes to the top, so they end up in the order x, y, z, a, c, n, k, then the built-ins
  // pi, sin, cos, log (base 10) and the differential d.
  static constexpr int kBuiltins[] = {kBuiltinDifferential, kBuiltinLog, kBuiltinCos,
                                      kBuiltinSin, kBuiltinPi};
  for (int id : kBuiltins) DeclareBuiltin(root, id);
  struct Name {
    const char* text;
    int kind;
  };
  static constexpr Name kNames[] = {{"k", kKindVariable}, {"n", kKindConstant},
                                     {"c", kKindConstant}, {"a", kKindVariable},
                                     {"z", kKindVariable}, {"y", kKindVariable},
                                     {"x", kKindVariable}};
  for (const Name& name : kNames) NewDeclarationByName(name.text, name.kind, root);
  ObjHandle statement = NewAssumption(NewQuestion());
  AppendProp(statement, root);
  ClearSelList(doc.selection);
  SetSelEntry(doc.selection.entries[0], ChildAt(statement, 0), kRangeWhole);
}

NotebookView* NewNotebook() {
  std::string templatePath = CurrentHost().ProgramFilePath(kTemplateName);
  if (!templatePath.empty()) {
    NotebookView* view = nullptr;
    if (RunGuarded([&] { view = OpenNotebookByPath(templatePath.c_str(), true); }) == 0 && view)
      return view;
  }
  NotebookView* view = NewNotebookDocAndView(nullptr, true);
  view->doc->settings.symbolFontChoice = 0;
  SetCurrentNotebook(view->doc);
  // Its declarations are measured in its own style, not in that of the notebook used last.
  View().UseViewPort(view);
  MakeDeclarationsSection(*view->doc);
  view->doc->modified = 0;
  Engine().ReEncodeAll(view->doc->root);
  ClearCurrentNotebook();
  View().BringViewToFront(view);
  return view;
}

NotebookView* OpenNotebookDialog() {
  FileDialogRequest request;
  request.title = LoadAppString(kStrOpenPrompt);
  request.filter = BuildOpenFilter(nullptr);
  std::string path;
  if (!CurrentHost().AskFileName(request, path)) return nullptr;
  NotebookView* view = nullptr;
  int failure = RunGuarded([&] { view = OpenNotebookOrItsRecovery(path.c_str()); });
  if (failure != 0) AlertById(failure);
  return view;
}

std::string PathAsSaved(const std::string& path) {
  const char type = path.find(".zvp") != std::string::npos ? 'P' : gForceOpen ? 't' : 'n';
  std::string target = path;
  SetPathFileType(target, type);
  return target;
}

bool SaveNotebookFile(NotebookDoc& doc, std::string& path, NotebookView* view,
                      const PathEntry* agreed) {
  const std::string target = PathAsSaved(path);
  // The state agreed on is that of the file at path; another extension names another file.
  if (target != path) agreed = nullptr;
  int failure = RunGuarded([&] {
    // The path the view keeps must be the path written.
    RefuseUnkeptPath(target.c_str(), true);
    WriteNotebookFile(doc, target, view, agreed);
  });
  if (failure != 0) {
    AlertById(failure);
    return false;
  }
  path = target;
  doc.modified = 0;
  return true;
}

bool SaveViewFile(NotebookView* view, std::string& path) {
  ReleaseHeldFile(view);
  bool saved = SaveNotebookFile(*view->doc, path, view);
  if (!view->untitled && !HoldFile(view)) Fail(kErrFileMissing);
  return saved;
}

bool SaveViewToItsPath(NotebookView* view) {
  PathEntry agreed;
  if (!MaySaveOver(*view, agreed)) return false;
  std::string path = view->path;
  ReleaseHeldFile(view);
  bool saved = SaveNotebookFile(*view->doc, path, view, &agreed);
  if (saved) {
    CopyViewPath(view->path, path.c_str(), true);
    view->savedFile = FileStateOf(view->path);
  }
  if (!view->untitled && !HoldFile(view)) Fail(kErrFileMissing);
  if (saved) {
    view->doc->editCount = 0;
    // What autosave kept is older than what was just saved.
    CurrentFileSystem().Remove(RecoveryPathOf(view->path).c_str());
    if (!view->keptCopy.empty()) CurrentFileSystem().Remove(view->keptCopy.c_str());
    view->keptCopy.clear();
  }
  return saved;
}

bool SaveFrontNotebook() {
  if (!gFrontView) return true;
  if (gFrontView->untitled) return SaveFrontNotebookAs();
  SaveViewToItsPath(gFrontView);
  return true;
}

bool SaveFrontNotebookAs() {
  if (!gFrontView || !ChooseSavePath(kStrSavePrompt)) return false;
  SaveViewToItsPath(gFrontView);
  return true;
}

bool ChooseSavePath(int promptId) {
  NotebookView* view = gFrontView;
  if (!view) return false;
  FileDialogRequest request;
  request.save = true;
  request.title = LoadAppString(promptId);
  request.filter = BuildOpenFilter("n");
  request.defaultExtension = "zvn";
  request.fileName = view->path;
  std::string path;
  if (!CurrentHost().AskFileName(request, path)) return false;
  // The view keeps the path the save writes, its extension added: one too long to keep is
  // refused here, before the view takes it or anything is written.
  path = PathAsSaved(path);
  int failure = RunGuarded([&] { CopyViewPath(view->path, path.c_str(), true); });
  if (failure != 0) {
    AlertById(failure);
    return false;
  }
  view->untitled = 0;
  // The file dialog asked before a file there is replaced.
  view->savedFile = PathEntry{};
  Changes().Retitled(view->doc);
  return true;
}

void WriteRecoveryCopy(NotebookView* view) {
  WriteNotebookFile(*view->doc, RecoveryPathOf(view->path), view);
}

NotebookView* OpenNotebookOrItsRecovery(const char* path) {
  if (FindViewOfPath(path) != nullptr) return OpenNotebookByPath(path, false);
  RemoveStaleTemporaryFiles(path);
  const std::string recovery = RecoveryPathOf(path);
  const PathEntry copy = FileStateOf(recovery);
  const PathEntry notebook = FileStateOf(path);
  if (copy.regular && notebook.regular && copy.modifiedNs > notebook.modifiedNs &&
      UserTakesCopy(kStrOpenRecoveryCopy, {PathShown(path)}))
    return OpenCopyAsNotebook(recovery, path);
  // A save killed while it overwrote the file in place (a notebook with hard links) may have
  // left it empty or cut short, and its old content whole beside it. The copy is offered only
  // then: a notebook that is whole holds what that save or an earlier one finished, which the
  // copy would take back, and a copy cut short itself would not open. A copy not offered stays
  // aside until the notebook is saved.
  const std::string kept = NewestKeptCopy(path);
  const bool offered = !kept.empty() && !NotebookFileIsWhole(path) && NotebookFileIsWhole(kept);
  if (offered && UserTakesCopy(kStrOpenKeptCopy, {PathShown(path), PathShown(kept)})) {
    NotebookView* view = OpenCopyAsNotebook(kept, path);
    if (view != nullptr) view->keptCopy = kept;
    return view;
  }
  NotebookView* view = OpenNotebookByPath(path, false);
  if (view != nullptr && !offered) view->keptCopy = kept;
  return view;
}

bool AutosaveDue(const NotebookDoc& doc) {
  return uint64_t{doc.editCount} * doc.idleTicks > kAutosaveThreshold;
}

bool AutosaveTick(NotebookDoc& doc) {
  if (!doc.settings.autosave) return false;
  ++doc.idleTicks;
  PtrList& views = ViewList();
  for (void* item = views.first(); item; item = views.next()) {
    auto* view = static_cast<NotebookView*>(item);
    NotebookDoc& viewDoc = *view->doc;
    if (view->untitled || viewDoc.locked || !AutosaveDue(viewDoc)) continue;
    PlayAlertBeep();
    int failure = RunGuarded([&] { WriteRecoveryCopy(view); });
    if (failure != 0) AlertById(failure);
    viewDoc.editCount = 0;
  }
  return true;
}

}  // namespace zv
