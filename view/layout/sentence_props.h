// The propositions shown as sentences: name declarations 'V', independence declarations 'I'
// and transformation rules 'H'. Their lines are laid out again when drawn (the same layout, so
// the boxes stay where sizing put them).
#pragma once

#include "core/objects.h"
#include "view/layout/sentence.h"

namespace zv {

// Registers the Size and Draw handlers of 'V', 'I' and 'H'.
void RegisterSentenceLayout();
// The width a proposition's sentence may take: inside a graph the graph's width less an icon
// and half a unit; elsewhere 0 (27 times the text scale).
int32_t SentenceLineWidth(ObjHandle prop);
// Draws the lines of a sentence laid out in table, at drawBox.
void DrawSentenceLines(const char* text, int lineCount, const SentenceLine* table,
                       SentenceArgs args);

}  // namespace zv
