// Shared fixture of the object-store tests: a scripted host, error frames ready, and a check that
// every test frees each record it made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "core/alert_obj.h"
#include "core/objects.h"
#include "tests/support/scripted_host.h"

namespace zv::test {

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitErrors(false);
    liveAtStart_ = GetObjPoolStats().liveHandles;
  }
  void TearDown() override {
    ClearAlertObj();  // the fault expression's copy
    EXPECT_EQ(GetObjPoolStats().liveHandles, liveAtStart_) << "records leaked";
    ClearFailing();
    TermErrors();
  }
  // The tag of the last assertion the program stopped with.
  std::string LastAssertion() const { return host.boxes.empty() ? "" : host.boxes.back().text; }

  ScriptedHost host;

 private:
  uint32_t liveAtStart_ = 0;
};

// A compact prefix form of a tree for comparisons: i3, r2.5, 'x, ?, +(i1,-(i2)), m2x2(...).
std::string Describe(ObjHandle obj);

}  // namespace zv::test
