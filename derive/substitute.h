// Substitute: whatever matches the left side of selected equations is replaced, in selected
// targets, by the right side (wildcards in the left side bind, and their bindings fill the right
// side). Each target's statement is copied into a conclusion that lists the equations as
// contingencies and records the substitution as a step, replayed when a source changes. An
// integral over a variable that an equation's side matches is left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "core/objects.h"
#include "core/sel_range.h"
#include "core/selection.h"

namespace zv {

struct DecodedSelection;

constexpr int kComputationSubstitute = 16;
constexpr int32_t kStepSubstituteByDrop = 1040;
constexpr int kErrBadSubstitute = 735;
constexpr int kErrSubstituteNoEquation = 761;
constexpr int kMaxDropEquations = 32;
constexpr int kMaxDropTargets = 32;
// Drop feedback: every match's box is drawn up to this many; later ones are thinned out and
// merged into one enclosing box; no more are counted past kMaxFeedbackMatches.
constexpr int kFeedbackDrawnMatches = 256;
constexpr int kMaxFeedbackMatches = 16384;

// The equations a substitution uses: both sides (outer parentheses removed), the equation and
// the container of its proposition; and the direction (0 left to right, 1 right to left).
struct DropEquation {
  ObjHandle left, right, equation, container;
};
struct DropTable {
  std::vector<DropEquation> equations;
  std::vector<SelEntry> targets;
  int direction = 0;
};
DropTable& DroppedEquations();
// Empties the table and fills it from the current selection: entries on an '=' that is the whole
// expression of an assumption or conclusion are equations (at most 32), the other entries that
// are not carets are targets (at most 32).
void CollectDropEquations();
void AddDropEquation(ObjHandle equation);
// The index of the first equation whose matched side matches obj (bindings left for
// InstantiatePattern), or -1.
int FindDropEquation(ObjHandle obj);
// Whether obj is an integral whose variable matches a side of an equation of the table.
bool MatchIntegralVar(ObjHandle integral);

// The menu command and keyword "Substitute". Raises 735 without an equation and a target.
void SubstituteCommand();
// A drop of the table's equations onto target (an expression or a side of a statement): its
// statement is copied into a conclusion and every match in the copy's target is replaced; the
// step is recorded as 1040. Direction 1 matches the equations' right sides and puts in their
// left sides.
void SubstituteByDrop(ObjHandle target, int direction = 0);
// Substitutes into the part of obj that range selects; returns what now stands in obj's place.
ObjHandle SubstituteAtPath(ObjHandle obj, const SelRange& range);
// Replaces every match inside obj (obj itself included, in its parent's slot).
void SubstituteInto(ObjHandle obj);
// Appends the equations' contingency indexes and flag words to the step words.
void RecordSubstSources(ObjHandle conclusion);
// The replay of a substitution step: pairs {contingency index, flags} from words[pos] on.
void SubstituteReplay(ObjHandle conclusion, const DecodedSelection& sel,
                      const std::vector<int32_t>& words, size_t pos);
// Registers (and withdraws) the replay of steps 16 and 1040 with the recompute engine.
void RegisterSubstituteReplays();
void WithdrawSubstituteReplays();

// What a drag of the table's equations onto a target would change, for the view to draw: the
// matches whose boxes are drawn (every one of the first 256, then a thinning selection), and,
// past 256 matches, the matches merged into one enclosing box. Hidden objects are not looked
// into, and counting stops at 16,384 matches.
struct SubstituteFeedback {
  std::vector<ObjHandle> drawn;
  std::vector<ObjHandle> enclosed;
  int matches = 0;
};
SubstituteFeedback FindSubstituteMatches(ObjHandle within);

}  // namespace zv
