// The owner-drawn menu items: an open pop-up menu with a highlighted, a checked and a greyed
// item. ZV_SCREENSHOT_DIR names a folder to write the picture into (docs/menu.png).
#include "shell/ui/menu_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/gdi/gdi_objects.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/popup_menus.h"

namespace zv {
namespace {

// The colours found in a rectangle of a bitmap.
std::set<win::COLORREF> ColoursIn(win::HBITMAP bitmap, int left, int top, int right, int bottom) {
  const QImage& image = win::As<win::Bitmap>(bitmap)->image;
  std::set<win::COLORREF> colours;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) colours.insert(win::FromQRgb(image.pixel(x, y)));
  return colours;
}

TEST(MenuDrawing, OpenPopupMenu) {
  win::EnsureGuiApplication();
  Menu* menu = GetPopupMenu(68);
  ASSERT_NE(menu, nullptr);
  menu->CheckCommand(68 * 256 + 4, true);
  menu->EnableCommand(68 * 256 + 8, false);
  win::HBITMAP bitmap = DrawPopupMenuImage(*menu, 1);
  const QImage& image = win::As<win::Bitmap>(bitmap)->image;
  ASSERT_EQ(image.height(), 8 * kMenuItemHeight + 4);
  EXPECT_GT(image.width(), MeasureOwnerMenuItem(68 * 256 + 1, menu).cx);

  auto row = [&](int position) {
    int top = 2 + position * kMenuItemHeight;
    return ColoursIn(bitmap, 2, top, image.width() - 2, top + kMenuItemHeight);
  };
  win::COLORREF highlight = win::GetSysColor(win::COLOR_HIGHLIGHT);
  EXPECT_TRUE(row(1).count(highlight));  // the selected item
  EXPECT_FALSE(row(0).count(highlight));
  EXPECT_TRUE(row(7).count(win::GetSysColor(win::COLOR_GRAYTEXT)));  // the greyed item's text
  // The tick of the checked item sits in its left margin.
  int top = 2 + 3 * kMenuItemHeight;
  EXPECT_TRUE(ColoursIn(bitmap, 2, top, 2 + kMenuItemHeight, top + kMenuItemHeight).count(0));
  EXPECT_FALSE(ColoursIn(bitmap, 2, 2, 2 + kMenuItemHeight, 2 + kMenuItemHeight).count(0));

  if (const char* folder = std::getenv("ZV_SCREENSHOT_DIR")) {
    EXPECT_TRUE(image.save(QString::fromUtf8(folder) + "/menu.png"));
  }
  win::DeleteObject(bitmap);
  FreePopupMenus();
}

TEST(MenuDrawing, MissingItemShowsTheAccessError) {
  win::EnsureGuiApplication();
  Menu empty;
  win::SIZE missing = MeasureOwnerMenuItem(12345, &empty);
  Menu named;
  named.Append(12345, kMenuAccessError);
  EXPECT_EQ(missing.cx, MeasureOwnerMenuItem(12345, &named).cx);
  EXPECT_EQ(missing.cy, kMenuItemHeight);
}

// A heading item with no command of its own (a toolbar's name over its menu) shows its own
// text, as the same text under a command would show.
TEST(MenuDrawing, AHeadingShowsItsOwnText) {
  win::EnsureGuiApplication();
  // The program's menus hold separators, which have no command either.
  auto bar = std::make_unique<Menu>();
  auto file = std::make_unique<Menu>();
  file->Append(0x101, "New");
  file->AppendSeparator();
  file->Append(0x102, "Quit");
  bar->AppendSubmenu(std::move(file), "File");
  InitMainMenu(std::move(bar), nullptr);
  Menu heading, twin;
  heading.Append(0, "Tools", kMenuGrayed);
  heading.Append(7, "Rename");
  twin.Append(7, "Tools", kMenuGrayed);
  twin.Append(8, "Rename");
  win::HBITMAP drawn = DrawPopupMenuImage(heading, -1);
  win::HBITMAP expected = DrawPopupMenuImage(twin, -1);
  EXPECT_TRUE(win::As<win::Bitmap>(drawn)->image == win::As<win::Bitmap>(expected)->image);
  win::DeleteObject(drawn);
  win::DeleteObject(expected);
  FreeMainMenu();
}

}  // namespace
}  // namespace zv
