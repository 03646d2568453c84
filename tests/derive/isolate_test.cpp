// Isolate and Move Over through the derivation layer: an assumption typed as linear text, the
// command on a selected part, and the conclusions (and case theories) it makes.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/host.h"
#include "core/child_ops.h"
#include "core/declarations.h"
#include "numeric/builtin_ids.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/name_binding.h"
#include "core/notebook_doc.h"
#include "core/selection.h"
#include "core/statement_record.h"
#include "derive/commands.h"
#include "derive/isolate.h"
#include "tests/derive/derive_test_support.h"

namespace zv::test {
namespace {

class IsolateTest : public DeriveTest {
 protected:
  void SetUp() override {
    DeriveTest::SetUp();
    gAutoCasingOn = 0;
    for (auto [name, id] : {std::pair{"sin", kBuiltinSin}, {"cos", kBuiltinCos},
                            {"arcsin", kBuiltinArcSin}, {"arccos", kBuiltinArcCos},
                            {"exp", kBuiltinExp}, {"ln", kBuiltinLn}, {"log", kBuiltinLog}})
      DeclareTestName(name, kKindFunction, id);
  }
  void TearDown() override {
    gAutoCasingOn = 0;
    DeriveTest::TearDown();
  }
  // The nth occurrence (from 0, in tree order) of a name in a statement.
  static ObjHandle Find(ObjHandle statement, const char* name, int nth = 0) {
    std::vector<ObjHandle> found;
    Collect(ChildAt(statement, 0), name, found);
    return nth < static_cast<int>(found.size()) ? found[static_cast<size_t>(nth)] : kNoObj;
  }
  static void Collect(ObjHandle obj, const char* name, std::vector<ObjHandle>& found) {
    if (!obj) return;
    const char* text = NameText(obj);
    if (text && std::strcmp(text, name) == 0) found.push_back(obj);
    if (IsLeaf(obj)) return;
    for (int i = 0; i < ChildCount(obj); ++i) Collect(ChildAt(obj, i), name, found);
  }
  // Isolates (or moves over) the nth occurrence of name in the statement; the failure id.
  int Run(ObjHandle statement, const char* name, bool isolate = true, int nth = 0) {
    ClearSelection();
    Select(Find(statement, name, nth));
    return RunGuarded(isolate ? IsolateCommand : MoveOverCommand);
  }
  // The texts of every statement of the notebook, case theories as [condition; ...].
  std::string Outline() const { return OutlineOf(Root()); }
  static std::string OutlineOf(ObjHandle container) {
    std::string out;
    for (int i = FirstProp(container); i < ChildCount(container); ++i) {
      ObjHandle prop = ChildAt(container, i);
      if (!out.empty()) out += " | ";
      if (!prop) { out += "<null>"; continue; }
      if (TypeOf(prop) == 'T') out += "[" + OutlineOf(prop) + "]";
      else out += Text(prop);
    }
    return out;
  }
};

TEST_F(IsolateTest, Probe) {
  struct Case { const char* text; const char* name; bool isolate; int casing; int nth; };
  for (Case c : std::vector<Case>{{"3*x+5=9","x",true,0,0},{"9=3*x+5","x",true,0,0},{"3*x+5=9","x",false,0,0},
       {"x=3","x",false,0,0},{"a*x=y","x",true,1,0},{"x^2=y","x",true,1,0},{"x^2=4","x",true,1,0},{"x^3=y","x",true,1,0},
       {"sin(x)=y","x",true,1,0},{"sin(x)=y","x",true,0,0},{"e^x=y","x",true,0,0},{"e^x=y","x",true,1,0},{"10^x=y","x",true,0,0},{"2^x=y","x",true,0,0},
       {"sqrt(x)=y","x",true,0,0},{"ln(x)=y","x",true,1,0},{"a+x+b=y","x",true,0,0},{"1/x=y","x",true,1,0},{"x^4=y","x",true,1,0},{"cos(x)=y","x",true,1,0},{"3*x+5=9","5",false,0,0}}) {
    gAutoCasingOn = static_cast<uint8_t>(c.casing);
    host.AnswerNextDeclare(kDeclareConstant);
    int r = -1;
    try { ObjHandle a = Assume(c.text); r = Run(a, c.name, c.isolate, c.nth); } catch (const std::exception& e) { std::printf("EXC %s\n", e.what()); } catch (const Failure& f) { std::printf("FAIL %d\n", f.id); } catch (...) { std::printf("OTHER %s\n", abi::__cxa_current_exception_type()->name()); }
    std::printf("%s [%s %d casing %d] -> %d: %s\n", c.text, c.name, c.isolate, c.casing, r, Outline().c_str());
    try { while (PropCount() > 0) DeleteChildRange(Root(), FirstProp(Root()), FirstProp(Root()) + 1); } catch (...) { std::printf("DEL %s\n", abi::__cxa_current_exception_type()->name()); }
  }
}

}  // namespace
}  // namespace zv::test
