// zv_dialog_sheet [out.png]: starts the program offscreen, opens each dialog of the program once
// (the engine's questions and naming questions, the settings of Taylor Series, Tabulate and the
// ODE Solver, Get Info and More Info,
// About, the notebook lock, font, keystrokes and information, the preferences, the text rules,
// Print Wide and the printer's resolution, the web page, Surf the Web and Try it Yourself, the
// confirmations, the notes and the question a kept copy of an unfinished save asks), photographs
// it and writes a contact sheet of them all, a grid of thumbnails with their titles
// (docs/dialogs.png).
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "algebra/name_list.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/builtin_names.h"
#include "core/file_save.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_files.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/about_dialogs.h"
#include "shell/app/application.h"
#include "shell/app/confirm_dialogs.h"
#include "shell/app/engine_dialogs.h"
#include "shell/app/get_info.h"
#include "shell/app/graph_dialogs.h"
#include "shell/app/notebook_info_dialog.h"
#include "shell/app/notebook_prefs_dialogs.h"
#include "shell/app/password_dialogs.h"
#include "shell/app/preference_dialogs.h"
#include "shell/app/starter_library.h"
#include "shell/app/text_rule_dialogs.h"
#include "shell/app/tip_dialogs.h"
#include "shell/app/toolbar_rename_dialog.h"
#include "shell/app/web_export.h"
#include "shell/app/web_page_dialogs.h"
#include "shell/print/print_dialogs.h"
#include "shell/print/printer_resolution_dialog.h"
#include "shell/ui/dialog_toolkit.h"

namespace zv {
namespace {

// One cell of the sheet. The image stays null when no dialog appeared; the cell then has neither
// caption nor picture, but still takes its place in the grid.
struct Shot {
  std::string title;
  QImage image;
};

// Runs open() and photographs the first dialog it shows, then ends it with Cancel (or OK when
// Cancel leaves it up).
Shot Photograph(const std::function<void()>& open) {
  Shot shot;
  // The callback works on this function's locals by reference. That holds because the timer is a
  // local too: it is destroyed on return and cannot fire afterwards.
  QTimer timer;
  // The window answered last. A tick that finds the same window again sends OK instead of Cancel.
  // If window A gets Cancel and opens B, B gets Cancel first as well, and A, once it is current
  // again, starts over with Cancel.
  win::HWND cancelled = nullptr;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    win::HWND dialog = CurrentDialog();
    if (dialog == nullptr || !win::IsWindowVisible(dialog)) return;
    win::MSG queued;
    // Waits for a later tick while messages are queued, without removing them. The dialog is thus
    // photographed after its pending work, and a Cancel posted by the previous tick is handled
    // before the window is judged to have ignored it.
    if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
    // Only the first visible dialog fills the shot; any that follow are just closed, so that
    // open() can return.
    if (shot.image.isNull()) {
      // Paints the dialog and its direct children now, since the grab below would otherwise miss
      // whatever still waits to be drawn.
      win::UpdateWindow(dialog);
      for (win::HWND child : dialog->children) win::UpdateWindow(child);
      shot.title = dialog->title;
      shot.image = dialog->widget->grab().toImage();
    }
    // Posted, not sent: the dialog handles the command in its own message loop, after this
    // callback has returned.
    win::PostMessage(dialog, win::WM_COMMAND, dialog == cancelled ? win::IDOK : win::IDCANCEL, 0);
    cancelled = dialog;
  });
  // Must start before open(), which does not return until its dialogs have closed. The ticks run
  // inside the event loop of the dialog itself.
  timer.start(10);
  open();
  return shot;
}

