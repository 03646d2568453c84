#include "shell/app/developer_mode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "algebra/simp.h"
#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/current_document.h"
#include "core/engine_services.h"
#include "core/notebook_settings.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/selection.h"
#include "core/view_services.h"
#include "shell/app/shell_commands.h"
#include "shell/ui/keyboard.h"
#include "view/palette/palette_grid.h"
#include "view/select/drop_targets.h"

namespace zv {
namespace {

constexpr int kSequenceLength = sizeof kDeveloperSequence - 1;
constexpr int kFunctionKeyFirst = 0x180;
constexpr int kFunctionKeyLast = 0x19F;
constexpr int kKeypadFirst = 0x160;
constexpr int kKeypadLast = 0x17F;
constexpr int kKeypadBase = 0x170;
// The keypad's operator keys, multiply to divide; with Shift held they are the test keys 0x40
// above (0x16A-0x16F).
constexpr int kKeypadOperatorFirst = 0x12A;
constexpr int kKeypadOperatorLast = 0x12F;
constexpr int kShiftedKeypad = 0x40;

// The key's code as the test commands know it: a keypad operator with Shift is a test key.
int TestKeyCode(int code) {
  const bool keypadOperator = code >= kKeypadOperatorFirst && code <= kKeypadOperatorLast;
  return keypadOperator && Modifiers().shiftHeld ? code + kShiftedKeypad : code;
}

// Whether a selected object may be replaced: an expression part inside a proposition.
bool IsReplaceablePart(const SelEntry& entry) {
  ObjHandle obj = entry.obj;
  return IsLiveEntry(entry) && ParentOf(obj) && !IsStructuralObj(obj) && GetSelProp(entry) != obj;
}

// An empty file of a long name in the current folder, to try long file names; a file of that name
// already there is left as it is.
void CreateLongNamedFile() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error) / kDeveloperLongFileName;
  if (error) return;
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) std::fclose(file);
}

// The full palette chosen in the current notebook's settings, which are then applied.
void ChooseFullPalette() {
  if (gCurDoc == nullptr || gCurSettings == nullptr) return;
  gCurSettings->palette = static_cast<int>(PaletteKind::kFull);
  ApplyDocumentSettings();
}

bool IsTestCommandKey(int code) {
  return (code >= kKeypadFirst && code <= kKeypadLast) || (code >= kFunctionKeyFirst && code <= kFunctionKeyLast);
}

// While the mode is on, the test keys reach the notebook although the keystroke table gives them
// no meaning.
bool TakesTestKey(int code) { return DeveloperMode().on && IsTestCommandKey(code); }

}  // namespace

DeveloperModeState& DeveloperMode() {
  static DeveloperModeState state;
  return state;
}

bool DeveloperKey(int code) {
  bool consumed = false;
  const int failure = RunGuarded([&] { consumed = FilterDeveloperKeys(code); });
  if (failure == 0) return consumed;
  ClearFailing();
  AlertById(failure);
  return true;
}

bool FilterDeveloperKeys(int code) {
  DeveloperModeState& mode = DeveloperMode();
  const int testKey = mode.on ? TestKeyCode(code) : 0;
  if (testKey >= kKeypadFirst && testKey <= kKeypadLast) {
    RunDeveloperCommand(testKey - kKeypadBase);
    return true;
  }
  if (testKey >= kFunctionKeyFirst && testKey <= kFunctionKeyLast) {
    RunDeveloperCommand(testKey - kFunctionKeyFirst);
    return true;
  }
  if (code == static_cast<unsigned char>(kDeveloperSequence[mode.position])) {
    if (++mode.position == kSequenceLength) {
      mode.position = 0;
      if (!mode.on) {
        CurrentHost().Beep();
        CurrentHost().Beep();
      }
      mode.on = true;
      SetUnmappedKeyFilter(TakesTestKey);
    }
  } else {
    mode.position = 0;
  }
  return false;
}

void RunDeveloperCommand(int n) {
  DeveloperModeState& mode = DeveloperMode();
  switch (n) {
    case 1:
      return ReplaceSelectedParts(RandomIntegerObj);
    case 2:
      return ReplaceSelectedParts(RandomRealObj);
    case 3:
      return ReplaceSelectedParts(RandomQuotientObj);
    case 4:
      return ReplaceSelectedParts(RandomPolynomialObj);
    case 5:
      mode.keptBlocks.push_back(std::make_unique<uint8_t[]>(kDeveloperMemoryBlock));
      return;
    case 6:
      DropSettings().applyByPointing = true;
      return;
    case 7:
    case 12:
    case -3:
      return RunNotebookTests(mode.tests);
    case -5:
      return CreateLongNamedFile();
    case -1:
      return ChooseFullPalette();
    default:
      return;  // consumed, nothing done
  }
}

int NextRandomForTests() {
  double& s = DeveloperMode().seed;
  s = s * (s * 987.6541 + 76.59876) + 3456.782145;
  s -= std::floor(s);
  return static_cast<int>(s * 65535.0 - 32768.0);
}

ObjHandle RandomIntegerObj() {
  int32_t a = NextRandomForTests() & 1;
  // At most 30 bits, so that the value stays an integer of 32 bits.
  for (int bits = 1; bits < 30 && (NextRandomForTests() & 3) != 0; ++bits) a = 2 * a + (NextRandomForTests() & 1);
  if (NextRandomForTests() & 1) a = -a;
  return NewInt(a);
}

ObjHandle RandomRealObj() {
  const int numerator = NextRandomForTests();
  const int denominator = NextRandomForTests();
  double d = denominator != 0 ? numerator / std::sqrt(std::abs(static_cast<double>(denominator))) : numerator;
  while ((NextRandomForTests() & 7) != 0) {
    const int p = NextRandomForTests();
    const int q = NextRandomForTests();
    if (q != 0) d *= static_cast<double>(p) / q;
  }
  return NewReal(d);
}

ObjHandle RandomQuotientObj() {
  OwnedObj p(RandomIntegerObj());
  if (NextRandomForTests() & 1) {
    OwnedObj q(RandomIntegerObj());
    if (GetIntValue(q.get()) == 0) q.reset(RandomIntegerObj());
    if (GetIntValue(q.get()) != 0) p.reset(NewQuotient(p.release(), q.release()));
  }
  return SimpObj(p.release());
}

ObjHandle RandomPolynomialObj() {
  OwnedObj p(RandomQuotientObj());
  for (int b = 1; (NextRandomForTests() & 3) != 0; ++b) {
    OwnedObj term(RandomQuotientObj());
    OwnedObj power(NewPower(NewName("x"), NewInt(b)));
    term.reset(NewProduct(term.release(), power.release()));
    p.reset(NewSum(p.release(), term.release()));
  }
  return SimpObj(p.release());
}

void ReplaceSelectedParts(ObjHandle (*generator)()) {
  Selection saved;
  TakeSelection(saved);
  for (int i = 0; i < SelectionCount(saved); ++i) {
    const SelEntry& entry = saved.entries[i];
    if (!IsReplaceablePart(entry)) {
      Select_Nowin(entry.obj, entry.range);
      continue;
    }
    OwnedObj replacement(generator());
    ObjHandle placed = replacement.get();
    ReplaceInParent(entry.obj, replacement.release());
    Engine().PropositionChanged(placed);
    View().ReLayoutObj(placed);
    Select_Nowin(placed, kRangeWhole);
  }
  MarkNotebookChanged();
  if (gCurDoc) View().InvalAllPanes(gCurDoc);
}

}  // namespace zv
