// The templates the palette's buttons, keys and menu items put into a comment's text: rows of
// empty slots ("?") and operators, the piecewise brace, a base with a "+" superscript, derivative
// fractions, sums and products with their limits, typeset limits and ranges.
#pragma once

namespace zv {

class eExpr;

// The template box of a code, its words in the typing style (Symbol-font glyphs in the Symbol
// style); null for a code that has no template.
eExpr* NewEditorTemplate(int code);
bool IsEditorTemplate(int code);

}  // namespace zv
