#include "shell/app/shell_host.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/app_strings.h"
#include "base/errors.h"
#include "base/language_class.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/notebook_view.h"
#include "platform/sys/paths.h"
#include "platform/win/key_translation.h"
#include "platform/win/native_window.h"
#include "platform/win/win.h"
#include "platform/win/window_object.h"
#include "ports/pane_widget.h"
#include "shell/app/app_context.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/graph_dialogs.h"
#include "shell/app/notebook_closing.h"
#include "shell/app/open_serving.h"
#include "shell/ui/cursor_manager.h"

namespace zv {
namespace {

// The title of the colour chooser.
constexpr int kChooseOtherColourString = 263;

// The NUL-separated "text\0pattern\0...\0" filter list as Qt's "text (pattern);;..." form.
QString QtFilter(const std::string& filter) {
  QStringList parts;
  size_t position = 0;
  while (position < filter.size()) {
    const std::string text = filter.c_str() + position;
    position += text.size() + 1;
    if (text.empty() || position >= filter.size()) break;
    const std::string pattern = filter.c_str() + position;
    position += pattern.size() + 1;
    parts << QString::fromLatin1(text.c_str()) + " (" + QString::fromLatin1(pattern.c_str()).replace(';', ' ') + ")";
  }
  return parts.join(";;");
}

// The main window, which message boxes and file dialogs belong to: they open in front of it and
// it takes no input until they close.
QWidget* OwnerWidget() {
  win::HWND frame = MainFrame();
  return win::IsWindow(frame) && frame->widget ? frame->widget.data() : nullptr;
}

}  // namespace

int ShellHost::MessageBox(const char* text, const char* caption, unsigned type) {
  if (messageBoxScript) return messageBoxScript(text ? text : "", type);
  constexpr unsigned kButtons = 0x0F;
  constexpr unsigned kYesNoCancel = 3, kYesNo = 4, kOkCancel = 1;
  const unsigned buttons = type & kButtons;
  QMessageBox::StandardButtons choice = QMessageBox::Ok;
  if (buttons == kYesNoCancel) choice = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  if (buttons == kYesNo) choice = QMessageBox::Yes | QMessageBox::No;
  if (buttons == kOkCancel) choice = QMessageBox::Ok | QMessageBox::Cancel;
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(caption ? caption : ""),
                  QString::fromLatin1(text ? text : ""), choice, OwnerWidget());
  switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
  }
}

namespace {

// The user's documents folder (ending in '/'), or empty when there is none.
std::string DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty() || !QFileInfo(documents).isDir()) return {};
  return QDir(documents).absolutePath().toStdString() + "/";
}

// Where a file dialog starts: in the folder of the file chosen last, else where the caller asks,
// else in the current folder. A program started from the desktop runs in the home folder: its
// first dialog starts in the user's documents folder instead, where there is one.
std::string DialogStartFolder(const std::string& asked) {
  AppPaths& paths = CurrentAppPaths();
  if (!paths.lastDialogFolder.empty()) return paths.lastDialogFolder;
  RefreshCurrentFolder();
  std::string folder = asked.empty() ? paths.currentFolder : asked;
  const std::string home = QDir::homePath().toStdString() + "/";
  if (PathsEqual(folder, home)) {
    const std::string documents = DocumentsFolder();
    if (!documents.empty()) folder = documents;
  }
  return folder;
}

bool RunQtFileDialog(const FileDialogRequest& request, std::string& path) {
  const QString folder = QString::fromStdString(request.initialFolder + "/" + request.fileName);
  const QString chosen =
      request.save ? QFileDialog::getSaveFileName(OwnerWidget(), QString::fromStdString(request.title), folder, QtFilter(request.filter))
                   : QFileDialog::getOpenFileName(OwnerWidget(), QString::fromStdString(request.title), folder, QtFilter(request.filter));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdString();
  if (request.save && !request.defaultExtension.empty() && path.find('.', path.rfind('/') + 1) == std::string::npos)
    path += "." + request.defaultExtension;
  return true;
}

}  // namespace

