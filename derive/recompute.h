// Bringing dirty conclusions up to date: each document keeps a queue of conclusions to
// recompute; its idle work takes one, walks up its sources to the first dirty conclusion whose
// own sources are clean, and recomputes that one by replaying its recorded steps with the
// settings each step recorded. A replay's failure is stored as the conclusion's error code,
// never shown. Derivations that depend on themselves end with 750.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/objects.h"

namespace zv {

class NotebookDoc;
struct StepNode;

constexpr int kErrApplyDataCorrupt = 652;
constexpr int kErrCircularCascade = 750;
constexpr int kErrNoLongerEquationForGraph = 751;
// The walk up a chain of sources starts recording what it meets after this many steps.
constexpr int kChainStepsBeforeCycleCheck = 100;

// Set while a conclusion is recomputed: questions answer from what the step recorded.
extern bool gReplaying;

// Pushes a conclusion on its document's queue unless it is there; a conclusion outside any
// document stops the program ("QueueReCompute").
void QueueReCompute(ObjHandle conclusion);
// Takes every occurrence of prop off every document's queue.
void DequeueReCompute(ObjHandle prop);
// What one step of a document's queue did: nothing (the queue was empty), one conclusion
// recomputed (or a circular cascade marked), or it stopped at a conclusion that waits for an
// empty slot to be filled.
enum class ReComputeStep { kEmpty, kWorked, kWaits };
// One idle step of the document's queue: recomputes one chain, the first dirty conclusion up
// from the queue's head whose sources are clean. Escape during the replay (594) leaves that
// conclusion as it was, still dirty and queued, and is raised again.
ReComputeStep StepReComputeQueue(NotebookDoc& doc);
// The document's idle work (one step); false when the queue was empty.
bool ProcessReComputeQueue(NotebookDoc& doc);
// Escape stops the cascade: the document's queue is emptied, its conclusions stay dirty (and
// are drawn so) until ReCompute Now or a click queues them again. False when nothing was queued.
bool StopReComputeQueue(NotebookDoc& doc);
// Queues every dirty conclusion of the current notebook, depth first through its containers.
void QueueDirtyConclusions();
// Recomputes every queued conclusion of the document (idle passes until the queue is empty,
// each polling for an interrupt). Used by the ReCompute Now command and headless tools.
void ReComputeAll(NotebookDoc& doc);

// Replays the steps of one dirty conclusion; false when it was clean. Polls before each step.
bool ReComputeConclusion(ObjHandle conclusion);
// Replays one step on the conclusion.
void ReplayStep(const StepNode& node, ObjHandle conclusion);

// The replay of a computation that records more than the path of its part: the module that
// records such steps registers it at start-up (null withdraws it).
using StepReplay = void (*)(const StepNode& node, ObjHandle conclusion);
void RegisterStepReplay(int32_t op, StepReplay replay);
// Finds the part at the path the node's words start with and replaces it by compute(part,
// position of the first word after the path); compute takes the part over.
void ReplayAtRecordedPath(ObjHandle conclusion, const StepNode& node,
                          const std::function<ObjHandle(ObjHandle part, size_t afterPath)>& compute);

// Whether an expression holds an empty slot '?'.
bool HasEmptySlot(ObjHandle expr);

}  // namespace zv
