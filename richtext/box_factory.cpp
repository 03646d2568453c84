/*
 * Rebuilds an empty box from the kind code it was stored under. NewBoxFromKindCode undoes
 * BoxKindCode: it splits the code into family, subkind and child count, lets the family pick the
 * class, and gives null when the count does not fit. The caller owns the new box and fills its
 * slots.
 */
#include "richtext/box_factory.h"

#include "richtext/box_measures.h"
#include "richtext/fence_boxes.h"
#include "richtext/integral_boxes.h"
#include "richtext/math_boxes.h"
#include "richtext/script_boxes.h"

namespace zv {
namespace {

constexpr int32_t kFractionFamily = 0;
constexpr int32_t kFenceFamily = 1;
constexpr int32_t kIntegralFamily = 2;
constexpr int32_t kAccentFamily = 4;
constexpr int32_t kScriptFamily = 5;
// A fence whose subkind has bit 8 set (a brace on one side alone) is stored in family 9.
constexpr int32_t kWideFenceFamily = kFenceFamily | boxes::kWideFamilyBit;
constexpr int32_t kLastKindCode = 0x5FFF;
constexpr int32_t kRadicalSubkind = 3;

eBox* WithSubkind(eBox* box, int32_t subkind) {
  box->subkind = subkind;
  return box;
}

}  // namespace

eBox* NewBoxFromKindCode(int32_t code) {
  if (code < 0 || code > 0xFFFF) return nullptr;
  const int32_t family = code >> 12;
  const int32_t sub = (code >> 4) & 0xFF;
  const int32_t count = code & 0xF;
  // Tested before the kLastKindCode limit, which would refuse it: 0x9111 has family 9, sub 0x11
  // and count 1, and gives a fence of subkind 0x111.
  if (family == kWideFenceFamily && count == 1)
    return WithSubkind(new eFence, boxes::kWideSubkindBit | sub);
  if (code > kLastKindCode) return nullptr;
  switch (family) {
    case kFractionFamily:
      if (count != 2) return nullptr;
      // 0x0032 gives the radical, whose subkind stays as its construction leaves it; 0x0012 gives
      // a fraction of subkind 1.
      if (sub == kRadicalSubkind) return new eRadical;
      if (sub == 1 || sub == 2 || sub == 5 || sub == 6 || sub == 7)
        return WithSubkind(new eFraction, sub);
      return nullptr;
    case kFenceFamily:
      return count == 1 ? WithSubkind(new eFence, sub) : nullptr;
    case kIntegralFamily:
      return count == 3 ? WithSubkind(new eIntegral, sub) : nullptr;
    case kAccentFamily:
      return count == 1 ? WithSubkind(new eAccent, sub) : nullptr;
    case kScriptFamily:
      // The base always has a slot, after the operand's when there is one.
      return count >= ((sub & kScriptOperand) != 0 ? 2 : 1) ? WithSubkind(new eScript(count), sub)
                                                            : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace zv
