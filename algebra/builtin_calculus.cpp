/*
 * Looks up a built-in function's calculus rule by id and turns the rule's prefix text into an
 * expression over a given argument. Both public functions take the same path: they find the row,
 * then hand one of its two strings to BuildRule, which owns the argument and runs a RuleBuilder
 * over the text. The builder reads left to right through a single cursor, so the order of its
 * recursive calls decides which operand is which.
 */
#include "algebra/builtin_calculus.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "algebra/free_of.h"
#include "algebra/linear.h"
#include "algebra/quiet_ops.h"
#include "algebra/simp.h"
#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/child_ops.h"
#include "core/constructors.h"
#include "core/numbers.h"
#include "core/owned_obj.h"
#include "core/quiet_dispose.h"
#include "numeric/builtin_ids.h"

namespace zv {
namespace {

// The rules are written in prefix form, one token per word:
//   U     a copy of the argument        E      the theory's e
//   1 2   the integers                  h      one half (the quotient 1/2)
//   fN    built-in function N applied to the next expression
//   + * / ^   the binary nodes          d      a - b, built as a + (-b)
//   -     negation                      sqrt abs   the unary nodes
struct Rule {
  int id;
  const char* derivative;
  const char* antiderivative;
};

// Each fN carries its id as literal digits, so a change to the kBuiltin constants must be carried
// into these strings too. An fN takes just the one expression after it: "^ f261 U 2" is the square
// of f261(U), not f261 of a square.
constexpr Rule kRules[] = {
    {kBuiltinLog, "/ f32 E U", "* U f32 / U E"},
    {kBuiltinSin, "f257 U", "- f257 U"},
    {kBuiltinCos, "- f256 U", "f256 U"},
    {kBuiltinTan, "^ f261 U 2", "- f307 abs f257 U"},
    {kBuiltinCsc, "- * f260 U f262 U", "f307 d f260 U f262 U"},
    {kBuiltinSec, "* f261 U f258 U", "f307 + f261 U f258 U"},
    {kBuiltinCot, "- ^ f260 U 2", "f307 abs f256 U"},
    {kBuiltinArcSin, "/ 1 sqrt d 1 ^ U 2", "+ * U f272 U sqrt d 1 ^ U 2"},
    {kBuiltinArcCos, "- / 1 sqrt d 1 ^ U 2", "d * U f273 U sqrt d 1 ^ U 2"},
    {kBuiltinArcTan, "/ 1 + 1 ^ U 2", "d * U f274 U * h f307 + 1 ^ U 2"},
    {kBuiltinArcCsc, "- / 1 * abs U sqrt d ^ U 2 1", "+ * U f276 U f307 + abs U sqrt d ^ U 2 1"},
    {kBuiltinArcSec, "/ 1 * abs U sqrt d ^ U 2 1", "d * U f277 U f307 + abs U sqrt d ^ U 2 1"},
    {kBuiltinArcCot, "- / 1 + 1 ^ U 2", "+ * U f278 U * h f307 + 1 ^ U 2"},
    {kBuiltinSinh, "f289 U", "f289 U"},
    {kBuiltinCosh, "f288 U", "f288 U"},
    {kBuiltinTanh, "^ f293 U 2", "f307 f289 U"},
    {kBuiltinExp, "f291 U", "f291 U"},
    {kBuiltinCsch, "- * f292 U f294 U", "f307 f290 / U 2"},
    {kBuiltinSech, "- * f293 U f290 U", "f274 f288 U"},
    {kBuiltinCoth, "- ^ f292 U 2", "f307 abs f288 U"},
    {kBuiltinArcSinh, "/ 1 sqrt + ^ U 2 1", "d * U f304 U sqrt + 1 ^ U 2"},
    {kBuiltinArcCosh, "/ 1 sqrt d ^ U 2 1", "d * U f305 U sqrt d ^ U 2 1"},
    {kBuiltinArcTanh, "/ 1 d 1 ^ U 2", "+ * U f306 U * h f307 d 1 ^ U 2"},
    {kBuiltinLn, "/ 1 U", "d * U f307 U U"},
    {kBuiltinArcCsch, "- / 1 * abs U sqrt + 1 ^ U 2", "+ * U f308 U f304 U"},
    {kBuiltinArcSech, "- / 1 * U sqrt d 1 ^ U 2", "+ * U f309 U f272 U"},
    {kBuiltinArcCoth, "/ 1 d 1 ^ U 2", "+ * U f310 U * h f307 d ^ U 2 1"},
};

const Rule* FindRule(int id) {
  for (const Rule& rule : kRules)
    if (rule.id == id) return &rule;
  return nullptr;
}

// Builds one rule's expression over the argument u (copied wherever it appears).
class RuleBuilder {
 public:
  RuleBuilder(const char* code, ObjHandle u) : code_(code), u_(u) {}

  // Consumes one complete expression from the cursor, recursing for operands. In "/ f32 E U" the
  // slash reads f32 E as its first operand and U as its second, giving f32(E)/U.
  ObjHandle Build() {
    std::string_view word = NextWord();
    if (word == "U") return QuietCopy(u_);
    if (word == "E") return NameForBuiltin(kBuiltinE);
    if (word == "1") return NewOne();
    if (word == "2") return NewTwo();
    if (word == "h") return NewQuotient(NewOne(), NewTwo());
    if (word == "-") return NewNegation(Build());
    if (word == "sqrt") return NewSqrt(Build());
    if (word == "abs") return NewAbs(Build());
    if (word[0] == 'f') {
      int id = std::atoi(std::string(word.substr(1)).c_str());
      return NewBuiltinCall(id, Build());
    }
    // Separate statements fix the reading order: as arguments of one call, the two builds could
    // run in either order and swap the operands. The first stays owned while the second is built,
    // which may raise.
    OwnedObj a(Build());
    OwnedObj b(Build());
    if (word == "d") return NewDifference(a.release(), b.release());
    if (word.size() != 1) AssertionFailure("RuleBuilder");
    return NewBinary(static_cast<ObjType>(word[0]), a.release(), b.release());
  }

 private:
  std::string_view NextWord() {
    while (*code_ == ' ') ++code_;
    const char* start = code_;
    while (*code_ != '\0' && *code_ != ' ') ++code_;
    // An operator short of operands ends up here; past this check Build can rely on word[0]
    // existing.
    if (start == code_) AssertionFailure("RuleBuilder");
    return {start, static_cast<size_t>(code_ - start)};
  }

  const char* code_;
  ObjHandle u_;
};

ObjHandle BuildRule(const char* code, ObjHandle u) {
  // The result holds only copies, so the argument itself is freed on return; a rule that names U
  // three times makes three copies.
  OwnedObj argument(u);
  return RuleBuilder(code, u).Build();
}

}  // namespace

// Gives f'(u) alone: the chain rule's factor u' is not part of the result.
ObjHandle DerivativeOfBuiltin(int id, ObjHandle u) {
  const Rule* rule = FindRule(id);
  if (!rule) {
    DisposeObjQuietly(u);
    return kNoObj;
  }
  return BuildRule(rule->derivative, u);
}

ObjHandle AntiderivativeOfBuiltin(int id, ObjHandle u) {
  const Rule* rule = FindRule(id);
  if (!rule) {
    DisposeObjQuietly(u);
    return kNoObj;
  }
  return BuildRule(rule->antiderivative, u);
}

}  // namespace zv
