/*
 * Exercises a list of untyped pointers that keeps its own cursor: first() restarts the walk,
 * next() advances it, and null marks the end.
 */
#include "base/ptr_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace zv {
namespace {

int A, B, C;

// Moves the list's own cursor, and a stored null would end the walk early.
std::vector<void*> Items(PtrList& list) {
  std::vector<void*> out;
  for (void* item = list.first(); item != nullptr; item = list.next()) out.push_back(item);
  return out;
}

TEST(PtrList, RemoveFindsTheNthOccurrence) {
  PtrList list;
  list.append(&A);
  list.append(&B);
  list.append(&A);
  // Occurrences count from 1, so 2 picks the last item of A, B, A.
  EXPECT_EQ(list.remove(&A, 2), 1);
  EXPECT_EQ(Items(list), (std::vector<void*>{&A, &B}));
  list.append(&A);
  // With A, B, A again, 0 takes the first A.
  EXPECT_EQ(list.remove(&A, 0), 1);
  EXPECT_EQ(Items(list), (std::vector<void*>{&B, &A}));
  EXPECT_EQ(list.remove(&C), 0);
  EXPECT_EQ(list.count(), 2);
}

TEST(PtrList, NextPastTheEndKeepsReturningNull) {
  PtrList list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  list.append(&A);
  EXPECT_EQ(list.first(), &A);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
}

TEST(PtrList, RemovingTheOnlyItemEmptiesTheList) {
  PtrList list;
  list.append(&A);
  EXPECT_EQ(list.remove(&A), 1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);
}

TEST(PtrList, DeleteAllSurvivesItemsThatUnregisterThemselves) {
  PtrList list;
  struct Registered {
    PtrList& owner;
    explicit Registered(PtrList& o) : owner(o) { owner.append(this); }
    ~Registered() { owner.remove(this); }
  };
  new Registered(list);
  new Registered(list);
  list.append(nullptr);
  int deleted = 0;
  // Each destructor calls remove() on the list being emptied. The null entry never reaches the
  // callback, hence two deletions from three entries.
  list.deleteAll([&](void* item) {
    delete static_cast<Registered*>(item);
    ++deleted;
  });
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace zv
