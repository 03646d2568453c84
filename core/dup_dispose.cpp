#include "core/dup_dispose.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/interrupt_poll.h"
#include "core/batch_dispose.h"
#include "core/child_slots.h"
#include "core/comment_record.h"
#include "core/current_objects.h"
#include "core/graph_records.h"
#include "core/quiet_dispose.h"
#include "core/statement_record.h"

namespace zv {
namespace {

// The Dup and Dispose columns of the record-type table (derive wraps a conclusion's at start-up).
struct CopyFreeRow {
  ObjType type;
  OpCell<DupHandler> dup;
  OpCell<DisposeHandler> dispose;
};

constexpr CopyFreeRow kCopyFreeRows[] = {
#define ZV_RECORD_TYPE(type, name, nameId, children, props, first, reader, dup, dispose, ...) \
  {type, dup, dispose},
#include "core/record_types.def"
#undef ZV_RECORD_TYPE
};

constexpr bool EveryTypeCopiedAndFreed() {
  for (const CopyFreeRow& row : kCopyFreeRows)
    if (!row.dup.present || !row.dispose.present) return false;
  return true;
}
static_assert(EveryTypeCopiedAndFreed(),
              "a record type has no dup or dispose handler in core/record_types.def");

constexpr OpTable<ObjHandle(ObjHandle)> MakeDupOps() {
  OpTable<ObjHandle(ObjHandle)> table("UnDup");
  for (const CopyFreeRow& row : kCopyFreeRows) table.Register(row.type, row.dup.handler);
  return table;
}

constexpr OpTable<void(ObjHandle)> MakeDisposeOps() {
  OpTable<void(ObjHandle)> table("UnDispose");
  for (const CopyFreeRow& row : kCopyFreeRows) table.Register(row.type, row.dispose.handler);
  return table;
}

constinit OpTable<ObjHandle(ObjHandle)> gDupOps = MakeDupOps();
constinit OpTable<void(ObjHandle)> gDisposeOps = MakeDisposeOps();
PictureUncacher gUncachePicture = nullptr;
GraphFreedHook gGraphFreed = nullptr;

// Copies and frees walk trees with a work list of their own rather than by recursion, so a chain
// a million levels deep needs heap, not C++ stack. The outermost DupObj or DisposeObj owns the
// list; nested calls (from the handlers) only add to it.
struct DupTask {
  ObjHandle source;
  ObjHandle copy;
};
std::vector<DupTask>* gDupPending = nullptr;
std::vector<ObjHandle>* gDisposePending = nullptr;
// The room DisposeObj keeps in its work list between frees.
constexpr size_t kMaxSpareDisposeList = 4096;

// Points `active` at a work list for the life of the scope.
template <class T>
class ActiveList {
 public:
  ActiveList(T*& active, T& list) : active_(active) { active_ = &list; }
  ~ActiveList() { active_ = nullptr; }
  ActiveList(const ActiveList&) = delete;
  ActiveList& operator=(const ActiveList&) = delete;

