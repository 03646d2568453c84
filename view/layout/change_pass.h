// The view's pass over the engine's change report: records to unfold, documents to measure
// again, changed records to lay out (together, with what moved repainted), areas to repaint and
// the selection to bring into view. It runs after every command, before any paint and when the
// event queue empties; requests made while it runs (unfolding lays out again) are taken in the
// same pass. Records freed since they were reported, and documents closed since, are skipped.
#pragma once

namespace zv {

void ApplyReportedChanges();

}  // namespace zv
