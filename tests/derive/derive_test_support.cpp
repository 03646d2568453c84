/*
 * Each test runs between a start of the engine with one open notebook and a teardown that closes
 * it and compares the count of live records with the one taken at the start. In between, the
 * helpers append statements under the notebook's root, mark conclusions dirty and recompute them
 * under a guard that turns a failure into its id.
 */
#include "tests/derive/derive_test_support.h"

#include "algebra/integral.h"
#include "algebra/integral_table.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "base/memory.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/engine_services.h"
#include "core/notebook_doc.h"
#include "core/notebook_writer.h"
#include "core/statement_record.h"
#include "core/text_output.h"
#include "core/undo_journal.h"
#include "derive/conclusions.h"
#include "derive/derive_module.h"
#include "derive/engine_startup.h"
#include "derive/recompute.h"
#include "derive/step_nodes.h"
#include "derive/step_words.h"
#include "numeric/value_stack.h"
#include "tests/support/fault_injection.h"

namespace zv::test {

void DeriveTest::SetUp() {
  ASSERT_TRUE(StartEngine(false));
  StartDeriveModule();
  SetAutoSimplify(true);
  UndoReset();
  // Counted before the notebook exists, so the notebook's own records must be gone by the end too.
  liveAtStart_ = GetObjPoolStats().liveHandles;
  view = NewNotebookDocAndView(nullptr, true);
  view->activate();
}

void DeriveTest::TearDown() {
  delete view;
  // The integral table and its working copies are kept for the run; a test's end frees them.
  FreeIntegralTables();
  ForgetRefusedIntegrand();
  UndoReset();
  ResetTestNames();
  // A failure leaves its fault expression's copy for the alert that shows it.
  ClearAlertObj();
  // Whatever may still hold records has to be released above this count, or it shows up as a leak.
  EXPECT_EQ(GetObjPoolStats().liveHandles, liveAtStart_) << "records leaked";
  StopDeriveModule();
  ClearFailing();
  StopEngine();
}

ObjHandle DeriveTest::Root() const { return view->doc->root; }
NotebookDoc& DeriveTest::Doc() const { return *view->doc; }

ObjHandle DeriveTest::Assume(const char* text) {
  ObjHandle prop = NewAssumption(Parse(text));
  AppendProp(prop, Root());
  return prop;
}

ObjHandle DeriveTest::Derive(ObjHandle source, int op, int child) {
  ObjHandle copy = DupObj(source);
  AppendProp(copy, Root());
  txconc(copy, source);
  // With "y=a+b", child -1 records the path to a+b and child 0 the path to a.
  RememberSelPath(copy, child < 0 ? Rhs(copy) : ChildAt(Rhs(copy), child), -1);
  RecordStep(op, copy);
  SetStatementFlag(copy, kStatementDirty, true);
  return copy;
}

void DeriveTest::Edit(ObjHandle statement, const char* text) {
  SetChild(statement, 0, Parse(text));
  // The child is read again because the engine must be told of the new expression, not the
  // replaced one.
  Engine().PropositionChanged(ChildAt(statement, 0));
}

bool DeriveTest::NotebookWholeAndSaves() const {
  ObjHandle root = Root();
  // Empty rows are ruled out before the tree walk and the writer run.
  for (int i = FirstProp(root); i < ChildCount(root); ++i)
    if (!ChildAt(root, i)) return false;
  if (!TreeIntact(root)) return false;
  BeginTextOutput();
  int failure = RunGuarded([&] { WriteNotebookText(nullptr, Doc()); });
  size_t length = 0;
  // Reached after a failed write too, so the text buffer is ended and freed either way.
  FreePtr(EndTextOutput(length));
  return failure == 0;
}

void DeriveTest::Select(ObjHandle obj) { Select_Nowin(obj, kRangeWhole); }

int DeriveTest::Recompute() {
  return RunGuarded([&] {
    QueueDirtyConclusions();
    ReComputeAll(Doc());
  });
}

// Counts from 0 at the first proposition, past any children of the root before it.
ObjHandle DeriveTest::PropAt(int i) const { return ChildAt(Root(), FirstProp(Root()) + i); }
int DeriveTest::PropCount() const { return zv::PropCount(Root()); }

std::string DeriveTest::Text(ObjHandle statement) { return Print(ChildAt(statement, 0)); }
ObjHandle DeriveTest::Rhs(ObjHandle statement) { return ChildAt(ChildAt(statement, 0), 1); }

}  // namespace zv::test
