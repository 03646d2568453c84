// The common style of what the editor selects: the style of every selected character combined
// (fields that differ become mixed), or at a caret the style the next typed character starts
// from, with the editor's pending style merged over it.
#pragma once

#include "richtext/enode.h"
#include "richtext/text_style.h"

namespace zv {

// Collects the common style of the range into style, used as an accumulator: with first set the
// first character found replaces it, otherwise each character is combined into it. With reduce
// set, the result is made relative to every style-table template it matches.
void CollectSelectionStyle(const EditRange& range, TextStyle& style, bool first, bool reduce);
// CollectSelectionStyle with first and reduce set.
void GetSelectionStyle(const EditRange& range, TextStyle& style);

}  // namespace zv