bool ShellHost::AskFileName(const FileDialogRequest& asked, std::string& path) {
  FileDialogRequest request = asked;
  request.initialFolder = DialogStartFolder(asked.initialFolder);
  const bool chosen = fileDialogScript ? fileDialogScript(request, path) : RunQtFileDialog(request, path);
  const size_t slash = path.rfind('/');
  if (chosen && slash != std::string::npos) CurrentAppPaths().lastDialogFolder = path.substr(0, slash + 1);
  return chosen;
}

std::string ShellHost::ProgramFilePath(const char* name) { return GetProgramFilePath(name); }

bool ShellHost::ChooseColour(uint32_t& rgb, int& error) {
  error = 0;
  // The sixteen custom colours start as the main window's background and keep what the user
  // put there for as long as the program runs.
  static bool customColoursSet = false;
  if (!customColoursSet) {
    const QColor background = OwnerWidget() ? OwnerWidget()->palette().color(QPalette::Window) : QColor(Qt::white);
    for (int k = 0; k < QColorDialog::customCount(); ++k) QColorDialog::setCustomColor(k, background);
    customColoursSet = true;
  }
  QColorDialog dialog(QColor::fromRgb(static_cast<QRgb>(rgb)), OwnerWidget());
  dialog.setWindowTitle(QString::fromLatin1(LoadAppString(kChooseOtherColourString)));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor chosen = dialog.selectedColor();
  rgb = static_cast<uint32_t>(chosen.red()) << 16 | static_cast<uint32_t>(chosen.green()) << 8 |
        static_cast<uint32_t>(chosen.blue());
  return true;
}

void ShellHost::Beep() {
  ++beeps;
  QApplication::beep();
}
uint32_t ShellHost::Ticks() { return win::GetTickCount(); }

std::tm ShellHost::LocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

int16_t ShellHost::KeyState(int virtualKey) { return win::GetKeyState(virtualKey); }
// The interrupt poll looks at Escape alone, and Escape found down stops the work: the key has done
// its job there, so its queued messages go, and it neither closes the alert that follows nor
// reaches the notebook as a key.
int16_t ShellHost::AsyncKeyState(int virtualKey) {
  if (virtualKey == lastAsyncKey_ && !InputPumpDue()) return lastAsyncState_;
  lastAsyncKey_ = virtualKey;
  lastAsyncState_ = win::GetAsyncKeyState(virtualKey);
  if (virtualKey == win::VK_ESCAPE && lastAsyncState_ < 0) win::ForgetKeyMessages(win::VK_ESCAPE);
  return lastAsyncState_;
}

bool ShellHost::InputPumpDue() {
  const uint32_t now = Ticks();
  // Unsigned difference, so a tick count that wraps still measures the interval.
  if (now - lastInputPump_ < kInputPumpInterval) return false;
  lastInputPump_ = now;
  return true;
}

bool ShellHost::PeekKeyMessage(KeyMessage& message) {
  // Keys reach the queue only while the event loop runs: between runs there is nothing new.
  if (!InputPumpDue()) return false;
  win::MSG peeked;
  if (!win::PeekMessage(&peeked, nullptr, win::WM_KEYFIRST, win::WM_KEYLAST, win::PM_NOREMOVE)) return false;
  // Escape pressed behind keys typed ahead (an open leaves them queued for its notebook) is
  // found as Escape alone is.
  if (win::KeyPressQueued(win::VK_ESCAPE)) {
    peeked.message = win::WM_KEYDOWN;
    peeked.wParam = static_cast<win::WPARAM>(win::VK_ESCAPE);
  }
  message = {peeked.message, static_cast<unsigned>(peeked.wParam)};
  const bool escapeDown = (peeked.message == win::WM_KEYDOWN || peeked.message == win::WM_SYSKEYDOWN) &&
                          peeked.wParam == static_cast<win::WPARAM>(win::VK_ESCAPE);
  if (escapeDown) win::ForgetKeyMessages(win::VK_ESCAPE);
  return true;
}

