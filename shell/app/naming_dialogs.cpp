// "Must Introduce Predefined Name" and "Choose Name": the name under which a built-in quantity a
// computation needs enters the notebook, confirmed as suggested or typed by the user.
#include <cstdio>
#include <memory>
#include <string>

#include "base/errors.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "numeric/builtin_table.h"
#include "ports/colours.h"
#include "ports/fonts.h"
#include "shell/app/engine_dialogs.h"
#include "shell/ui/dialog_picture.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "view/layout/layout_pass.h"
#include "view/layout/math_style.h"
#include "view/palette/legend_pictures.h"

namespace zv {
namespace {

struct NamingState {
  int builtinId = 0;
  std::string suggestion;
  char* typed = nullptr;
  size_t size = 0;
  std::unique_ptr<DialogPicture> view;
  std::unique_ptr<DialogPicture> prompt;
  // "Choose Name"'s surface, which shows the table of apostrophe escapes beside the hint.
  std::unique_ptr<DialogPicture> surface;
  EscapeFonts escapeFonts;
  DialogPosition introducePosition;
  DialogPosition choosePosition;
};
NamingState gNaming;

void DrawSuggestedName(DialogPicture& picture) { DrawNameView(picture, gNaming.suggestion); }

// The prompt's text in the dialog's font, wrapped to the item's width, with the built-in's name
// in it drawn as the notebook draws names: infinity, pi and the degree sign are characters of the
// math fonts that the dialog's font does not have.
void DrawPromptWithName(DialogPicture& picture, int itemId, int builtinId) {
  const win::COLORREF dialogFace = win::GetSysColor(win::COLOR_BTNFACE);
  picture.paintZone(picture.bounds, {static_cast<uint8_t>(win::GetRValue(dialogFace)),
                                     static_cast<uint8_t>(win::GetGValue(dialogFace)),
                                     static_cast<uint8_t>(win::GetBValue(dialogFace)), 255});
  const BuiltinEntry* entry = FindBuiltinEntry(builtinId);
  const std::string name = entry ? BuiltinNameText(*entry) : "";
  const std::string prompt = DialogText(itemId);
  FontDescription face;
  std::snprintf(face.face, sizeof face.face, "%s", "Arial");
  face.size = 8;
  const int font = FontNumberForSpec(face);
  RunGuarded([&] {
    LayoutPass pass(picture, gCurDoc ? &gCurDoc->settings : nullptr);
    int32_t ascent = 0, descent = 0;
    FontAscentDescent(font, ascent, descent);
    const int32_t lineHeight = ascent + descent + 2;
    int32_t x = 0, baseline = ascent;
    // Places a piece `width` wide on the line, or at the start of the next when it does not fit.
    auto place = [&](int32_t width) {
      if (x > 0 && x + width > picture.bounds.right) {
        x = 0;
        baseline += lineHeight;
      }
      const int32_t at = x;
      x += width;
      return at;
    };
    size_t at = 0;
    while (at < prompt.size()) {
      if (prompt.compare(at, 2, "%s") == 0) {
        Zone box;
        SizeTextBox(kNormalLevel, kNameFontSet, name.c_str(), box);
        const int32_t left = place(box.right - box.left);
        const int32_t dx = left - box.left, dy = baseline - (box.top + box.baseline);
        DrawRun(kNormalLevel, kNameFontSet, name.c_str(),
                {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy, box.axis, box.baseline});
        at += 2;
        continue;
      }
      // A word with the spaces after it; the "%s" ends a word too.
      size_t end = prompt.find_first_of(" %", at + 1);
      if (end == std::string::npos) end = prompt.size();
      while (end < prompt.size() && prompt[end] == ' ') ++end;
      const std::string word = prompt.substr(at, end - at);
      const int32_t left = place(picture.stringWidth(word.c_str(), font));
      picture.drawString(word.c_str(), font, left, baseline);
      at = end;
    }
  });
}

void DrawIntroducePrompt(DialogPicture& picture) {
  DrawPromptWithName(picture, kIntroducePromptText, gNaming.builtinId);
}

void DrawChooseNamePrompt(DialogPicture& picture) {
  DrawPromptWithName(picture, kChooseNamePromptText, gNaming.builtinId);
}

// Where the table of escapes stands on "Choose Name" (118, 40 in dialog units of two pixels):
// right of the hint that ends "Similarly...".
constexpr ZonePoint kEscapeTablePlace{236, 80};

void DrawChooseNameSurface(DialogPicture& picture) {
  DrawEscapeTable(picture, kEscapeTablePlace, gNaming.escapeFonts, false);
}

win::INT_PTR IntroduceProc(win::HWND dialog, win::UINT message, win::WPARAM wParam,
                           win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gNaming.introducePosition);
      FillItemWithBuiltinName(kIntroducePromptText, gNaming.builtinId);
      gNaming.prompt = NewDialogPicture(kIntroducePromptText, DrawIntroducePrompt);
      gNaming.view = NewDialogPicture(kSuggestedNameView, DrawSuggestedName);
      return 1;
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND: {
      const int id = win::LOWORD(wParam);
      // A click on the suggested name accepts it, as OK does.
      const int result = id == win::IDOK || id == kSuggestedNameView ? 1
                         : id == kDifferentNameButton                ? 2
                         : id == win::IDCANCEL                       ? 0
                                                                     : -1;
      if (result < 0) return 0;
      gNaming.view.reset();
      gNaming.prompt.reset();
      CloseDialog(dialog, result);
      return 1;
    }
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gNaming.introducePosition);
      return 0;
    default:
      return 0;
  }
}

