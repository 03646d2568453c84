// What the tests of every rule range share: the rule of any number through the table's block
// dispatch, the integer 0 of an empty number, and the records of a built tree.
#pragma once

#include <vector>

#include "core/objects.h"

namespace zv::test {

// The rule of number 1 to 1,400, built by its block's builder (the caller owns it).
ObjHandle BuildRule(int number);
bool IsIntegerZero(ObjHandle obj);
// Every record of the tree, checking on the way that each child knows its parent.
void CollectRecords(ObjHandle obj, std::vector<ObjHandle>& records);

}  // namespace zv::test
