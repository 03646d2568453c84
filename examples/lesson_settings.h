// The settings a lesson switches for its own run (Auto Simplify, Auto Casing and the notebook's
// "Ripple Changes Immediately"), kept and put back however the lesson ends: after its last step,
// at Cancel, or when a failure unwinds out of it.
#pragma once

#include <cstdint>

namespace zv {

struct NotebookSettings;

class LessonSettings {
 public:
  // Keeps the settings that `switches` (LessonSetting bits) names and switches them;
  // applyDocumentSettings reloads the working copies from the current notebook's settings.
  LessonSettings(uint8_t switches, void (*applyDocumentSettings)());
  ~LessonSettings() { Restore(); }
  LessonSettings(const LessonSettings&) = delete;
  LessonSettings& operator=(const LessonSettings&) = delete;

  // Switches the working copies again after something reloaded them from the notebook's
  // settings (the notebook becoming current again when a step dialog closes); nothing once
  // restored.
  void Reapply();
  // Puts back what was switched; once only.
  void Restore();

 private:
  uint8_t switches_;
  bool restored_ = false;
  uint8_t autoSimplify_;
  uint8_t autoCasing_;
  NotebookSettings* notebook_ = nullptr;  // the notebook whose ripple setting was switched
  uint8_t ripple_ = 0;
};

}  // namespace zv