// OK: the typed name, cut to the caller's buffer.
bool TakeTypedName() {
  GetDlgTextInto(kChooseNameEdit, gNaming.typed, gNaming.size);
  return true;
}

win::INT_PTR ChooseNameProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
  switch (message) {
    case win::WM_INITDIALOG:
      SetCurrentDialog(dialog);
      PlaceDialog(dialog, gNaming.choosePosition);
      SetDlgText(kChooseNameEdit, gNaming.typed);
      FillItemWithBuiltinName(kChooseNamePromptText, gNaming.builtinId);
      gNaming.prompt = NewDialogPicture(kChooseNamePromptText, DrawChooseNamePrompt);
      gNaming.escapeFonts = InitEscapeFonts();
      gNaming.surface = std::make_unique<DialogPicture>(dialog, DrawChooseNameSurface, false);
      return 1;
    case win::WM_PAINT: {
      win::PAINTSTRUCT paint;
      win::HDC context = win::BeginPaint(dialog, &paint);
      if (gNaming.surface != nullptr) gNaming.surface->paint(context);
      win::EndPaint(dialog, &paint);
      return 1;
    }
    case win::WM_DRAWITEM:
      return PaintDialogPictureItem(lParam);
    case win::WM_COMMAND:
      return OkCancelCommand(dialog, win::LOWORD(wParam), TakeTypedName) ? 1 : 0;
    case win::WM_DESTROY:
      RememberDialogPosition(dialog, gNaming.choosePosition);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void FillItemWithBuiltinName(int itemId, int builtinId) {
  const BuiltinEntry* entry = FindBuiltinEntry(builtinId);
  const std::string name = entry ? BuiltinNameText(*entry) : "";
  std::string text = GetDlgText(itemId);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, name);
  SetDlgText(itemId, text);
}

void DrawNameView(DialogPicture& picture, const std::string& name) {
  picture.paintZone(picture.bounds, kWhiteColour);
  if (name.empty()) return;
  RunGuarded([&] {
    LayoutPass pass(picture, gCurDoc ? &gCurDoc->settings : nullptr);
    Zone box;
    SizeTextBox(kNormalLevel, kNameFontSet, name.c_str(), box);
    const int32_t dx = (picture.bounds.right - (box.right - box.left)) / 2 - box.left;
    const int32_t dy = (picture.bounds.bottom - (box.bottom - box.top)) / 2 - box.top;
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
    DrawRun(kNormalLevel, kNameFontSet, name.c_str(), box);
  });
}

int RunMustIntroducePredefinedNameDialog(int builtinId, const char* suggestion) {
  RegisterEngineDialogTemplates();
  gNaming.builtinId = builtinId;
  gNaming.suggestion = suggestion ? suggestion : "";
  const intptr_t result = RunDialog(kMustIntroduceNameDialog, IntroduceProc);
  gNaming.view.reset();
  gNaming.prompt.reset();
  return result == 1 || result == 2 ? static_cast<int>(result) : 0;
}

bool RunChooseNameDialog(int builtinId, char* typed, size_t size) {
  if (typed == nullptr || size == 0) return false;
  RegisterEngineDialogTemplates();
  gNaming.builtinId = builtinId;
  gNaming.typed = typed;
  gNaming.size = size;
  typed[size - 1] = '\0';
  const bool ok = RunDialog(kChooseNameDialog, ChooseNameProc) == 1;
  gNaming.prompt.reset();
  gNaming.surface.reset();
  gNaming.typed = nullptr;
  return ok;
}

}  // namespace zv
