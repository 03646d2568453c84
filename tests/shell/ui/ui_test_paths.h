// A temporary home for tests of the shell's files: the program's paths pointed at a fresh tree
// under a dotted folder, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sys/paths.h"

namespace zv::test {

class TemporaryHome {
 public:
  TemporaryHome() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            (std::string("zv_ui_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "work");
    PathEnvironment environment;
    environment.home = (root_ / "home.d").string();
    environment.dataDirs = (root_ / "share").string();
    environment.programFile = (root_ / "bin" / "zorvanta").string();
    environment.currentFolder = (root_ / "work").string();
    InitAppPaths(environment);
  }
  ~TemporaryHome() { std::filesystem::remove_all(root_); }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace zv::test
