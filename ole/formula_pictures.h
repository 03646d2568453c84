// Pictures of the notebook's formulas that carry the formula: laid out and drawn as the notebook
// draws them, with the formula's exprcode (its rich-text typesetting) in the picture's comments.
#pragma once

namespace zv {

// Makes these the expression-picture services of the program (start-up), or removes them.
void InstallFormulaPictures();
void RemoveFormulaPictures();

}  // namespace zv
