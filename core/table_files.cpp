/*
 * Connects the table view's file buttons to the table text reader and writer. Each operation asks
 * for a path, then does its stream work inside RunGuarded, which hands back a raised error as a
 * number to be shown as an alert.
 */
#include "core/table_files.h"

#include <string>

#include "base/alerts.h"
#include "base/app_strings.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/file_types.h"
#include "core/input_streams.h"
#include "core/streams.h"
#include "core/table_text.h"
#include "core/change_report.h"

namespace zv {
namespace {

bool AskDataFile(bool save, int prompt, std::string& path) {
  FileDialogRequest request;
  request.save = save;
  request.title = LoadAppString(prompt);
  request.filter = BuildOpenFilter("t");
  request.defaultExtension = "txt";
  if (save) request.fileName = LoadAppString(kStrDataFileName);
  return CurrentHost().AskFileName(request, path);
}

}  // namespace

void SaveTableDataFile(ObjHandle table) {
  std::string path;
  if (!AskDataFile(true, kStrSaveDataPrompt, path)) return;
  SetPathFileType(path, 't');
  // The file replaces its target only once it is whole, so a failure leaves nothing behind.
  int failure = RunGuarded([&] {
    oOFileStream out(path.c_str(), false);
    WriteTableCells(table, out);
    // Closing belongs inside the guard, because replacing the target can fail as well.
    out.close();
  });
  if (failure != 0) AlertById(failure);
}

void LoadTableDataFile(ObjHandle table) {
  std::string path;
  if (!AskDataFile(false, kStrLoadDataPrompt, path)) return;
  int failure = RunGuarded([&] {
    oIFileStream in(path.c_str());
    // The limit -1 means reading to the end of the file.
    ReadTableData(table, -1, in);
  });
  if (failure != 0) AlertById(failure);
  // Runs after a failed read too, since the reader empties the table first and may have stored
  // some points.
  Engine().PropositionChanged(table);
  Changes().Relayout(table);
  Changes().ShowSelection();
  MarkNotebookChanged();
}

}  // namespace zv
