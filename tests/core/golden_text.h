// Golden files of the notebook text format: bytes exactly as written (CR LF line ends), kept in
// tests/fixtures/ and compared byte for byte. Setting ZV_UPDATE_GOLDEN=1 rewrites them instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace zv::test {

// Compares `actual` with the fixture `name`; on a mismatch the failure lists the first lines
// that differ, with control and high bytes shown as escapes.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual);

}  // namespace zv::test
