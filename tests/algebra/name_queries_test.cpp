// Queries about a name that is not bound yet answer as the declaration it would be bound to says,
// and leave the name as it is: binding is the encoder's work.
#include "algebra/commute.h"
#include "core/child_ops.h"
#include "core/commute_classes.h"
#include "core/containers.h"
#include "core/declarations.h"
#include "core/name_binding.h"
#include "numeric/knowledge.h"
#include "tests/core/notebook_test_support.h"

namespace zv::test {
namespace {

using NameQueriesTest = NotebookTest;

TEST_F(NameQueriesTest, AnUnboundNameIsAnsweredForByItsDeclarationAndLeftUnbound) {
  ObjHandle declaration = NewDeclarationByName("A", kKindMatrix, Root());
  ObjHandle declared = Assume("A");
  ObjHandle undeclared = Assume("B");
  AppendProp(declared, Root());
  AppendProp(undeclared, Root());
  ObjHandle a = ChildAt(declared, 0), b = ChildAt(undeclared, 0);

  EXPECT_EQ(Commute(a), kClassMatrix);
  EXPECT_TRUE(IsVariable(a));
  EXPECT_EQ(DeclaredClass(a), kClassMatrix);
  EXPECT_EQ(BaseDeclaration(a), declaration);
  EXPECT_EQ(TypeOf(a), '\'');

  EXPECT_EQ(Commute(b), kClassOperator);
  EXPECT_FALSE(IsVariable(b));
  EXPECT_EQ(DeclaredClass(b), kClassOperator);
  EXPECT_EQ(TypeOf(b), '\'');

  // Bound, the name answers the same.
  ASSERT_EQ(TryBindName(a), 'v');
  EXPECT_EQ(Commute(a), kClassMatrix);
  EXPECT_EQ(DeclaredClass(a), kClassMatrix);
}

}  // namespace
}  // namespace zv::test