// Runs ask() and photographs the first question it puts in a message box, then answers No (or OK
// where there is no No), as every later one.
Shot PhotographQuestion(const std::function<void()>& ask) {
  Shot shot;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The cast gives null for any other modal widget as well as for none, so such ticks do nothing
    // and the next one looks again.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    // Later boxes are answered too but leave the first picture and title as they are.
    if (shot.image.isNull()) {
      shot.title = box->windowTitle().toStdString();
      shot.image = box->grab().toImage();
    }
    // button() returns null when the box has no such standard button, which is how a plain note is
    // told from a question.
    QAbstractButton* answer = box->button(QMessageBox::No);
    (answer != nullptr ? answer : box->button(QMessageBox::Ok))->click();
  });
  timer.start(10);
  ask();
  return shot;
}

// Lays the shots out row by row in the order given, each caption above its thumbnail. The image
// height follows from the number of shots.
QImage ContactSheet(const std::vector<Shot>& shots) {
  constexpr int kCell = 320, kCaption = 24, kColumns = 3, kGap = 12;
  // Rounds up so that a last, partly filled row is counted: 7 shots give (7 + 2) / 3 = 3 rows.
  const int rows = (static_cast<int>(shots.size()) + kColumns - 1) / kColumns;
  // One gap more than there are cells leaves a margin on both sides. The width is 3 * 332 + 12 =
  // 1008; 18 rows make the height 18 * 356 + 12 = 6420.
  QImage sheet(kColumns * (kCell + kGap) + kGap, rows * (kCell + kCaption + kGap) + kGap,
               QImage::Format_RGB32);
  sheet.fill(QColor(232, 232, 232));
  QPainter painter(&sheet);
  painter.setFont(QFont("Sans", 10));
  for (size_t i = 0; i < shots.size(); ++i) {
    // Shot 4 falls in column 1 of row 1, so x = 12 + 332 = 344 and y = 12 + 356 = 368.
    const int x = kGap + static_cast<int>(i % kColumns) * (kCell + kGap);
    const int y = kGap + static_cast<int>(i / kColumns) * (kCell + kCaption + kGap);
    painter.drawText(QRect(x, y, kCell, kCaption), Qt::AlignCenter,
                     QString::fromStdString(shots[i].title));
    // Fits the picture into the square cell, enlarging small dialogs as well. One of 200 by 400
    // becomes 160 by 320 and is then moved right by 80 to stand in the middle; a wide one keeps
    // its top just under the caption.
    const QImage thumb =
        shots[i].image.scaled(kCell, kCell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(x + (kCell - thumb.width()) / 2, y + kCaption, thumb);
  }
  return sheet;
}

// Runs the dialogs one after another on sample values; the order here is the order on the sheet.
// The application must have started and a notebook must be current, because gCurDoc is
// dereferenced below.
std::vector<Shot> PhotographDialogs() {
  std::vector<Shot> shots;
  const int meanings[3] = {2, 2, 2};  // "e", three times over, for the variants' texts
  for (int id : {kDeclareNameDialog, kDeclareNameOneMeaningDialog, kDeclareNameTwoMeaningsDialog,
                 kDeclareNameThreeMeaningsDialog}) {
    // Capturing by reference is fine here, since Photograph has run the function to its end before
    // the loop moves on.
    shots.push_back(Photograph([&] {
      int kind = 2;
      RunDeclareNameDialog(id, "e", meanings, kind);
    }));
  }
  shots.push_back(Photograph([] {
    bool dontAskAgain = false;
    RunBigExpandDialog(true, dontAskAgain);
  }));
  shots.push_back(Photograph([] { RunMustIntroducePredefinedNameDialog(kBuiltinE, "e"); }));
  shots.push_back(Photograph([] {
    char typed[32] = "e";
    RunChooseNameDialog(kBuiltinE, typed, sizeof typed);
  }));
  // Built once for the two dialogs that follow and freed after both, so a dialog moved out of this
  // stretch would run without this list.
  BuildNameList(true, true, false, false);
  shots.push_back(Photograph([] {
    TaylorSeriesRequest request{3, 0, false, -1};
    RunTaylorSeriesDialog(request);
  }));
  shots.push_back(Photograph([] {
    // The sample texts agree with each other: 0 to 10 in steps of 1 is 11 values.
    NewTableRequest request{"0", "10", "11", "1", false, 0};
    RunNewTableDialog(request);
  }));
  FreeNameList();
  shots.push_back(Photograph([] {
    TagTextRequest request{"abcd"};
    RunTagTextDialog(request);
  }));
  for (int rows : {2, 3, 4, 5}) {
    shots.push_back(Photograph([rows] {
      // When the list cannot be built the dialog is not opened and nothing is freed; Photograph
      // then returns an empty shot, so the cell stays blank.
      if (RunGuarded([] { BuildNameList(false, false, false, true); }) != 0) return;
      GraphVariablesRequest request{rows,
                                    {{'x', true, 0, false},
                                     {'y', true, 0, true},
                                     {'z', true, 0, false},
                                     {'t', false, 0, false},
                                     {'r', false, 0, false}},
                                    1,
                                    false};
      RunGraphVariablesDialog(request);
      FreeNameList();
    }));
  }
  shots.push_back(Photograph([] {
    // The texts are consistent: 6.3 / 64 = 0.0984375.
    OdeSolverRequest request{0, "0", "6.3", "64", "0.0984375"};
    RunOdeSolverDialog(request);
  }));
  shots.push_back(Photograph([] {
    DialogField value = "1";
    RunInitialValueDialog(value);
  }));
  shots.push_back(Photograph([] { RunGetInfoDialog(DescribeObject(gCurDoc->root)); }));
  shots.push_back(Photograph([] {
    // The name belongs to this scope and so outlives the dialog that shows it.
    OwnedObj name(NewName("x"));
    ShowNameFacts(name.get());
  }));
  shots.push_back(Photograph([] { RunAboutDialog(); }));
  shots.push_back(Photograph([] { RunAcknowledgementsDialog(); }));
  shots.push_back(Photograph([] {
    PasswordRequest request;
    RunChooseNotebookPasswordDialog(request);
  }));
  shots.push_back(Photograph([] {
    PasswordRequest request;
    RunUnlockNotebookDialog(request, [](const std::string&) { return true; });
  }));
  shots.push_back(Photograph([] {
    NotebookFontRequest request;
    request.family = 0;
    request.sizes[0] = "12";
    request.sizes[1] = "11";
    request.sizes[2] = "9";
    RunNotebookFontDialog(request);
  }));
  shots.push_back(Photograph([] {
    KeystrokePrefsRequest request = {{26177, 26178, 26115, 26178}, false};
    RunKeystrokePrefsDialog(request);
  }));
  shots.push_back(Photograph([] { RunNotebookInfoDialog(); }));
  shots.push_back(Photograph([] { RunChooseStarterDialog(); }));
  shots.push_back(Photograph([] {
    GraphCreationPrefsRequest request{0x804080, false};
    RunGraphCreationPrefsDialog(request);
  }));
  shots.push_back(Photograph([] {
    int32_t code = 1;
    RunGraphSavingPrefsDialog(code);
  }));
  shots.push_back(Photograph([] {
    GraphPrefsRequest request{{true, true, true, false}};
    RunGraphPrefsDialog(request);
  }));
  shots.push_back(Photograph([] {
    CommentPrefsRequest request{false, "6.5", kInches};
    RunCommentPrefsDialog(request);
  }));
  shots.push_back(Photograph([] {
    if (RunGuarded([] { BuildNameList(false, true, false, false); }) != 0) return;
    ArbitraryNamesRequest request{{"c", "n", "k"}, "100"};
    RunArbitraryNamesDialog(request);
    FreeNameList();
  }));
  shots.push_back(Photograph([] {
    std::string header = "?n  ?d  page ?p";
    RunNotebookPrintingPrefsDialog(header);
  }));
  shots.push_back(Photograph([] {
    IntegrationSettingsRequest request{{"1e-08", "0.0001", "0.01"}, 1, 43};
    RunNumericIntegrationSettingsDialog(request);
  }));
  shots.push_back(Photograph([] {
    FontSizeStyleRequest request;
    request.family = 0;
    request.size = "12";
    request.ruleText = "Comment";
    RunFontSizeStyleDialog(request);
  }));
  shots.push_back(Photograph([] {
    InsertIndexRequest request{0, "1", 1};
    RunInsertIndexDialog(request);
  }));
  shots.push_back(Photograph([] { RunPrintWideDialog(2); }));
  shots.push_back(Photograph([] {
    std::string resolution = "600";
    RunPrinterResolutionDialog(resolution);
  }));
  shots.push_back(Photograph([] {
    std::string name = "My tools";
    RunRenameToolbarDialog(name);
  }));
  shots.push_back(Photograph([] {
    WebPageRequest request{"My notebook", "Live mathematics"};
    RunSaveAsWebPageDialog(request);
  }));
  shots.push_back(Photograph([] {
    // The dialog takes no argument, so its text has to be set before it runs.
    SetSurfTheWebText("The answers to the questions people ask most are on the program's web site.");
    RunSurfTheWebDialog();
  }));
  shots.push_back(Photograph([] { RunTryItYourselfDialog("https://www.zorvanta.example/faq/"); }));
  shots.push_back(Photograph([] { RunConfirmRevertDialog(); }));
  shots.push_back(Photograph([] { RunConfirmLockPropositionDialog(); }));
  for (int tip : {kTipNewNotebookDialog, kTipStarterLibraryDialog, kTipSecretKeystrokesDialog,
                  kTipFunctionNamesDialog, kTipContextualMenusDialog, kQuickReferenceDialog,
                  kCdromDocumentationDialog, kAboutPlugInDialog, kAboutExpressionEditorDialog,
                  kHowToMakeWebPageDialog})
    shots.push_back(Photograph([tip] { RunTipDialog(tip); }));
  // A notebook whose last save did not finish, its old content kept beside it.
  QTemporaryDir folder;
  // The temporary folder is removed when the function returns, so the question has to be asked
  // while it is still in scope.
  std::string path = (std::filesystem::path(folder.path().toStdString()) / "Lecture.zvn").string();
  // With an error code copy_file reports failure by returning false instead of throwing, so the
  // condition below can simply fail.
  std::error_code error;
  // The order matters: the folder must exist before the save, and the saved file before its copy.
  // If one step fails, this shot is left out altogether and the sheet has 53 cells instead of 54.
  if (folder.isValid() && SaveNotebookFile(*gCurDoc, path, nullptr) &&
      std::filesystem::copy_file(path, KeptCopyName(path, 0), error))
    shots.push_back(PhotographQuestion([&path] { OpenNotebookOrItsRecovery(path.c_str()); }));
  return shots;
}

}  // namespace
}  // namespace zv

// Exits with 0 only when the sheet was written. The default path is relative to the working
// directory.
int main(int argc, char** argv) {
  const char* out = argc > 1 ? argv[1] : "docs/dialogs.png";
  // A start that fails is still followed by the shutdown before leaving with 1.
  if (!zv::StartApplication({"/NoSplash"})) {
    zv::ShutdownApplication();
    return 1;
  }
  const std::vector<zv::Shot> shots = zv::PhotographDialogs();
  // Qt picks the image format from the file name's suffix. The sheet is drawn and saved while the
  // application is still up, because painting text needs it; the result is kept so that the
  // notebooks are closed and the program shut down either way.
  const bool saved = zv::ContactSheet(shots).save(QString::fromLocal8Bit(out));
  zv::CloseAllNotebooks(false);
  zv::ShutdownApplication();
  if (!saved) std::fprintf(stderr, "zv_dialog_sheet: cannot write %s\n", out);
  return saved ? 0 : 1;
}
