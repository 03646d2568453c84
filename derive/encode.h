// Encoding: bringing typed formulas into the form the engine computes with. Names are bound to
// their declarations, products of a function and its argument become applications (and back
// again when the function stops being one), and in a full encode number texts become numbers
// and typed parentheses disappear. After the expressions, the knowledge of names is rebuilt:
// every user declaration gets its entry and the working statements are recorded again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/op_tables.h"
#include "derive/encode_marks.h"

namespace zv {

constexpr int kMaxEncodePasses = 16;
constexpr int kErrDeclaredTwice = 681;
constexpr int kErrBadDeclaredName = 682;

OpTable<void(ObjHandle)>& EncodeOps();
// The Encode operation: the handler of the object's type ("EncodeObj1" for null).
void EncodeObj(ObjHandle obj);

// The expression pass over a tree (full: parentheses and number texts too), then the knowledge
// pass.
void EncodeNotebook(ObjHandle root, bool full);
// Full encodes until binding names declares nothing new (at most kMaxEncodePasses, polling for
// an interrupt between passes); then, unless a conclusion is being recomputed or the report is
// off (DuplicateReportsOff), names declared twice are shown (alert 681, both declarations
// selected) and a declaration whose name is no name raises 682. With a name declared twice the
// passes leave typed brackets and number texts as they are, and the answer is false.
bool ReEncodeAll(ObjHandle root);
// While it lives, ReEncodeAll reports no name declared twice: a graph's drawing switches the
// report off around its own encode (it is no command of the person's, and the next command
// reports them), also when a failure ends the encode.
class DuplicateReportsOff {
 public:
  DuplicateReportsOff();
  ~DuplicateReportsOff();
  DuplicateReportsOff(const DuplicateReportsOff&) = delete;
  DuplicateReportsOff& operator=(const DuplicateReportsOff&) = delete;

 private:
  bool saved_;
};
// Before a computation: a full re-encode when declarations changed, else an expression pass
// when anything changed; both flags are cleared. False when the re-encode showed a name
// declared twice.
bool ReEncodeIfDirty();
// For a command on the selection of the current notebook, for the command's lifetime: a full
// re-encode of that notebook asks how to declare only the names of what the command computes
// (the rows of the selection, the working statements, tables and independence declarations,
// the plots and tags of graphs, and the rows that define a name those use, in turn). An
// undeclared name of another row stays so, with the parentheses after it, and the declarations
// stay marked changed, so that it is asked about when its row is computed. Rows the command
// makes, and every row when nothing is selected, are asked about as before; re-encodes outside
// such a command (graphs, drops, files, printing) ask as before.
class SelectionQuestionsScope {
 public:
  SelectionQuestionsScope();
  ~SelectionQuestionsScope();
  SelectionQuestionsScope(const SelectionQuestionsScope&) = delete;
  SelectionQuestionsScope& operator=(const SelectionQuestionsScope&) = delete;

 private:
  ObjHandle savedRoot_;
  std::vector<uint32_t> savedRows_;
};

// Fresh tables for every container of the tree with an entry for each declaration it sees (the
// classes the expression pass reads).
void AllocKnowledgeTree(ObjHandle root);
// The knowledge pass: each container's table is built afresh from the enclosing container's
// (with what that knows), its own declarations, then its working statements and independence
// declarations in order; a case theory's working statement is known only inside it.
void EncodeKnowledgeTree(ObjHandle root);

}  // namespace zv
