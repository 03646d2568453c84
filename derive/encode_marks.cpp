#include "derive/encode_marks.h"

namespace zv {
namespace {

// The marks, one pair for the process (the notebooks are encoded one at a time).
struct EncodeMarks {
  // Something was typed or changed since the last encoding: the next computation encodes again.
  bool encodeDirty = true;
  // Declarations changed: the knowledge tables must be rebuilt, by a full re-encode. Set by
  // changes and removals of propositions, by declaring names, and by the dependence and
  // linearity tests when they meet a name without a declaration.
  bool knowledgeDirty = true;
};
EncodeMarks gEncodeMarks;

}  // namespace

void MarkEncodeDirty() { gEncodeMarks.encodeDirty = true; }
void MarkKnowledgeDirty() {
  gEncodeMarks.encodeDirty = true;
  gEncodeMarks.knowledgeDirty = true;
}
bool EncodeDirty() { return gEncodeMarks.encodeDirty; }
bool KnowledgeDirty() { return gEncodeMarks.knowledgeDirty; }
void ClearKnowledgeDirty() { gEncodeMarks.knowledgeDirty = false; }
void ClearEncodeMarks() { gEncodeMarks.encodeDirty = gEncodeMarks.knowledgeDirty = false; }

}  // namespace zv
