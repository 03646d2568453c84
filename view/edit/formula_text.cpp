#include "view/edit/formula_text.h"

#include <cstdint>

#include "base/errors.h"
#include "core/child_ops.h"
#include "core/current_document.h"
#include "core/notebook_reader.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "core/view_services.h"
#include "view/edit/router_state.h"

namespace zv {
namespace {

constexpr unsigned char kRecordMark = '~';
constexpr unsigned char kRecordMarkAlternative = 0xFF;

// For the typing's length: a selection of its own in place of the notebook's, the linear
// typing mode, and no template left closed by a key typed before or during it.
class FormulaTyping {
 public:
  FormulaTyping()
      : notebookSelection_(CurrentSelection()),
        mode_(Router().fortranishMode, true),
        closed_(Router().closedTemplate) {
    SetCurrentSelection(&typing_);
    if (gCurSettings != nullptr) {
      savedFortranish_ = gCurSettings->fortranish;
      gCurSettings->fortranish = 1;
    }
    Router().closedTemplate = kNoObj;
    Reader().bracketDepth = 0;
  }
  ~FormulaTyping() {
    Router().closedTemplate = closed_;
    if (gCurSettings != nullptr) gCurSettings->fortranish = savedFortranish_;
    SetCurrentSelection(notebookSelection_);
  }
  FormulaTyping(const FormulaTyping&) = delete;
  FormulaTyping& operator=(const FormulaTyping&) = delete;

 private:
  Selection typing_;
  Selection* notebookSelection_;
  ReadingNotebookScope reading_;
  ScopedFlag journal_{Router().journalOpen, false};
  ScopedFlag mode_;
  ObjHandle closed_;
  uint8_t savedFortranish_ = 0;
};

// Whether every key so far left the selection inside the holder's expression: a key that
// selected the holder itself, or nothing, would go on to make rows.
bool SelectionStaysIn(ObjHandle holder) {
  const Selection* selection = CurrentSelection();
  if (selection == nullptr || SelectionCount(*selection) == 0) return false;
  for (int i = 0; selection->entries[i].obj; ++i) {
    const ObjHandle obj = selection->entries[i].obj;
    if (obj == holder || !IsWithin(obj, holder)) return false;
  }
  return true;
}

}  // namespace

bool HoldsRecordMark(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == kRecordMark || byte == kRecordMarkAlternative) return true;
  }
  return false;
}

ObjHandle ReadFormulaText(std::string_view text) {
  if (HoldsRecordMark(text)) Fail(kErrDataError);
  const ObjHandle slot = NewQuestion();
  OwnedObj holder(NewAssumption(slot));
  {
    FormulaTyping typing;
    Select_Nowin(slot, kRangeWhole);
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      CountBracket(byte);
      if (!View().TypeNotebookKey(byte)) Fail(kErrUnimplemented);
      if (!SelectionStaysIn(holder.get())) Fail(kErrDataError);
    }
  }
  if (TypeOf(ChildAt(holder.get(), 0)) == '?') return kNoObj;
  return TakeChild(holder.get(), 0);
}

}  // namespace zv
