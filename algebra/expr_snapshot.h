// What AutoSimplify keeps of an expression to tell whether a pass changed it: the records'
// types, child counts and values in a flat array, in place of a copy of the tree. Comparing an
// expression with it gives what ExprEqualNumeric gives against a copy of the expression as taken,
// with the same side effects on the expression compared and the same failures.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"

namespace zv {

class ExprSnapshot {
 public:
  ExprSnapshot();
  ~ExprSnapshot();
  ExprSnapshot(const ExprSnapshot&) = delete;
  ExprSnapshot& operator=(const ExprSnapshot&) = delete;

  // False, with nothing kept, when e holds a record the snapshot does not cover (undeclared
  // names, number text, containers and other records outside expressions) or is deeper than
  // kMaxAlgebraDepth (counting e as depth 1).
  bool Take(ObjHandle e);
  // ExprEqualNumeric(e, the expression as taken).
  bool EqualNumeric(ObjHandle e) const;

 private:
  struct Node {
    ObjType type;  // 0 for an empty child slot
    int32_t count;
    uint64_t bits;  // an integer, a real's bits, a declaration, a matrix's size, a wildcard letter
  };
  static std::vector<std::vector<Node>>& SpareArrays();
  bool Add(ObjHandle e, int depth);
  bool Equal(ObjHandle a, size_t& at) const;
  bool EqualChildren(ObjHandle a, const Node& b, size_t& at) const;

  std::vector<Node> nodes_;
};

}  // namespace zv
