// The palette legends from the Help menu, with real Qt events: every page of every legend shows its
// title, its texts and its pictures (read from the page's pixels); Enter moves on, Cancel and
// Escape end a legend, and the last pages without Cancel stay up on Escape.
#include "shell/app/palette_legends.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "base/app_text.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/dialog_template_builder.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/dialog_program_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/program_driver.h"

namespace zv {
namespace {

constexpr int kHelpMenuPosition = 7;

QImage DialogShot() {
  win::UpdateWindow(CurrentDialog());
  return CurrentDialog()->widget->client()->grab().toImage();
}

const LegendPage& PageOf(int dialog) {
  for (const PaletteLegend& legend : PaletteLegends())
    for (const LegendPage& page : legend.pages)
      if (page.dialog == dialog) return page;
  ADD_FAILURE() << dialog;
  return PaletteLegends()[0].pages[0];
}

QRect PictureRect(const LegendPicture& picture) {
  return {picture.x * 2, picture.y * 2, picture.width, picture.height};
}

// Where a picture of each kind shows a colour of its own: the palette its black label row, a
// button (or tab) the grey face inside its raised frame, a key cap its pale face, the escapes
// their white ground.
QRgb KindColour(const LegendPicture& picture, const QImage& shot) {
  const QRect r = PictureRect(picture);
  switch (picture.kind) {
    case LegendPictureKind::kPalette: return shot.pixel(r.x() + 1, r.y() + 1);
    case LegendPictureKind::kKey: return shot.pixel(r.x() + 3, r.y() + 2);
    default: return shot.pixel(r.x() + 2, r.y() + 2);
  }
}

QRgb ExpectedKindColour(LegendPictureKind kind) {
  switch (kind) {
    case LegendPictureKind::kPalette: return qRgb(0, 0, 0);
    case LegendPictureKind::kKey: return qRgb(244, 244, 244);
    case LegendPictureKind::kEscapes: return qRgb(255, 255, 255);
    default: return qRgb(204, 204, 204);
  }
}

bool UnderText(const LegendPage& page, QPoint point) {
  for (const LegendText& text : page.texts)
    if (QRect(text.x * 2, text.y * 2, text.width * 2, text.height * 2).contains(point)) return true;
  return false;
}

// What the page that is up shows: its texts as the string table has them, every picture in its
// place inside a black frame.
void CheckShownPage(int dialog) {
  ASSERT_NE(CurrentDialog(), nullptr);
  const LegendPage& page = PageOf(dialog);
  EXPECT_EQ(CurrentDialog()->title, DialogText(dialog));
  for (const LegendText& text : page.texts) {
    EXPECT_FALSE(DialogText(text.id).empty()) << text.id;
    EXPECT_EQ(GetDlgText(text.id), DialogText(text.id)) << text.id;
  }
  const QImage shot = DialogShot();
  for (const LegendPicture& picture : page.pictures) {
    const QRect r = PictureRect(picture);
    const std::string where = std::to_string(dialog) + " picture at " + std::to_string(picture.x) + "," +
                              std::to_string(picture.y);
    // The frame is black all round, but where a text's rectangle touches it the text hides it.
    const QRect frame = r.adjusted(-1, -1, 1, 1);
    int black = 0, hidden = 0;
    for (int x = frame.left(); x <= frame.right(); ++x)
      for (int y = frame.top(); y <= frame.bottom(); ++y) {
        if (x != frame.left() && x != frame.right() && y != frame.top() && y != frame.bottom()) continue;
        if (UnderText(page, QPoint(x, y))) ++hidden;
        else if ((shot.pixel(x, y) & 0xFFFFFF) == 0) ++black;
      }
    EXPECT_EQ(black + hidden, 2 * (frame.width() + frame.height()) - 4) << where;
    EXPECT_LE(hidden, frame.width()) << where;  // a side at most
    EXPECT_EQ(KindColour(picture, shot), ExpectedKindColour(picture.kind)) << where;
  }
}

const PaletteLegend& LegendOf(int menuId) {
  for (const PaletteLegend& legend : PaletteLegends())
    if (legend.menuId == menuId) return legend;
  ADD_FAILURE() << menuId;
  return PaletteLegends()[0];
}

std::vector<std::string> Titles(std::initializer_list<int> dialogs) {
  std::vector<std::string> titles;
  for (int dialog : dialogs) titles.push_back(DialogText(dialog));
  return titles;
}

class PaletteLegendsTest : public test::DialogProgramTest {};

TEST_F(PaletteLegendsTest, EnterShowsEveryPageOfEachLegendWithItsTextsAndPictures) {
  struct Case {
    int menuId;
    std::vector<int> dialogs;
  };
  const Case cases[] = {{kMenuBuildPaletteLegend, {4292, 4293, 4294, 4295}},
                        {kMenuComputePaletteLegend, {4296, 4297, 4298}},
                        {kMenuGraphPaletteLegend, {4299, 4300}},
                        {kMenuOtherPaletteLegend, {4301, 4302}}};
  test::TypeText("a+b");
  const std::string before = test::NotebookText();
  int pictures = 0, texts = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(LegendOf(c.menuId).pages.size(), c.dialogs.size());
    std::vector<std::function<void()>> steps;
    std::vector<std::string> titles;
    for (int dialog : c.dialogs) {
      steps.push_back([dialog] {
        CheckShownPage(dialog);
        test::PressDialogKey(Qt::Key_Return);
      });
      titles.push_back(DialogText(dialog));
      pictures += static_cast<int>(PageOf(dialog).pictures.size());
      texts += static_cast<int>(PageOf(dialog).texts.size());
    }
    script_.Run(steps, [&c] { test::ChooseMenu(kHelpMenuPosition, c.menuId); });
    EXPECT_EQ(script_.Dialogs(), titles);
    EXPECT_EQ(CurrentDialog(), nullptr);
  }
  EXPECT_EQ(pictures, 244);
  EXPECT_EQ(texts, 171);
  EXPECT_EQ(test::NotebookText(), before);
}

// Cancel or Escape on a page with Cancel ends the legend there; the last Build and Graph pages have
// no Cancel and stay up on Escape until OK; both buttons end the last Compute and Other pages.
TEST_F(PaletteLegendsTest, CancelAndEscapeEndALegendExceptOnTheLastPagesWithoutCancel) {
  const auto next = [] { test::ClickItem(win::IDOK); };
  const auto escape = [] { test::PressDialogKey(Qt::Key_Escape); };
  const auto cancel = [] { test::ClickItem(win::IDCANCEL); };
  const auto escapeStaysUp = [] {
    test::PressDialogKey(Qt::Key_Escape);
    test::Pump();
    ASSERT_NE(CurrentDialog(), nullptr);
    test::PressDialogKey(Qt::Key_Return);
  };
  struct Case {
    int menuId;
    std::vector<std::function<void()>> steps;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {kMenuBuildPaletteLegend, {next, escape}, Titles({4292, 4293})},
      {kMenuBuildPaletteLegend, {cancel}, Titles({4292})},
      {kMenuBuildPaletteLegend, {next, next, next, escapeStaysUp}, Titles({4292, 4293, 4294, 4295})},
      {kMenuComputePaletteLegend, {next, next, cancel}, Titles({4296, 4297, 4298})},
      {kMenuComputePaletteLegend, {next, next, next}, Titles({4296, 4297, 4298})},
      {kMenuGraphPaletteLegend, {escape}, Titles({4299})},
      {kMenuGraphPaletteLegend, {next, escapeStaysUp}, Titles({4299, 4300})},
      {kMenuOtherPaletteLegend, {next, cancel}, Titles({4301, 4302})},
      {kMenuOtherPaletteLegend, {next, escape}, Titles({4301, 4302})},
  };
  for (const Case& c : cases) {
    script_.Run(c.steps, [&c] { test::ChooseMenu(kHelpMenuPosition, c.menuId); });
    EXPECT_EQ(script_.Dialogs(), c.shown) << c.menuId;
    EXPECT_EQ(CurrentDialog(), nullptr) << c.menuId;
  }
}

// A page the user moved reopens where it was left; the next page, never moved, still opens
// centred.
TEST_F(PaletteLegendsTest, AMovedPageReopensWhereItWasLeftAndTheOthersCentred) {
  QPoint firstPlace, movedTo, secondPlace;
  std::vector<std::function<void()>> steps = {
      [&] {
        win::HWND dialog = CurrentDialog();
        firstPlace = dialog->widget->pos();
        movedTo = firstPlace + QPoint(40, 30);
        // Moved as the window manager moves a dragged window.
        win::RECT rect;
        win::GetWindowRect(dialog, &rect);
        win::MoveWindow(dialog, rect.left + 40, rect.top + 30, rect.right - rect.left, rect.bottom - rect.top, 0);
        test::PressDialogKey(Qt::Key_Return);
      },
      [&] {
        secondPlace = CurrentDialog()->widget->pos();
        test::ClickItem(win::IDOK);
      }};
  script_.Run(steps, [] { test::ChooseMenu(kHelpMenuPosition, kMenuOtherPaletteLegend); });
  steps = {[&] {
             EXPECT_EQ(CurrentDialog()->widget->pos(), movedTo);
             test::PressDialogKey(Qt::Key_Return);
           },
           [&] {
             EXPECT_EQ(CurrentDialog()->widget->pos(), secondPlace);
             test::ClickItem(win::IDCANCEL);
           }};
  script_.Run(steps, [] { test::ChooseMenu(kHelpMenuPosition, kMenuOtherPaletteLegend); });
  EXPECT_EQ(script_.Dialogs(), Titles({4301, 4302}));
}

// Clicking a picture or a text leaves the page as it is; the two "Scatter Plot" entries picture
// different buttons, and AutoSimplify's off picture is greyed: its switch mark hollow.
TEST_F(PaletteLegendsTest, PicturesAndTextsOnlyInform) {
  QImage scatter2d, scatter3d;
  QRgb markOn = 0, markOff = 0;
  const auto buttonImage = [](int dialog, int code) {
    for (const LegendPicture& picture : PageOf(dialog).pictures)
      if (picture.code == code && picture.kind == LegendPictureKind::kButton)
        return DialogShot().copy(PictureRect(picture));
    ADD_FAILURE() << code;
    return QImage();
  };
  std::vector<std::function<void()>> steps = {
      [&] {
        const LegendPicture& picture = PageOf(4299).pictures[1];
        QWidget* client = CurrentDialog()->widget->client();
        QTest::mouseClick(client, Qt::LeftButton, {}, PictureRect(picture).center());
        test::ClickItem(PageOf(4299).texts[0].id);
        test::Pump();
        ASSERT_NE(CurrentDialog(), nullptr);
        EXPECT_EQ(CurrentDialog()->title, DialogText(4299));
        scatter2d = buttonImage(4299, 0x7402);
        test::PressDialogKey(Qt::Key_Return);
      },
      [&] {
        scatter3d = buttonImage(4300, 0x740E);
        test::PressDialogKey(Qt::Key_Return);
      }};
  script_.Run(steps, [] { test::ChooseMenu(kHelpMenuPosition, kMenuGraphPaletteLegend); });
  EXPECT_EQ(script_.Dialogs(), Titles({4299, 4300}));
  EXPECT_FALSE(scatter2d.isNull());
  EXPECT_NE(scatter2d, scatter3d);

  steps = {[] { test::ClickItem(win::IDOK); }, [] { test::ClickItem(win::IDOK); },
           [&] {
             const QImage shot = DialogShot();
             for (const LegendPicture& picture : PageOf(4298).pictures) {
               if (picture.code != 0x6208) continue;
               const QRect r = PictureRect(picture);
               (picture.kind == LegendPictureKind::kGreyed ? markOff : markOn) = shot.pixel(r.right() - 4, r.y() + 4);
             }
             test::ClickItem(win::IDOK);
           }};
  script_.Run(steps, [] { test::ChooseMenu(kHelpMenuPosition, kMenuComputePaletteLegend); });
  EXPECT_EQ(markOff, qRgb(204, 204, 204));
  EXPECT_NE(markOn, markOff);
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR")) {
    steps = {[docs] {
      DialogShot().save(QString::fromUtf8(docs) + "/palette_legend.png");
      test::ClickItem(win::IDCANCEL);
    }};
    script_.Run(steps, [] { test::ChooseMenu(kHelpMenuPosition, kMenuBuildPaletteLegend); });
  }
}

// The legends' own data: no picture covers another picture or a text, and every one lies inside
// its page (in pixels, frames included).
TEST(PaletteLegendData, PicturesNeitherOverlapNorLeaveTheirPage) {
  for (const PaletteLegend& legend : PaletteLegends())
    for (const LegendPage& page : legend.pages) {
      const QRect inside(0, 0, page.width * 2, page.height * 2);
      for (size_t i = 0; i < page.pictures.size(); ++i) {
        const QRect framed = PictureRect(page.pictures[i]).adjusted(-1, -1, 1, 1);
        EXPECT_TRUE(inside.contains(framed)) << page.dialog << " picture " << i;
        for (size_t j = i + 1; j < page.pictures.size(); ++j)
          EXPECT_FALSE(PictureRect(page.pictures[i]).intersects(PictureRect(page.pictures[j])))
              << page.dialog << " pictures " << i << ", " << j;
        for (const LegendText& text : page.texts)
          EXPECT_FALSE(PictureRect(page.pictures[i]).intersects(
              QRect(text.x * 2, text.y * 2, text.width * 2, text.height * 2)))
              << page.dialog << " picture " << i << ", text " << text.id;
      }
    }
}

}  // namespace
}  // namespace zv
