/*
 * Builds alert texts from the string table and shows them in message boxes through the host. The
 * routines share one buffer, gAlertText, so a text loaded there lasts only until the next load or
 * format. FormatAlertText fills it, AlertById and AlertRetryCancel show it, and every box passes
 * through ShowBox. InitAlertTexts has to run before the caption and the crash text hold anything.
 */
#include "base/alerts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_errors.h"
#include "base/host.h"
#include "base/interrupt_poll.h"
#include "base/status_message.h"
#include "base/system_utils.h"
#include "resources/string_resources.h"

namespace zv {
namespace {

char gAlertText[kAlertTextSize];
char gCrashText[kAlertTextSize];
char gCaption[kAlertTextSize];

// Copies text into buffer, cut to fit (information texts are limited on purpose).
void CopyText(char* buffer, size_t size, const char* text) {
  // One byte is kept for the terminator, so size must be at least 1; with 0 the subtraction would
  // wrap round.
  size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
}

void AppendText(char (&buffer)[kAlertTextSize], const char* text) {
  size_t used = std::strlen(buffer);
  // Only the room left counts: with 1020 characters already in the 1024-byte buffer, three more
  // fit and the rest of text is cut.
  CopyText(buffer + used, sizeof buffer - used, text);
}

// Shows a box with polling off and no dialog current, restoring both afterwards.
int ShowBox(const char* text, const char* caption, unsigned type) {
  PollState& poll = Poll();
  // The old values are saved rather than assumed, so a box shown while another is up puts back the
  // suppressed state that the outer one set.
  intptr_t savedDialog = poll.currentDialog;
  bool savedSuppressed = poll.suppressed;
  poll.currentDialog = -1;
  poll.suppressed = true;
  int answer = CurrentHost().MessageBox(text, caption, type);
  poll.currentDialog = savedDialog;
  poll.suppressed = savedSuppressed;
  return answer;
}

}  // namespace

void InitAlertTexts() {
  LoadStringResource(kErrCrash, gCrashText, sizeof gCrashText);
  LoadStringResource(kStrAppName, gCaption, sizeof gCaption);
}

void FreeAlertTexts() {
  gCrashText[0] = '\0';
  gCaption[0] = '\0';
}

const char* CrashText() { return gCrashText; }
const char* AlertCaption() { return gCaption; }

const char* LoadAlertText(int id) {
  // Ids of 0 or below never reach the table, and a load of length 0 counts as a missing string.
  if (id <= 0 || LoadStringResource(static_cast<unsigned>(id), gAlertText, sizeof gAlertText) == 0)
    return nullptr;
  return gAlertText;
}

const char* FormatAlertText(int id) {
  const char* text = nullptr;
  // File error ids are worded by their own routine; other non-zero ids are looked up in the string
  // table.
  if (IsFileErrorId(id)) {
    FormatFileErrorText(id, gAlertText, sizeof gAlertText);
    text = gAlertText;
  } else if (id != 0) {
    text = LoadAlertText(id);
  }
  if (id == 0) {
    std::snprintf(gAlertText, sizeof gAlertText, "%s", gCrashText);
    return gAlertText;
  }
  // The text may already stand in the shared buffer; the line break and status go after it.
  if (text == nullptr) std::snprintf(gAlertText, sizeof gAlertText, "%s", gCrashText);
  AppendText(gAlertText, "\n");
  AppendText(gAlertText, StatusMessage());
  return gAlertText;
}

int AppMessageBox(const char* text, const char* caption, unsigned type) {
  return ShowBox(text, caption && *caption ? caption : gCaption, type);
}

void AlertById(int id) {
  if (id == -1) {
    // errno is turned into text before anything else, since the calls that show the box could
    // change it.
    std::snprintf(gAlertText, sizeof gAlertText, "%s", std::strerror(errno));
    ShowBox(gAlertText, "Error", MB_OK | MB_ICONINFORMATION);
    return;
  }
  FormatAlertText(id);
  PlayAlertBeep();
  ShowBox(gAlertText, gCaption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void ShowAlert(int id) { AlertById(id); }

int AlertRetryCancel(int id) {
  FormatAlertText(id);
  PlayAlertBeep();
  return AppMessageBox(gAlertText, gCaption, MB_RETRYCANCEL | MB_ICONERROR);
}

int InfoAlert(int id) {
  const char* loaded = LoadAlertText(id);
  if (loaded == nullptr) return 0;
  char text[256];
  // The text moves to a local buffer because loading the caption next overwrites the shared one.
  CopyText(text, sizeof text, loaded);
  const char* caption = LoadAlertText(kStrInformation);
  char captionText[kAlertTextSize];
  CopyText(captionText, sizeof captionText, caption ? caption : "");
  return AppMessageBox(text, captionText, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

int InfoAlertShort(short id) { return InfoAlert(id); }

int TitledAlert(const char* caption, const char* title, const char* text, char kind) {
  char message[kAlertTextSize];
  std::snprintf(message, sizeof message, "     %s\n\n%s", title ? title : "", text ? text : "");
  unsigned icon = kind == 'i' ? MB_ICONINFORMATION : MB_ICONERROR;
  if (kind != 'i') PlayAlertBeep();
  return AppMessageBox(message, caption, MB_OK | icon | MB_TASKMODAL);
}

}  // namespace zv
