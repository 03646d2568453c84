// The desktop registration in a temporary data folder: the switches install and remove it, other
// starts only refresh an installed one, and the desktop's own tools accept what is written.
#include "shell/app/desktop_registration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "/opt/zorvanta/bin/zorvanta";

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a shell command whose words the test made (temporary paths without quotes).
std::string Output(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    ::pclose(pipe);
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class DesktopRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("zv_desktop_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    data_ = (root_ / "data").string() + "/";
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  RegistrationOutcome Run(const std::string& commandLine, const std::string& program = kProgram) {
    const CommandLine line = ParseCommandLine(commandLine, [](const std::string&) { return false; });
    return UpdateDesktopRegistration(RegistrationRequestOf(line), data_, program);
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(data_ + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& relative) const { return fs::exists(data_ + relative); }
  void Validate() const {
    if (!OnPath("desktop-file-validate")) return;
    EXPECT_EQ(Output("desktop-file-validate " + data_ + kDesktopEntryPath + " 2>&1"), "");
  }

  fs::path root_;
  std::string data_;
};

TEST_F(DesktopRegistrationTest, SetupInstallsWhatTheDesktopAcceptsAndUninstallerRemovesIt) {
  EXPECT_EQ(Run("/SETUP").changed, 5);
  for (const RegistrationFile& file : DesktopRegistrationFiles(kProgram))
    EXPECT_EQ(Read(file.path), file.text) << file.path;
  EXPECT_NE(Read(kDesktopEntryPath).find("Exec=\"/opt/zorvanta/bin/zorvanta\" %f\n"),
            std::string::npos);
  EXPECT_NE(Read(kMimePackagePath).find("<glob pattern=\"*.zvn\"/>"), std::string::npos);
  Validate();

  // The desktop resolves a notebook file to the program's type (the query goes through gio,
  // which reads the data folder's shared-mime-info database).
  if (OnPath("update-mime-database") && OnPath("xdg-mime") && OnPath("gio")) {
    EXPECT_EQ(std::system(("update-mime-database " + data_ + "mime >/dev/null 2>&1").c_str()), 0);
    const std::string notebook = (root_ / "My Notes.zvn").string();
    std::ofstream(notebook) << "notebook\r\n";
    EXPECT_EQ(Output("XDG_DATA_HOME=" + data_ + " XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype '" +
                     notebook + "'"),
              "application/x-pendrake");
  }

  EXPECT_EQ(Run("/SETUP").changed, 0);  // a second run leaves everything as it was
  EXPECT_EQ(Run("-uninstaller").changed, 5);
  for (const RegistrationFile& file : DesktopRegistrationFiles(kProgram))
    EXPECT_FALSE(Exists(file.path)) << file.path;
  // Both switches together remove.
  Run("/SETUP");
  Run("/SETUP /UNINSTALLER");
  EXPECT_FALSE(Exists(kDesktopEntryPath));
}

TEST_F(DesktopRegistrationTest, OtherStartsOnlyRefreshAnInstalledRegistration) {
  EXPECT_EQ(Run("notes.zvn").changed, 0);
  EXPECT_FALSE(fs::exists(data_));

  Run("/SETUP");
  fs::remove(data_ + kMimePackagePath);
  Run("", "/elsewhere/zorvanta");  // the program moved: the entry follows, the lost file is back
  EXPECT_NE(Read(kDesktopEntryPath).find("Exec=\"/elsewhere/zorvanta\" %f"), std::string::npos);
  EXPECT_TRUE(Exists(kMimePackagePath));

  // An entry the user edited (the mark gone) is the user's: no start touches it, nor does the
  // remove switch.
  const std::string edited = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %f\n";
  std::ofstream(data_ + kDesktopEntryPath) << edited;
  Run("", "/third/zorvanta");
  EXPECT_EQ(Read(kDesktopEntryPath), edited);
  const RegistrationOutcome outcome = Run("/UNINSTALLER");
  EXPECT_EQ(outcome.skipped, 1);
  EXPECT_EQ(Read(kDesktopEntryPath), edited);
  EXPECT_FALSE(Exists(kMimePackagePath));

  // After the remove switch, a plain start installs nothing again.
  fs::remove(data_ + kDesktopEntryPath);
  EXPECT_EQ(Run("").changed, 0);
  EXPECT_FALSE(Exists(kMimePackagePath));
}

// Without a data folder (none set, or a relative one) the switches fail; a plain start has
// nothing to do.
TEST_F(DesktopRegistrationTest, WithoutADataFolderTheSwitchesFail) {
  for (const char* folder : {"", "data/"}) {
    EXPECT_EQ(UpdateDesktopRegistration(RegistrationRequest::kInstall, folder, kProgram).failed, 1);
    EXPECT_EQ(UpdateDesktopRegistration(RegistrationRequest::kRemove, folder, kProgram).failed, 1);
    EXPECT_EQ(UpdateDesktopRegistration(RegistrationRequest::kRefresh, folder, kProgram).failed, 0);
  }
}

TEST_F(DesktopRegistrationTest, ProgramPathsAreQuotedForTheExecKey) {
  struct Case {
    const char* program;
    const char* exec;  // as the file holds it
  };
  const Case cases[] = {
      {"/home/me/My Apps/zorvanta", "\"/home/me/My Apps/zorvanta\" %f"},
      {"/opt/100%/zv$HOME`x`", "\"/opt/100%%/zv\\\\$HOME\\\\`x\\\\`\" %f"},
      {"/opt/a\"b\\c/zorvanta", "\"/opt/a\\\\\"b\\\\\\\\c/zorvanta\" %f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run("/SETUP", c.program).failed, 0) << c.program;
    EXPECT_NE(Read(kDesktopEntryPath).find(std::string("Exec=") + c.exec + "\n"), std::string::npos)
        << Read(kDesktopEntryPath);
    Validate();
  }
  // A path no entry can carry installs nothing.
  Run("/UNINSTALLER");
  for (const char* program : {"/opt/line\nbreak/zorvanta", "/opt/\xff/zorvanta"}) {
    EXPECT_EQ(Run("/SETUP", program).failed, 1);
    EXPECT_FALSE(Exists(kDesktopEntryPath));
  }
}

TEST_F(DesktopRegistrationTest, ALinkPlantedInPlaceOfAFileIsNotFollowed) {
  const std::string victim = (root_ / "victim.desktop").string();
  std::ofstream(victim) << "[Desktop Entry]\n";
  fs::create_directories(data_ + "applications");
  fs::create_symlink(victim, data_ + kDesktopEntryPath);
  const RegistrationOutcome outcome = Run("/SETUP");
  EXPECT_EQ(outcome.skipped, 1);
  EXPECT_EQ(outcome.changed, 4);
  EXPECT_TRUE(fs::is_symlink(data_ + kDesktopEntryPath));
  std::ifstream in(victim);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Desktop Entry]\n");
  Run("/UNINSTALLER");
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::is_symlink(data_ + kDesktopEntryPath));
}

}  // namespace
}  // namespace zv
