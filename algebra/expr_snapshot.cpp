#include "algebra/expr_snapshot.h"

#include <array>
#include <cstring>
#include <string_view>

#include "algebra/equiv.h"
#include "algebra/recursion_guard.h"
#include "core/constructors.h"
#include "core/name_binding.h"

namespace zv {
namespace {

// The types Equiv compares child by child (with '*' and '+' position by position when not
// matching, an integral and a matrix also by their children).
constexpr std::array<bool, 256> MakeComparedByChildren() {
  std::array<bool, 256> table{};
  for (char t : std::string_view("!$%),-/:;<=>[\\]^_acdlpsx{|*+jm"))
    table[static_cast<unsigned char>(t)] = true;
  return table;
}

constexpr std::array<bool, 256> kComparedByChildren = MakeComparedByChildren();

bool ComparesByChildren(ObjType t) { return kComparedByChildren[static_cast<unsigned char>(t)]; }

uint64_t RealBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double RealOfBits(uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

uint64_t MatrixSize(ObjHandle m) {
  int rows, columns;
  GetDimensions(m, rows, columns);
  return static_cast<uint64_t>(rows) << 32 | static_cast<uint32_t>(columns);
}

bool IsNumber(ObjType t) { return t == 'i' || t == 'r'; }

}  // namespace

// The arrays of finished snapshots are kept with their room for the next ones: a snapshot of a
// large expression is taken on every pass, and a new array each time would grow by copying and
// give its memory back to the system only to fault it in again. Arrays past kMaxSpareNodes go.
constexpr size_t kMaxSpareNodes = size_t{1} << 20;

std::vector<std::vector<ExprSnapshot::Node>>& ExprSnapshot::SpareArrays() {
  static std::vector<std::vector<Node>> spares;
  return spares;
}

ExprSnapshot::ExprSnapshot() {
  std::vector<std::vector<Node>>& spares = SpareArrays();
  if (spares.empty()) return;
  nodes_ = std::move(spares.back());
  spares.pop_back();
}

ExprSnapshot::~ExprSnapshot() {
  if (nodes_.capacity() > kMaxSpareNodes) return;
  nodes_.clear();
  try {
    SpareArrays().push_back(std::move(nodes_));
  } catch (...) {
    // Without room to keep it, the array is freed with the snapshot.
  }
}

bool ExprSnapshot::Take(ObjHandle e) {
  nodes_.clear();
  if (Add(e, 0)) return true;
  nodes_.clear();
  return false;
}

bool ExprSnapshot::Add(ObjHandle e, int depth) {
  if (!e) {
    nodes_.push_back({'\0', 0, 0});
    return true;
  }
  // Deeper trees than SimpOne accepts are not covered, so a snapshot vouches for the depth.
  if (depth >= kMaxAlgebraDepth) return false;
  ObjType t = TypeOf(e);
  switch (t) {
    case 'i':
      nodes_.push_back({t, 0, static_cast<uint32_t>(IntPayload(e))});
      return true;
    case 'r':
      nodes_.push_back({t, 0, RealBits(RealPayload(e))});
      return true;
    case 'v':
      nodes_.push_back({t, 0, getvardef(e).value});
      return true;
    case '`':
      nodes_.push_back({t, 0, WildcardPayload(e)[0]});
      return true;
    case '?':
      nodes_.push_back({t, 0, 0});
      return true;
    case '(':
      // Equiv looks through to the first child.
      if (!ChildAt(e, 0)) return false;
      nodes_.push_back({t, 1, 0});
      return Add(ChildAt(e, 0), depth + 1);
    default:
      break;
  }
  if (!ComparesByChildren(t)) return false;
  int n = ChildCount(e);
  nodes_.push_back({t, n, t == 'm' ? MatrixSize(e) : 0});
  for (int i = 0; i < n; ++i)
    if (!Add(ChildAt(e, i), depth + 1)) return false;
  return true;
}

bool ExprSnapshot::EqualNumeric(ObjHandle e) const {
  MatchSwitches switches;
  switches.numeric = true;
  MatchSwitchScope scope(switches);
  size_t at = 0;
  return Equal(e, at);
}

// Equiv(a, b) with the numeric switch, b the node at `at`; on a match `at` moves past b's
// subtree.
bool ExprSnapshot::Equal(ObjHandle a, size_t& at) const {
  const Node* b = &nodes_[at];
  if (!a || b->type == '\0') {
    ++at;
    return !a && b->type == '\0';
  }
  RecursionGuard guard;
  a = NormalizeLeaf(a);
  while (b->type == '(') b = &nodes_[++at];
  ++at;
  ObjType ta = TypeOf(a), tb = b->type;
  if (ta != tb) {
    if (!IsNumber(ta) || !IsNumber(tb)) return false;
    double x = ta == 'i' ? IntPayload(a) : RealPayload(a);
    double y = tb == 'i' ? static_cast<int32_t>(b->bits) : RealOfBits(b->bits);
    return x == y;
  }
  MatchSwitches& switches = CurrentMatchSwitches();
  ++switches.depth;
  struct DepthBack {
    MatchSwitches& switches;
    ~DepthBack() { --switches.depth; }
  } back{switches};
  switch (ta) {
    case 'i': return IntPayload(a) == static_cast<int32_t>(b->bits);
    case 'r': return RealsEquiv(RealPayload(a), RealOfBits(b->bits));
    case 'v': return DeclarationsEquiv(getvardef(a), ObjHandle{static_cast<uint32_t>(b->bits)});
    case '`': return WildcardPayload(a)[0] == b->bits;
    case '?': return true;
    case 'm': return MatrixSize(a) == b->bits && EqualChildren(a, *b, at);
    case '*':
    case '+':
      // Position by position only: without matching, a longer side never matches.
      return ChildCount(a) == b->count && EqualChildren(a, *b, at);
    default: return EqualChildren(a, *b, at);
  }
}

bool ExprSnapshot::EqualChildren(ObjHandle a, const Node& b, size_t& at) const {
  int n = ChildCount(a);
  if (n != b.count) return false;
  for (int i = 0; i < n; ++i)
    if (!Equal(ChildAt(a, i), at)) return false;
  return true;
}

}  // namespace zv
