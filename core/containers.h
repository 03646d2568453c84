// Proposition containers: the main theory 'M' at the root of every notebook, case theories 'T'
// and graphs 'G'/'Z'. A container's propositions are its slots from FirstProp on, in outline
// order (see core/outline_rows.h; the records themselves are in core/container_records.h).
// Here: where new propositions go, moving propositions with their outline blocks and the
// conclusions that depend on them, and the outline layout.
#pragma once

#include <vector>

#include "core/container_records.h"
#include "core/objects.h"

namespace zv {

constexpr int kErrNoInsertPlace = 617;
constexpr int kErrIncompatibleTheories = 677;
constexpr int kKnowledgeWord = 0;  // a theory's knowledge table

// a when b is a or inside it; b when a is inside b; else null.
ObjHandle AncestorOfPair(ObjHandle a, ObjHandle b);

// Where a proposition placed after anchor goes: inside anchor's proposition when that is an
// empty container, else after its outline block; with no anchor, after the block of the first
// selected proposition, or at the end of the current root. False when there is no place.
bool FindInsertPlace(ObjHandle anchor, ObjHandle& container, int& index, int& level);
// Inserts prop (detached; taken over) at the place after anchor, at the place's level or one
// deeper. With no place prop is freed and 617 raised.
void InsertPropAfter(ObjHandle prop, ObjHandle anchor);
void InsertPropIndented(ObjHandle prop, ObjHandle anchor);
// Inserts a declaration at the top of container (after a leading comment's row, one level
// deeper); marks the document modified. Returns whether the declaration is shown (false under a
// collapsed comment). A container outside any document stops the program ("InsertDecl").
bool InsertDecl(ObjHandle decl, ObjHandle container);
// Appends prop at level 0; marks the document modified ("AppendProp" without one).
void AppendProp(ObjHandle prop, ObjHandle container);

// Moves prop with its outline block to the end of dest, then the conclusions of prop's old
// container that depend on a moved proposition. Each moved proposition is journalled as deleted
// once per command. Refuses (false, nothing changed) when dest lies inside the block.
bool MovePropInto(ObjHandle prop, ObjHandle dest);
void MoveDependentConclusions(ObjHandle source, ObjHandle moved, ObjHandle dest);
// Journals prop as deleted unless the current command already did.
void RememberMovedProp(ObjHandle prop);
void ForgetMovedProps();

// The Case Theory command: groups the selected propositions into a new case theory placed
// before the innermost first one (677 when they come from unrelated theories), or, with nothing
// selected, adds an empty case theory at the end of the notebook holding a new '?' assumption.
// A failure part-way undoes what was done before it is raised again.
void GroupIntoCaseTheory();

// Lays the propositions out as an outline from zone's top-left corner and stores the
// container's extent in zone. Rows under a collapsed row, and rows deeper than level 250, are
// hidden.
void LayoutOutline(ObjHandle container, Zone& zone);
// The parts of zone that the container's shown propositions cover, their boxes moved by origin.
std::vector<Zone> ShownPropZones(ObjHandle container, const Zone& zone, ZonePoint origin);

}  // namespace zv