void ShellHost::ServeWindows() { ServeWindowsWhileOpening(); }

void ShellHost::PeekAnyMessage() {
  win::MSG peeked;
  win::PeekMessage(&peeked, nullptr, 0, 0, win::PM_NOREMOVE);
}

NewPress ShellHost::NewKeyOrButtonPress() {
  const win::NewPresses presses = win::TakeNewPresses(lastInputLooked_);
  return presses.escape ? NewPress::kEscape : presses.any ? NewPress::kPress : NewPress::kNone;
}

void ShellHost::ForgetEscape() { win::ForgetKeyMessages(win::VK_ESCAPE); }

bool ShellHost::HasActivePane() { return ActivePane() != nullptr; }

void ShellHost::BeginBusyCursor() { zv::BeginBusyCursor(); }

int ShellHost::AskDeclareName(int dialogId, const char* name, const int meanings[3], int& kind) {
  if (declareNameScript) return declareNameScript(dialogId, name, kind);
  return RunDeclareNameDialog(dialogId, name, meanings, kind);
}

int ShellHost::RunBigExpandDialog(bool allowNumeric, bool& dontAskAgain) {
  return zv::RunBigExpandDialog(allowNumeric, dontAskAgain);
}
int ShellHost::RunPleaseChooseDialog(int dialogId) { return zv::RunPleaseChooseDialog(dialogId); }
bool ShellHost::RunTaylorSeriesDialog(TaylorSeriesRequest& request) {
  return zv::RunTaylorSeriesDialog(request);
}
int ShellHost::RunMustIntroducePredefinedNameDialog(int builtinId, const char* suggestion) {
  return zv::RunMustIntroducePredefinedNameDialog(builtinId, suggestion);
}
bool ShellHost::RunChooseNameDialog(int builtinId, char* typed, size_t size) {
  return zv::RunChooseNameDialog(builtinId, typed, size);
}

bool ShellHost::RunNewTableDialog(NewTableRequest& request) { return zv::RunNewTableDialog(request); }
bool ShellHost::RunOdeSolverDialog(OdeSolverRequest& request) { return zv::RunOdeSolverDialog(request); }
bool ShellHost::RunInitialValueDialog(DialogField& value) { return zv::RunInitialValueDialog(value); }
bool ShellHost::RunTagTextDialog(TagTextRequest& request) { return zv::RunTagTextDialog(request); }
bool ShellHost::RunGraphVariablesDialog(GraphVariablesRequest& request) {
  return zv::RunGraphVariablesDialog(request);
}

SystemFontSpec ShellHost::SystemFont(char letter) {
  switch (letter) {
    case 'c':
    case 'f': return {"Courier", 12, false, false, false};
    case 'h':
    case 'p':
    case 'v': return {"Arial", 12, false, false, false};
    case 's': return {"Symbol", 12, false, false, false};
    default: return {"Times", 12, false, false, false};
  }
}

char ShellHost::LanguageClass() { return GetLanguageClass(); }
void ShellHost::RequestQuit(int code) { zv::RequestQuit(code); }

void ShellHost::SaveRecoveryCopies() {
  // Each changed notebook with a file gets one copy beside it under its ".rec" name; the
  // notebook's own file is never written here (the copy is written as it is, with no extension
  // put right, so it cannot land on the original).
  std::vector<const NotebookDoc*> written;
  for (void* item = ViewList().first(); item != nullptr; item = ViewList().next()) {
    auto* view = static_cast<NotebookView*>(item);
    if (view->untitled || !view->doc->modified || view->doc->locked) continue;
    if (std::find(written.begin(), written.end(), view->doc) != written.end()) continue;
    written.push_back(view->doc);
    RunGuarded([&] { WriteRecoveryCopy(view); });
  }
}

void ShellHost::CloseAllWindows(bool emergency) { CloseAllNotebooks(emergency); }

void ShellHost::ExitProcess(int code) { std::_Exit(code); }

ShellHost& TheShellHost() {
  static ShellHost host;
  return host;
}

}  // namespace zv
