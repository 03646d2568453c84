#include "examples/lesson_settings.h"

#include "core/current_document.h"
#include "core/notebook_settings.h"
#include "resources/lesson_script.h"

namespace zv {

LessonSettings::LessonSettings(uint8_t switches, void (*applyDocumentSettings)())
    : switches_(switches), autoSimplify_(gAutoSimplifyOn), autoCasing_(gAutoCasingOn) {
  // The ripple setting first: applying a notebook's settings reloads the working copies of
  // Auto Simplify and Auto Casing, which the lesson switches after it.
  if ((switches & kLessonRippleOn) != 0 && gCurSettings != nullptr) {
    notebook_ = gCurSettings;
    ripple_ = gCurSettings->rippleChanges;
    gCurSettings->rippleChanges = 1;
    applyDocumentSettings();
    autoSimplify_ = gAutoSimplifyOn;
    autoCasing_ = gAutoCasingOn;
  }
  Reapply();
}

void LessonSettings::Reapply() {
  if (restored_) return;
  if ((switches_ & kLessonSimplifyOff) != 0) gAutoSimplifyOn = 0;
  if ((switches_ & kLessonSimplifyOn) != 0) gAutoSimplifyOn = 1;
  if ((switches_ & kLessonCasingOff) != 0) gAutoCasingOn = 0;
}

void LessonSettings::Restore() {
  if (restored_) return;
  restored_ = true;
  if ((switches_ & (kLessonSimplifyOff | kLessonSimplifyOn)) != 0) gAutoSimplifyOn = autoSimplify_;
  if ((switches_ & kLessonCasingOff) != 0) gAutoCasingOn = autoCasing_;
  // Only into the notebook whose setting was switched, while it is still the current one.
  if (notebook_ != nullptr && notebook_ == gCurSettings) notebook_->rippleChanges = ripple_;
}

}  // namespace zv
