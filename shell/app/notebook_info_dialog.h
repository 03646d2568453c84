// "Notebook Info": the front notebook's file, author, lock, what it contains and the oldest
// version of the program that can open it, from Get Notebook Info....
#pragma once

#include <string>

#include "core/objects.h"

namespace zv {

constexpr int kNotebookInfoDialog = 4141;
constexpr int kInfoFileText = 11367;
constexpr int kInfoAuthorText = 11369;
constexpr int kInfoSecurityText = 11371;
constexpr int kInfoContentsText = 11373;
constexpr int kInfoTheoriesText = 11374;
constexpr int kInfoVersionText = 11376;

// What a notebook holds, as the dialog counts it: the propositions (the root included), comments,
// rules, theories (the root, case theories and graphs), 2D and 3D graphs, the declarations at
// the top of the root, and every object record.
struct NotebookCounts {
  long propositions = 0, comments = 0, rules = 0, theories = 0, graphs2D = 0, graphs3D = 0;
  long declaredNames = 0, objects = 0;
};
NotebookCounts CountNotebookObjects(ObjHandle root);
// The oldest version that opens a notebook written in format version: "2.50" for 200, else
// its three digits with points between them (300 gives "3.0.0").
std::string FormatVersionText(int version);

// 1 for OK; Escape does not close it.
int RunNotebookInfoDialog();
// Fills the dialog that is up from the current notebook.
void FillNotebookInfoDialog();
// Get Notebook Info...: the dialog over the front notebook.
void NotebookInfoCommand(int code);

}  // namespace zv
