/*
 * Computes index numbers for matrix cells and builds new assumption rows from key codes. The index
 * side shares one settings record: the dialog command fills it, SetIndexNumberMode turns the mode
 * into two coefficients, and InsertIndexNumber later reads them together with the start and matrix
 * level. The key side finds the proposition around the entry, builds an assumption after it and
 * passes it to PlaceProposition; the builtin codes then run Calculate while the new row is
 * selected.
 */
#include "view/edit/computed_insertions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/alerts.h"
#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/dup_dispose.h"
#include "core/engine_services.h"
#include "core/name_binding.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/sel_parts.h"
#include "core/statement_record.h"
#include "core/variable_declarations.h"
#include "core/view_services.h"
#include "view/edit/edit_bracket.h"
#include "view/edit/operators.h"

namespace zv {
namespace {

constexpr int kComputeCalculate = 4;
constexpr int kBuiltinRe = 33, kBuiltinIm = 34, kBuiltinFloor = 36, kBuiltinCeiling = 37,
              kBuiltinRound = 38, kBuiltinConjugate = 42;

InsertIndexDialog gIndexDialog = nullptr;

// Zero doubles as "not a builtin key", which works because none of the builtin numbers is zero;
// the caller tests the result directly.
int BuiltinOfKey(int code) {
  switch (code) {
    case 0x8001:
      return kBuiltinRound;
    case 0x8002:
      return kBuiltinCeiling;
    case 0x8003:
      return kBuiltinFloor;
    case 0x8004:
      return kBuiltinRe;
    case 0x8005:
      return kBuiltinIm;
    case 0x8006:
      return kBuiltinConjugate;
    default:
      return 0;
  }
}

// Puts prop (taken over) at index of container, at `level`, journalled, and selects it whole.
ObjHandle PlaceProposition(ObjHandle prop, ObjHandle container, int index, uint8_t level) {
  // Ownership is held until InsertChild takes prop. The journal entry comes after the insertion
  // because it records the slot where prop then stands.
  OwnedObj owned(prop);
  Hdr(prop).outlineLevel = level;
  InsertChild(container, index, owned.release());
  JournalPropInserted(prop);
  SelectWith(prop, kRangeWhole);
  MarkNotebookChanged();
  return prop;
}

}  // namespace

IndexNumberSettings& IndexNumbers() {
  static IndexNumberSettings settings;
  return settings;
}

void SetIndexNumberMode(int mode) {
  static constexpr int32_t kRow[] = {1, 0, 1, 1, -1};
  static constexpr int32_t kColumn[] = {0, 1, 1, -1, 1};
  IndexNumberSettings& s = IndexNumbers();
  // A mode outside 0 to 4 becomes 0, which keeps the table lookups in bounds. Mode 3 gives
  // coefficients 1 and -1, so with start 1 the cell at row 2, column 0 gets 3.
  s.mode = mode >= 0 && mode <= 4 ? mode : 0;
  s.rowCoefficient = kRow[s.mode];
  s.columnCoefficient = kColumn[s.mode];
}

void SetInsertIndexDialog(InsertIndexDialog dialog) { gIndexDialog = dialog; }

bool ReadIndexStart(const std::string& text, int32_t& value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // strtoll sets errno only on failure, so a stale ERANGE from an earlier call would otherwise
  // reject a good number.
  errno = 0;
  const long long read = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  value = static_cast<int32_t>(read);
  return true;
}

bool GenerateIndexNumberCommand() {
  IndexNumberSettings& s = IndexNumbers();
  InsertIndexRequest request{s.mode, {}, s.matrixLevel};
  std::snprintf(request.start, sizeof request.start, "%d", static_cast<int>(s.start));
  if (!gIndexDialog || !gIndexDialog(request)) return false;
  // Text that is not a number leaves the former start in force, while the level and mode below are
  // still taken.
  ReadIndexStart(request.start, s.start);
  s.matrixLevel = request.matrixLevel;
  SetIndexNumberMode(request.mode);
  return true;
}

int64_t IndexNumberOfCell(int32_t row, int32_t column) {
  const IndexNumberSettings& s = IndexNumbers();
  // Widened before multiplying, so the sum is formed in 64 bits even at the limits of the
  // settings.
  return static_cast<int64_t>(s.rowCoefficient) * row +
         static_cast<int64_t>(s.columnCoefficient) * column + s.start;
}

void InsertIndexNumber(const SelEntry& entry) {
  // The level counts enclosing matrices outwards, 0 being the innermost. child trails one step
  // behind up, so when the loop stops it is the direct child of the matrix found, even if the
  // entry lies deep inside that cell.
  int level = IndexNumbers().matrixLevel;
  ObjHandle child = entry.obj;
  ObjHandle matrix = kNoObj;
  for (ObjHandle up = ParentOf(child); up; child = up, up = ParentOf(up)) {
    if (TypeOf(up) != 'm') continue;
    if (level-- <= 0) {
      matrix = up;
      break;
    }
  }
  if (!matrix) Fail(kErrNoEnclosingMatrix);
  int rows = 0, columns = 0;
  GetDimensions(matrix, rows, columns);
  // Cells are numbered row by row: with 3 columns, child 5 is row 1, column 2.
  const int k = IndexInParent(child);
  ObjHandle number = NewInt(static_cast<int32_t>(IndexNumberOfCell(k / columns, k % columns)));
  InsertAtSel(number, entry, number, kRangeWhole);
}

void ComputedInsertionKey(const SelEntry& entry, int code) {
  ObjHandle prop = OwningProp(entry.obj);
  ObjHandle container = prop ? ParentOf(prop) : kNoObj;
  if (!container) {
    CurrentHost().Beep();
    return Reselect(entry);
  }
  const int index = IndexInParent(prop) + 1;
  if (int builtin = BuiltinOfKey(code)) {
    ObjHandle part = ExtractSelPart(entry, true);
    // When no part can be extracted the whole object is duplicated, so the call gets an operand of
    // its own and the selected proposition stays as it was.
    OwnedObj owned(part ? part : DupObj(entry.obj));
    ObjHandle call = NewBuiltinCall(builtin, owned.release());
    PlaceProposition(NewAssumption(call), container, index, Hdr(prop).outlineLevel);
    // A failed Calculate leaves the new assumption in place, its alert shown.
    if (int failure = RunGuarded([] {
          if (!Engine().ApplyComputation(kComputeCalculate)) CurrentHost().Beep();
        })) {
      AlertById(failure);
      ClearFailing();
    }
    return;
  }
  if (code == 0x8007) {
    EnsureVariable("NewtonSeed", container);
    EnsureVariable("NewtonVar", container);
    const int at = IndexInParent(prop) + 1;  // the declarations went in above
    ObjHandle seed = NewEquation(NewName("NewtonSeed"), NewOne());
    // The seed goes one level below prop, so level 2 gives 3; an inline proposition has no such
    // level to count from and gives 1.
    const uint8_t level = Hdr(prop).outlineLevel == kOutlineInline ? 1 : Hdr(prop).outlineLevel + 1;
    PlaceProposition(NewAssumption(seed), container, at, level);
    if (gCurDoc) View().ResizeAll(gCurDoc);
    return;
  }
  // The two-component split makes conclusions, which only the derivation layer can record.
  CurrentHost().Beep();
  Reselect(entry);
}

}  // namespace zv
