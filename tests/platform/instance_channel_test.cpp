// The hand-off between two copies of the program: the socket's folder must be the user's alone,
// paths arrive in order, bad lines are dropped, and a socket left behind is replaced.
#include "platform/sys/instance_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

class InstanceChannelTest : public ::testing::Test {
 protected:
  // The listener waits in the event loop.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) static QCoreApplication app(argc, argv);
  }
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zv_channel_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    chmod(folder_.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
      const char* value = std::getenv(variable);
      displays_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    StopListening();
    std::filesystem::remove_all(folder_);
    for (const auto& [variable, value] : displays_) {
      if (value)
        setenv(variable, value->c_str(), 1);
      else
        unsetenv(variable);
    }
  }
  static void SetDisplays(const char* wayland, const char* x) {
    if (wayland)
      setenv("WAYLAND_DISPLAY", wayland, 1);
    else
      unsetenv("WAYLAND_DISPLAY");
    if (x)
      setenv("DISPLAY", x, 1);
    else
      unsetenv("DISPLAY");
  }
  // Lets the listener take what was sent.
  static void Deliver() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  std::filesystem::path folder_;
  std::vector<std::pair<const char*, std::optional<std::string>>> displays_;
};

TEST_F(InstanceChannelTest, SocketLivesOnlyInAFolderOfTheUsersOwn) {
  SetDisplays(nullptr, ":0");
  EXPECT_EQ(InstanceSocketPath(), (folder_ / "zorvanta-:0.sock").string());
  chmod(folder_.c_str(), 0755);  // others may enter: not used
  const std::string fallback = InstanceSocketPath();
  EXPECT_EQ(fallback.rfind(folder_.string(), 0), std::string::npos);
  if (!fallback.empty()) {
    struct stat info;
    ASSERT_EQ(stat(std::filesystem::path(fallback).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(info.st_uid, getuid());
  }
}

TEST_F(InstanceChannelTest, PathsArriveInOrderAndBadLinesAreDropped) {
  EXPECT_FALSE(SendPathsToRunningInstance({"/a.zvn"}));  // no copy listens yet
  ASSERT_TRUE(ListenForOtherInstances(nullptr, 0));
  const std::string overlong(kMaxHandedPathLength + 1, 'x');
  ASSERT_TRUE(SendPathsToRunningInstance({"/one.zvn", overlong, "/two words.zvt", "with\nbreak"}));
  Deliver();
  std::vector<std::string> taken;
  while (auto path = TakeHandedPath()) taken.push_back(*path);
  EXPECT_EQ(taken, (std::vector<std::string>{"/one.zvn", "/two words.zvt"}));
}

TEST_F(InstanceChannelTest, ASocketLeftBehindIsReplaced) {
  // A socket file nobody listens on, as a copy that crashed leaves it.
  const std::string path = InstanceSocketPath();
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(ListenForOtherInstances(nullptr, 0));
  EXPECT_TRUE(SendPathsToRunningInstance({"/x.zvn"}));
  Deliver();
  EXPECT_EQ(TakeHandedPath().value_or(""), "/x.zvn");
  StopListening();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A copy started on another display opens its own windows there: it finds no copy to hand its
// files to, while one started on the same display does.
TEST_F(InstanceChannelTest, ACopyOnAnotherDisplayKeepsItsFiles) {
  SetDisplays(nullptr, ":1");
  ASSERT_TRUE(ListenForOtherInstances(nullptr, 0));
  SetDisplays(nullptr, ":2");
  EXPECT_FALSE(SendPathsToRunningInstance({"/other.zvn"}));
  SetDisplays("wayland-0", ":1");
  EXPECT_FALSE(SendPathsToRunningInstance({"/other.zvn"}));
  SetDisplays(nullptr, ":1");
  EXPECT_TRUE(SendPathsToRunningInstance({"/same.zvn"}));
  Deliver();
  EXPECT_EQ(TakeHandedPath().value_or(""), "/same.zvn");
  EXPECT_FALSE(TakeHandedPath().has_value());
}

// The display's name becomes part of a file name: no folder separators, and a bounded length.
TEST_F(InstanceChannelTest, TheDisplayKeyIsASafeFileNamePart) {
  SetDisplays(nullptr, nullptr);
  EXPECT_EQ(DisplayKey(), "");
  EXPECT_EQ(InstanceSocketPath(), (folder_ / "zorvanta.sock").string());
  SetDisplays("wayland-1", "localhost:10.0");
  EXPECT_EQ(DisplayKey(), "wayland-1+localhost:10.0");
  SetDisplays(nullptr, "/tmp/launch-x/org.x:0");
  EXPECT_EQ(DisplayKey(), "_tmp_launch-x_org.x:0");
  SetDisplays(nullptr, std::string(200, 'd').c_str());
  EXPECT_EQ(DisplayKey().size(), kMaxDisplayKeyLength);
}

}  // namespace
}  // namespace zv
