// The alert family: every user-visible message is a string-table entry shown by id.
#pragma once

namespace zv {

constexpr int kStrInformation = 2;
constexpr int kStrAppName = 583;
// The crash text, shown for an alert whose string is missing and written on a crash signal.
constexpr int kErrCrash = 605;

// Size of the single text buffer the alert routines share.
constexpr int kAlertTextSize = 1024;

// The error alert for a string id: the text, a line break and the status message, with the
// application's name as caption, the error icon and a beep. id -1 shows the last system error.
void AlertById(int id);
void ShowAlert(int id);
// The alert text of id with Retry and Cancel; returns the button chosen.
int AlertRetryCancel(int id);
// The text of id as information (at most 255 characters); 0 when the string is missing.
int InfoAlert(int id);
int InfoAlertShort(short id);
// Five blanks, the title, two line breaks and the text; kind 'i' is information, else an error.
int TitledAlert(const char* caption, const char* title, const char* text, char kind);
// A message box owned by the main window; while it is up, polling and other windows are off.
int AppMessageBox(const char* text, const char* caption, unsigned type);

// The shared alert buffer holding string id, or null when there is no such string.
const char* LoadAlertText(int id);
// Fills the shared buffer with string id, a line break and the status message; with id 0 or a
// missing string it holds the crash text instead (alone for id 0).
const char* FormatAlertText(int id);

// The crash text and the caption, loaded by InitAlertTexts (from InitErrors).
const char* CrashText();
const char* AlertCaption();
void InitAlertTexts();
void FreeAlertTexts();

}  // namespace zv
