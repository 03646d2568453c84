// Starting Qt for the graphics and window layers: a QApplication when the program has made none yet, and a
// font configuration that offers only the fonts the setup installs, so that text is measured the
// same on every machine.
#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"

namespace win {
namespace {

// The folders of the pinned fonts (Debian packages fonts-liberation2 and fonts-urw-base35).
constexpr const char* kFontFolders[] = {"/usr/share/fonts/truetype/liberation2",
                                        "/usr/share/fonts/opentype/urw-base35"};

// Writes a fontconfig file naming only the pinned font folders, with hinting fixed; returns its
// path, or an empty string when it cannot be written. Antialiasing is left to each font: the
// measuring fonts ask for none, the screen's glyphs for it.
std::string WritePinnedFontConfig() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  if (error) return {};
  auto path = folder / ("zorvanta-fontconfig-" + std::to_string(getuid()) + ".conf");
  auto temporary = path;
  temporary += "." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
    for (const char* fontFolder : kFontFolders) out << "  <dir>" << fontFolder << "</dir>\n";
    out << "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
        << "  <match target=\"font\">\n"
        << "    <edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>\n"
        << "    <edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>\n"
        << "    <edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>\n"
        << "  </match>\n</fontconfig>\n";
    out.flush();
    if (!out) return {};
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return {};
  }
  return path.string();
}

}  // namespace

void PinInstalledFonts() {
  static bool pinned = false;
  if (pinned || QCoreApplication::instance() != nullptr) return;
  pinned = true;
  std::string config = WritePinnedFontConfig();
  if (!config.empty()) setenv("FONTCONFIG_FILE", config.c_str(), 1);
}

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  PinInstalledFonts();
  static int argc = 1;
  static char name[] = "zorvanta";
  static char* argv[] = {name, nullptr};
  // A widget application, so that the window layer can make windows whoever starts Qt first;
  // it lives until the process ends.
  static QApplication* application = new QApplication(argc, argv);
  // The desktop asks before it ends the session; the windows ask about unsaved work then, and a
  // refusal keeps the session. Without leave to ask, nothing is asked.
  QObject::connect(application, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
    if (!manager.allowsInteraction()) return;
    const bool ends = EndSessionQuery() != 0;
    manager.release();
    if (!ends) manager.cancel();
  });
}

}  // namespace win
