// A graph command stopped part-way leaves the notebook as it found it. What the command changes
// is kept from its start: the undo step it journals (the graph, the names it declared for it and
// the equations it switched on), the working flags of the propositions the selection lies in
// (for a switch the step could not hold) and the notebook's counters of fresh names; PutBack
// restores them all, so that the next run asks and names what this one would have.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/objects.h"

namespace zv {

class NotebookDoc;

class GraphCommandRollback {
 public:
  // Starts the command's undo step.
  explicit GraphCommandRollback(NotebookDoc& doc);
  GraphCommandRollback(const GraphCommandRollback&) = delete;
  GraphCommandRollback& operator=(const GraphCommandRollback&) = delete;

  // Takes the step back and puts the flags and the counters back. A failure while the step is
  // taken back forgets the notebook's history instead; nothing raises.
  void PutBack();

 private:
  NotebookDoc& doc_;
  int32_t serialNumber_, macroNameCounter_;
  std::vector<std::pair<ObjHandle, bool>> working_;
};

}  // namespace zv