 private:
  T*& active_;
};

void CopyPendingChildren(std::vector<DupTask>& pending) {
  while (!pending.empty()) {
    DupTask task = pending.back();
    pending.pop_back();
    for (int i = FirstChildIndex(task.source), count = ChildCount(task.source); i < count; ++i)
      // The copy's slots were emptied when it was made: nothing is displaced.
      if (ObjHandle child = ChildAt(task.source, i)) ExchangeChild(task.copy, i, DupObj(child));
  }
}

// Fills the copy's child slots with copies of the source's children. The slots are emptied
// first, so a copy cut short owns only what it copied; the outermost copy then frees it.
void CopyChildren(ObjHandle source, ObjHandle copy) {
  for (int i = FirstChildIndex(source), count = ChildCount(source); i < count; ++i)
    Slot(copy, i).handle = kNoObj;
  if (gDupPending) {
    gDupPending->push_back({source, copy});
    return;
  }
  std::vector<DupTask> pending{{source, copy}};
  ActiveList scope(gDupPending, pending);
  try {
    CopyPendingChildren(pending);
  } catch (...) {
    DisposeObjQuietly(copy);
    throw;
  }
}

// How far down the work list a free asks for a record's block ahead of its turn.
constexpr size_t kFreeLookahead = 8;

// Freeing reads each record's header first, from blocks spread over memory: the block of the
// record kFreeLookahead places down the list is asked for while this one is freed (and
// DisposeDeep asks for its children's), so that the reads overlap instead of each waiting for
// memory in turn.
void FreePending(std::vector<ObjHandle>& pending) {
  while (!pending.empty()) {
    ObjHandle obj = pending.back();
    pending.pop_back();
    if (pending.size() >= kFreeLookahead)
      __builtin_prefetch(HandleBlock(pending[pending.size() - kFreeLookahead]));
    gDisposeOps(obj);
  }
}

// Frees what `pending` holds and everything it owns, as the outermost free.
void FreeAll(std::vector<ObjHandle>& pending) {
  ActiveList scope(gDisposePending, pending);
  try {
    FreePending(pending);
  } catch (...) {
    // An interrupt during a free: the rest of the tree is freed without polling, then the
    // failure goes on, so a free never leaves records behind.
    PollState& poll = Poll();
    bool suppressed = std::exchange(poll.suppressed, true);
    FreePending(pending);
    poll.suppressed = suppressed;
    throw;
  }
}

void CopyOwnBlock(ObjHandle copy, int word) {
  ObjHandle& block = Slot(copy, word).handle;
  if (block) HandToHand(block);
}

void FreeOwnBlock(ObjHandle obj, int word) {
  ObjSlot& slot = Slot(obj, word);
  if (slot.handle) DisposeHandle(slot.handle);
  slot.handle = kNoObj;
}

// Puts handles in the order of their master pointers, the highest first. A long list is sorted
// by digits of its master pointers' numbers, a pass per digit (the numbers run from 0 to the
// highest one met); a short one, or one with no room for the passes, by comparisons.
void SortHighestFirst(std::vector<ObjHandle>& objs) {
  auto higher = [](ObjHandle a, ObjHandle b) {
    return MasterPointerIndex(a) > MasterPointerIndex(b);
  };
  constexpr size_t kShortList = 256;
  if (std::is_sorted(objs.begin(), objs.end(), higher)) return;
  if (objs.size() < kShortList) {
    std::sort(objs.begin(), objs.end(), higher);
    return;
  }
  uint32_t highest = 0;
  for (ObjHandle obj : objs) highest = std::max(highest, MasterPointerIndex(obj));
  std::vector<ObjHandle> spare;
  std::vector<uint32_t> counts;
  constexpr int kWidestDigit = 11;
  const int bits = std::max(1, static_cast<int>(std::bit_width(highest)));
  const int passes = (bits + kWidestDigit - 1) / kWidestDigit;
  const int digitBits = (bits + passes - 1) / passes;
  const size_t buckets = size_t{1} << digitBits;
  try {
    spare.resize(objs.size());
    counts.resize(buckets);
  } catch (const std::bad_alloc&) {
    std::sort(objs.begin(), objs.end(), higher);
    return;
  }
  // Each handle by highest - its number, the smaller first.
  for (int p = 0; p < passes; ++p) {
    const int shift = p * digitBits;
    auto digit = [&](ObjHandle obj) {
      return static_cast<size_t>((highest - MasterPointerIndex(obj)) >> shift) & (buckets - 1);
    };
    std::fill(counts.begin(), counts.end(), 0u);
    for (ObjHandle obj : objs) ++counts[digit(obj)];
    uint32_t start = 0;
    for (uint32_t& count : counts) start += std::exchange(count, start);
    for (ObjHandle obj : objs) spare[counts[digit(obj)]++] = obj;
    objs.swap(spare);
  }
}

void DisposeSlots(ObjHandle obj, int first) {
  for (int i = first, count = ChildCount(obj); i < count; ++i)
    DisposeObj(ExchangeChild(obj, i, kNoObj));
}

}  // namespace

OpTable<ObjHandle(ObjHandle)>& DupOps() { return gDupOps; }
OpTable<void(ObjHandle)>& DisposeOps() { return gDisposeOps; }
void SetPictureUncacher(PictureUncacher uncacher) { gUncachePicture = uncacher; }

ObjHandle DupObj(ObjHandle obj) {
  if (!obj || static_cast<unsigned char>(TypeOf(obj)) < kFirstObjType) AssertionFailure("DupObj");
  ObjHandle copy = gDupOps(obj);
  Hdr(copy).flags &= static_cast<uint8_t>(~(kObjSizeValid | kObjDrawn));
  return copy;
}

void DisposeObj(ObjHandle obj) {
  if (!obj) return;
  if (gDisposePending) {
    gDisposePending->push_back(obj);
    return;
  }
  // Most frees are of a record or two: the outermost one works in a list kept with its room
  // for the next, not in one allocated each time. FreeAll leaves it empty, also when it raises.
  // Never destroyed: records may still be freed while the program's statics go.
  static std::vector<ObjHandle>& spare = *new std::vector<ObjHandle>();
  spare.push_back(obj);
  FreeAll(spare);
  if (spare.capacity() > kMaxSpareDisposeList) std::vector<ObjHandle>().swap(spare);
}

void DisposeObjs(std::vector<ObjHandle>& objs) {
  std::erase(objs, kNoObj);
  // The list is worked from its back: highest handle first in it, so the lowest is freed first.
  SortHighestFirst(objs);
  if (gDisposePending) {
    gDisposePending->insert(gDisposePending->end(), objs.begin(), objs.end());
    objs.clear();
    return;
  }
  std::vector<ObjHandle> pending = std::move(objs);
  objs.clear();
  FreeAll(pending);
}

void DisposeObjQuietly(ObjHandle obj) noexcept {
  NoRaiseScope noRaise;
  QuietPolls quiet;
  DisposeObj(obj);
}

void DisposeObjsQuietly(std::vector<ObjHandle>& objs) noexcept {
  NoRaiseScope noRaise;
  QuietPolls quiet;
  DisposeObjs(objs);
}

void DisposeIfDetached(ObjHandle obj) {
  if (!obj) return;
  ObjHandle detached = ParentOf(obj) ? kNoObj : obj;
  try {
    PollInterrupt();
  } catch (...) {
    DisposeObjQuietly(detached);
    throw;
  }
  DisposeObjQuietly(detached);
}

ObjHandle DupFlat(ObjHandle obj) {
  PollRecordStep();
  ObjHandle copy = obj;
  HandToHand(copy);
  Hdr(copy).parent = kNoObj;
  return copy;
}

ObjHandle DupDeep(ObjHandle obj) {
  ObjHandle copy = DupFlat(obj);
  CopyChildren(obj, copy);
  return copy;
}

ObjHandle DupContainer(ObjHandle obj) {
  ObjHandle copy = DupFlat(obj);
  Slot(copy, 0).bits = 0;
  CopyChildren(obj, copy);
  return copy;
}

void DisposeDeep(ObjHandle obj) {
  int count = ChildCount(obj);
  if (gDisposePending) {
    // The record goes at once, so its children join the work list as they stand: neither its
    // slots nor their parent words are cleared first. Their blocks are asked for together now,
    // as they are freed next.
    for (int i = 0; i < count; ++i) {
      if (ObjHandle child = ChildAt(obj, i)) {
        __builtin_prefetch(HandleBlock(child));
        gDisposePending->push_back(child);
      }
    }
  } else {
    DisposeSlots(obj, 0);
  }
  DisposeHandle(obj);
  if (count > 1) PollRecordStep();
}

void DisposeProp(ObjHandle obj) {
  if (gUncachePicture && HasCachedPicture(obj)) gUncachePicture(obj);
  DisposeSlots(obj, FirstChildIndex(obj));
  DisposeHandle(obj);
}

void DisposeContainer(ObjHandle obj) {
  if (obj == CurrentTheory()) SetCurrentTheory(kNoObj);
  DisposeProp(obj);
}

// ---- Conclusions: each copy gets its own contingency list ----

ObjHandle DupConclusion(ObjHandle conclusion) {
  ObjHandle copy = DupDeep(conclusion);
  ObjHandle list = Slot(copy, kStatementContingencyWord).handle;
  if (!list) return copy;
  // The copy must not share the source's block; allocating may move the copy's record.
  Slot(copy, kStatementContingencyWord).handle = kNoObj;
  try {
    HandToHand(list);
  } catch (...) {
    DisposeObjQuietly(copy);
    throw;
  }
  Slot(copy, kStatementContingencyWord).handle = list;
  return copy;
}

void DisposeConclusion(ObjHandle conclusion) {
  if (ObjHandle list = Slot(conclusion, kStatementContingencyWord).handle) DisposeHandle(list);
  DisposeProp(conclusion);
}

// ---- Comments: each copy gets its own copy of the content ----

ObjHandle DupComment(ObjHandle comment) {
  PollInterrupt();
  const CommentPayload& source = CommentOf(comment);
  std::unique_ptr<CommentContent> content = source.content->clone();
  const int32_t kind = source.kind;
  ObjHandle copy = NewCommentRecord(std::move(content), kind, -1);
  const ObjHeader& from = Hdr(comment);
  ObjHeader& to = Hdr(copy);
  to.outlineLevel = from.outlineLevel;
  to.flags = static_cast<uint8_t>(from.flags & (kObjCollapsed | kObjLocked));
  return copy;
}

void DisposeComment(ObjHandle comment) {
  delete CommentOf(comment).content;
  CommentOf(comment).content = nullptr;
  DisposeProp(comment);
}

// ---- Graphs and plots: each copy gets its own block in word 1 (graphs) or its own data block
// (plots); a grid plot's copy starts with an empty curve cache ----

void SetGraphFreedHook(GraphFreedHook hook) { gGraphFreed = hook; }

ObjHandle DupGraph(ObjHandle graph) {
  ObjHandle copy = DupContainer(graph);
  CopyOwnBlock(copy, kGraphSettingsWord);
  // A copy of a spinning graph stands still.
  GraphFields& g = GraphOf(copy);
  g.spin[0] = g.spin[1] = 0;
  return copy;
}

ObjHandle DupPlot(ObjHandle plot) {
  ObjHandle copy = DupDeep(plot);
  CopyOwnBlock(copy, kPlotDataWord);
  return copy;
}

ObjHandle DupGridPlot(ObjHandle plot) {
  ObjHandle copy = DupPlot(plot);
  ClearGridCache(copy);
  return copy;
}

void DisposeGraph(ObjHandle graph) {
  if (gGraphFreed) gGraphFreed(graph);
  FreeOwnBlock(graph, kGraphSettingsWord);
  DisposeContainer(graph);
}

void DisposePlot(ObjHandle plot) {
  FreeOwnBlock(plot, kPlotDataWord);
  DisposeProp(plot);
}

void DisposeGridPlot(ObjHandle plot) {
  FreeGridCache(plot);
  DisposeProp(plot);
}

void ClearGridCache(ObjHandle plot) {
  ObjHandle cache = Slot(plot, kPlotDataWord).handle;
  if (cache) std::memset(HandleBlock(cache), 0, GetHandleSize(cache));
}

void FreeGridCache(ObjHandle plot) {
  ObjHandle cache = Slot(plot, kPlotDataWord).handle;
  if (!cache) return;
  auto* curves = static_cast<ObjHandle*>(HandleBlock(cache));
  for (size_t i = 0, n = GetHandleSize(cache) / sizeof(ObjHandle); i < n; ++i)
    if (curves[i]) DisposeHandle(curves[i]);
  FreeOwnBlock(plot, kPlotDataWord);
}

}  // namespace zv
