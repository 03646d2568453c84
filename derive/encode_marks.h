// What must be encoded again before the next computation. Typing and other changes mark the
// expressions (an expression pass encodes them again); changes to declarations mark the
// knowledge too (a full re-encode rebuilds the knowledge tables). The encoder clears the marks
// when it has done the work.
#pragma once

namespace zv {

// The notebook must be encoded again before the next computation; declarations changed (the
// next encode is a full one that rebuilds the knowledge).
void MarkEncodeDirty();
void MarkKnowledgeDirty();
bool EncodeDirty();
bool KnowledgeDirty();
// The encoder's side: the knowledge is being rebuilt (a pass may mark it again), and both
// marks are cleared once the notebook is encoded.
void ClearKnowledgeDirty();
void ClearEncodeMarks();

}  // namespace zv
