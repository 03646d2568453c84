// What the expression views of the lessons' step dialogs show: small theories of their own,
// built before the dialog opens and belonging to no notebook, that picture the statements the
// step is about to type or change.
#pragma once

#include "core/objects.h"
#include "core/owned_obj.h"

namespace zv {

// A new theory holding the preview of step dialog `dialog` (the caller owns it); none for a
// dialog whose view the lessons do not fill.
ObjHandle NewLessonPreview(int dialog);

// The preview a running lesson shows: each step's replaces the one before as the dialogs'
// preview expression; the last goes when the lesson ends, its dialogs closed by then.
class LessonPreview {
 public:
  LessonPreview() = default;
  ~LessonPreview();
  LessonPreview(const LessonPreview&) = delete;
  LessonPreview& operator=(const LessonPreview&) = delete;

  // Builds step dialog `dialog`'s preview and makes it the preview expression.
  void Show(int dialog);

 private:
  OwnedObj theory_;
};

}  // namespace zv
