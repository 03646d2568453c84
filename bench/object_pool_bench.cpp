// Allocating, copying and freeing a tree of 100,000 records through the handle pool.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/filled_nodes.h"
#include "core/numbers.h"
#include "core/record_blocks.h"

namespace {

using namespace zv;

constexpr int kTreeRecords = 100000;

// A sum of products, each product holding nine leaves: 10 records per term.
ObjHandle BuildTree() {
  constexpr int kTerms = kTreeRecords / 10;
  ObjHandle sum = NewNary('+', kTerms);
  for (int t = 0; t < kTerms; ++t) {
    ObjHandle product = NewNary('*', 9);
    for (int f = 0; f < 9; ++f) SetChild(product, f, f % 2 ? NewReal(f + 0.5) : NewName("x"));
    SetChild(sum, t, product);
  }
  return sum;
}

// The same tree made as a maker of many records makes it: each node filled in order, its slots
// written once, and the names copied from one record.
ObjHandle BuildFilledTree(ObjHandle name) {
  constexpr int kTerms = kTreeRecords / 10;
  ObjHandle sum = NewNodeToFill('+', kTerms);
  for (int t = 0; t < kTerms; ++t) {
    ObjHandle product = NewNodeToFill('*', 9);
    AppendNewChild(sum, product);
    for (int f = 0; f < 9; ++f)
      AppendNewChild(product, f % 2 ? NewReal(f + 0.5) : CopyLeafRecord(name));
  }
  return sum;
}

// The heap bytes in use and the record pool's slabs (mapped outside the heap).
size_t HeapInUse() { return mallinfo2().uordblks + RecordSlabBytes(); }

// Building and freeing the tree; as a counter the heap bytes a record costs, master pointer
// included: the growth of the heap in use while the first tree of the process is built, before
// the timed runs (later trees reuse the pool's blocks).
void BM_BuildAndDispose(benchmark::State& state) {
  static const double bytesPerRecord = [] {
    size_t before = HeapInUse();
    ObjHandle tree = BuildTree();
    size_t after = HeapInUse();
    DisposeObj(tree);
    return static_cast<double>(after - before) / kTreeRecords;
  }();
  for (auto _ : state) DisposeObj(BuildTree());
  state.SetItemsProcessed(state.iterations() * kTreeRecords);
  state.counters["bytes_per_record"] = bytesPerRecord;
}
BENCHMARK(BM_BuildAndDispose)->Unit(benchmark::kMillisecond);

void BM_BuildFilledAndDispose(benchmark::State& state) {
  ObjHandle name = NewName("x");
  for (auto _ : state) DisposeObj(BuildFilledTree(name));
  DisposeObj(name);
  state.SetItemsProcessed(state.iterations() * kTreeRecords);
}
BENCHMARK(BM_BuildFilledAndDispose)->Unit(benchmark::kMillisecond);

void BM_DupAndDispose(benchmark::State& state) {
  ObjHandle tree = BuildTree();
  for (auto _ : state) DisposeObj(DupObj(tree));
  DisposeObj(tree);
  state.SetItemsProcessed(state.iterations() * kTreeRecords);
}
BENCHMARK(BM_DupAndDispose)->Unit(benchmark::kMillisecond);

// Appending children one at a time: growth with slack keeps the moves few.
void BM_AppendChildren(benchmark::State& state) {
  for (auto _ : state) {
    ObjHandle sum = NewNary('+', 0);
    for (int i = 0; i < kMaxNaryChildren; ++i) InsertChild(sum, i, NewInt(i));
    DisposeObj(sum);
  }
  state.SetItemsProcessed(state.iterations() * kMaxNaryChildren);
}
BENCHMARK(BM_AppendChildren)->Unit(benchmark::kMillisecond);

}  // namespace
