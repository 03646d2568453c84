// Fixture of the calculus tests: the elementary functions declared under their usual names with
// their built-in ids, the differential d, scalar variables a, b, x, y, t, a constant c and a
// matrix M.
#pragma once

#include <vector>

#include "core/declarations.h"
#include "numeric/builtin_ids.h"
#include "numeric/knowledge.h"
#include "tests/algebra/algebra_test_support.h"
#include "tests/support/builtin_test_names.h"

namespace zv::test {

class CalculusTest : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    DeclareCalculusNames();
  }
  // The names of the fixture, declared afresh.
  void DeclareCalculusNames() {
    for (const NamedBuiltin& f : kElementaryFunctions) DeclareTestName(f.name, kKindFunction, f.id);
    for (const char* name : {"a", "b", "x", "y", "t"})
      DeclareKnowledge(DeclareTestName(name, kKindVariable), kClassVariable);
    DeclareKnowledge(DeclareTestName("c", kKindConstant), kClassConstant);
    // The differential acts on the factors after it, as a notebook declares it.
    DeclareTestName("d", kKindDLinearOperator, kBuiltinDifferential);
    DeclareKnowledge(DeclareTestName("M", kKindMatrix), kClassMatrix);
  }
  void TearDown() override {
    ClearKnowledge();
    for (ObjHandle e : kept_) DisposeObj(e);
    kept_.clear();
    AlgebraTest::TearDown();
  }
  ObjHandle Keep(ObjHandle e) {
    kept_.push_back(e);
    return e;
  }

 private:
  std::vector<ObjHandle> kept_;
};

}  // namespace zv::test
