// The palette in the running program, through real Qt events: it comes up with the notebook as
// a tool window of the main window, a press on a button runs its command as the menu does (the
// button inverted while held, nothing sent when released elsewhere), a group button opens its
// sub-palette under the pointer, Notebook > Palettes switches and hides it, and a palette the
// user closed comes back where it was. ZV_SCREENSHOT_DIR names a folder for the picture of the
// palette (docs/palette.png).
#include "shell/app/palette_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/containers.h"
#include "core/current_document.h"
#include "core/declarations.h"
#include "core/notebook_doc.h"
#include "core/notebook_settings.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "platform/win/window_owner.h"
#include "ports/bitmap_port.h"
#include "ports/display.h"
#include "shell/app/application.h"
#include "shell/app/menu_ids.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu.h"
#include "tests/support/notebook_window_fixture.h"
#include "tests/support/pointer_moves.h"
#include "tests/support/program_driver.h"
#include "view/palette/name_palette.h"
#include "view/palette/palette_drawing.h"
#include "view/palette/sub_palette.h"

namespace zv::test {
namespace {

constexpr int kNotebookMenu = 3;

// What a program of the desktop prints, or "" when it cannot run.
QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(5000)) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Under X with a window manager (openbox in `make test-x11`).
bool UnderWindowManager() {
  return QGuiApplication::platformName() == "xcb" &&
         RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

// The desktop's top-level windows from bottom to top.
QStringList StackingOrder() {
  const QString line = RunTool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  QStringList ids;
  for (const QString& word : line.section('#', 1).split(',', Qt::SkipEmptyParts)) ids << QString::number(word.trimmed().toULongLong(nullptr, 16));
  return ids;
}

// Lets the program and the window manager run for a while.
void Settle(int ms = 400) {
  for (int waited = 0; waited < ms; waited += 20) {
    QTest::qWait(20);
    Pump();
  }
}

class PaletteWindowTest : public NotebookWindowTest {
 protected:
  static QWidget* PaletteClient() { return PaletteWindowHandle()->widget->client(); }
  // The middle of a cell of the palette in its window.
  static QPoint Cell(int row, int column) {
    const PaletteUnit unit = PaletteUnitShown();
    return QPoint(column * unit.width + unit.width / 2, row * unit.height + unit.height / 2);
  }
  static QImage PalettePixels() { return PaletteClient()->grab().toImage(); }
  static bool Checked(int id) {
    const MenuItem* item = FrameMenuBar()->FindCommand(id);
    return item != nullptr && (item->flags & kMenuChecked) != 0;
  }
  // Presses the palette at from, moves through the points and releases at the last;
  // `meanwhile` runs before the release.
  void PressPalette(QPoint from, std::vector<QPoint> through, std::function<void()> meanwhile = nullptr) {
    QTest::mousePress(PaletteClient(), Qt::LeftButton, {}, from);
    std::vector<std::function<void()>> steps;
    for (const QPoint& point : through) steps.push_back([point] { QTest::mouseMove(PaletteClient(), point); });
    if (meanwhile) steps.push_back(std::move(meanwhile));
    const QPoint last = through.back();
    steps.push_back([last] { QTest::mouseRelease(PaletteClient(), Qt::LeftButton, {}, last); });
    Scripted(std::move(steps), Pump);
    Pump();
  }
  // The palette is gone, and the notebook, changed, shows none from now on.
  static void ExpectPutAway() {
    EXPECT_EQ(PaletteKindShown(), PaletteKind::kNone);
    EXPECT_EQ(PaletteWindowHandle(), nullptr);
    EXPECT_EQ(gCurSettings->palette, 0);
    EXPECT_NE(gCurDoc->modified, 0);
    EXPECT_FALSE(Checked(kMenuFullPalette));
  }
  // Opens the variables' page from its group button (rows 4-5, column 17) and releases on the
  // button of name: its place is worked out as the page stands when opened (its chosen cell over
  // the group button).
  void PressName(const std::string& name) {
    const PaletteUnit unit = PaletteUnitShown();
    const Zone group = GetPaletteCellRect(FullPaletteLayout(), 4, 17, unit);
    bool opened = false;
    QTest::mousePress(PaletteClient(), Qt::LeftButton, {}, Cell(4, 17));
    Scripted({[] { QTest::mouseMove(PaletteClient(), Cell(4, 17) + QPoint(1, 0)); },
              [&] {
                opened = SubPaletteWindowHandle() != nullptr && win::IsWindowVisible(SubPaletteWindowHandle());
                const PaletteGrid* page = NamePage(kKindVariable);
                QPoint target = Cell(4, 17);
                for (int r = 0; page != nullptr && r < page->rows; ++r)
                  for (int c = 0; c < page->columns; ++c)
                    if (CodeClass(page->codeAt(r, c)) == kClassNamePalette && NameButtonText(page->codeAt(r, c)) == name) {
                      const Zone chosen = GetPaletteCellRect(*page, page->chosenRow, page->chosenColumn, unit);
                      const Zone button = GetPaletteCellRect(*page, r, c, unit);
                      target = QPoint(group.left - chosen.left + button.left + 4,
                                      group.top - chosen.top + (button.top + button.bottom) / 2);
                    }
                QTest::mouseMove(PaletteClient(), target);
                QTest::mouseRelease(PaletteClient(), Qt::LeftButton, {}, target);
              }},
             Pump);
    Pump();
    EXPECT_TRUE(opened);
  }
  void SelectSumOf(ObjHandle equation) {
    const Zone z = Abs(ChildAt(equation, 1));
    const int y = (z.top + z.bottom) / 2;
    Drag(ClientPoint({z.left + 1, y}), {ClientPoint({(z.left + z.right) / 2, y}), ClientPoint({z.right - 1, y})});
  }
};

TEST_F(PaletteWindowTest, TheFullPaletteComesUpAsAToolWindowOfTheMainWindow) {
  ASSERT_EQ(PaletteKindShown(), PaletteKind::kFull);
  const win::HWND palette = PaletteWindowHandle();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(win::IsWindowVisible(palette));
  EXPECT_EQ(win::GetWindowOwner(palette), MainFrame());
  // Qt keeps it above the main window and with it: a tool window whose transient parent is it.
  QWidget* window = palette->widget;
  EXPECT_TRUE(window->isWindow());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
  ASSERT_NE(window->windowHandle(), nullptr);
  EXPECT_EQ(window->windowHandle()->transientParent(), MainFrame()->widget->windowHandle());
  EXPECT_TRUE(Checked(kMenuFullPalette));
  EXPECT_FALSE(Checked(kMenuSmallPalette));
  // The buttons are drawn: the GRAPH label white on black, a button's light top edge.
  const QImage pixels = PalettePixels();
  const PaletteUnit unit = PaletteUnitShown();
  EXPECT_EQ(pixels.size(), QSize(21 * unit.width, 14 * unit.height));
  // It opens whole, on the screen and beside the main window, clear of its title bar; the window
  // the desktop shows is as large as its buttons.
  EXPECT_EQ(window->geometry().size(), pixels.size());
  const QRect placed = window->frameGeometry();
  EXPECT_TRUE(window->screen()->availableGeometry().contains(placed))
      << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
  // (Where the screen leaves a band above the main window, the palette stands in it.)
  const QRect frame = MainFrame()->widget->frameGeometry();
  if (frame.top() >= 200 - 40) {
    EXPECT_LT(placed.bottom(), frame.top());
  }
  EXPECT_EQ(pixels.pixelColor(1, 1), QColor(0, 0, 0));
  EXPECT_EQ(pixels.pixelColor(5, unit.height), QColor(255, 255, 255));
  if (const char* docs = std::getenv("ZV_SCREENSHOT_DIR"))
    pixels.save(QString::fromLocal8Bit(docs) + "/palette.png");
  // Closing the main window's notebooks and the program closes the palette with it.
}

// The bottom row's digit pairs stand whole in their strip: inside the window, their digits inside
// each button's frame (its light top and dark bottom edges unbroken) and tall enough to read.
TEST_F(PaletteWindowTest, TheDigitRowStandsWhole) {
  const QImage pixels = PalettePixels();
  const PaletteUnit unit = PaletteUnitShown();
  const PaletteGrid& grid = FullPaletteLayout();
  int pairs = 0;
  for (int c = 0; c < grid.columns; ++c) {
    if (CodeClass(grid.codeAt(grid.rows - 1, c)) != kDigitPairClass) continue;
    ++pairs;
    SCOPED_TRACE(c);
    const Zone cell = GetPaletteCellRect(grid, grid.rows - 1, c, unit);
    ASSERT_LE(cell.bottom, pixels.height());
    for (int x = cell.left + 1; x < cell.right - 1; ++x) {
      EXPECT_EQ(pixels.pixelColor(x, cell.top), QColor(255, 255, 255)) << x;
      EXPECT_EQ(pixels.pixelColor(x, cell.bottom - 1), QColor(51, 51, 51)) << x;
    }
    int inkRows = 0;
    for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
      bool ink = false;
      for (int x = cell.left + 1; x < cell.right - 1; ++x) ink = ink || qGray(pixels.pixel(x, y)) < 180;
      inkRows += ink ? 1 : 0;
    }
    EXPECT_GE(inkRows, 4);
  }
  EXPECT_EQ(pairs, 6);
}

TEST_F(PaletteWindowTest, ThePaletteButtonSimplifiesTheSelectionAsTheMenuDoes) {
  const ObjHandle equation = ChildAt(Rows({"'y='x+'x"})[0], 0);
  SelectSumOf(equation);
  // Simplify: rows 8 to 10 of the second column.
  const QPoint simplify = Cell(9, 1);
  const PaletteUnit unit = PaletteUnitShown();
  const QPoint corner(unit.width + 3, 8 * unit.height + 3);  // inside the button, off its caption
  const QColor face = PalettePixels().pixelColor(corner);
  QColor held;
  PressPalette(simplify, {simplify + QPoint(1, 0)}, [&] { held = PalettePixels().pixelColor(corner); });
  EXPECT_EQ(held, QColor(255 - face.red(), 255 - face.green(), 255 - face.blue()));  // inverted while held
  EXPECT_EQ(PalettePixels().pixelColor(corner), face);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "y=2*x"}));
  EXPECT_EQ(win::GetCapture(), nullptr);
  // The same selection through the menu gives the same conclusion.
  SelectSumOf(equation);
  ChooseMenu(4, kMenuSimplify);
  Pump();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x", "y=2*x", "y=2*x"}));
}

// The Full palette's cell holding code (its top-left cell), as a rectangle of its window.
QRect ButtonRect(int code) {
  const PaletteGrid& grid = FullPaletteLayout();
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c)
      if (grid.codeAt(r, c) == code) {
        const Zone z = GetPaletteCellRect(grid, r, c, PaletteUnitShown());
        return QRect(QPoint(z.left, z.top), QPoint(z.right - 1, z.bottom - 1));
      }
  return {};
}

// A toggle button shows the switch as it is: the Auto Simplify button's mark is filled while it is
// on, hollow once the button turned it off, and filled again when the menu turns it on.
TEST_F(PaletteWindowTest, AToggleButtonShowsWhetherItsSwitchIsOn) {
  const QRect button = ButtonRect(0x6208);
  ASSERT_FALSE(button.isNull());
  // The middle of the mark in the button's top right corner.
  const QPoint mark(button.right() - 4, button.top() + 4);
  const QColor face = PalettePixels().pixelColor(button.left() + 3, button.bottom() - 3);
  ASSERT_TRUE(gCurSettings->autoSimplify);
  EXPECT_NE(PalettePixels().pixelColor(mark), face);
  PressPalette(button.center(), {button.center()});
  Settle(100);
  ASSERT_FALSE(gCurSettings->autoSimplify);
  EXPECT_EQ(PalettePixels().pixelColor(mark), face);
  ChooseMenu(4, kMenuAutoSimplify);
  Settle(100);
  ASSERT_TRUE(gCurSettings->autoSimplify);
  EXPECT_NE(PalettePixels().pixelColor(mark), face);
}

// A comment style's button shows the style's letter in the style: in the open group of comment
// styles, the bold style's button shows the ink of a bold B as a labelled button of that letter
// does, and every style's button differs from the others.
TEST_F(PaletteWindowTest, CommentStyleButtonsShowTheirLetterInTheirStyle) {
  const PaletteGrid& full = FullPaletteLayout();
  const PaletteGrid* styles = nullptr;
  QPoint group;
  for (int r = 0; r < full.rows; ++r)
    for (int c = 0; c < full.columns; ++c) {
      const PaletteGrid* sub = CodeClass(full.codeAt(r, c)) == kPaletteGroupClass
                                   ? SubPalette(full.codeAt(r, c))
                                   : nullptr;
      for (int sr = 0; sub != nullptr && sr < sub->rows; ++sr)
        for (int sc = 0; sc < sub->columns; ++sc)
          if (sub->codeAt(sr, sc) == 0x6004 && styles == nullptr) {
            styles = sub;
            group = Cell(r, c);
          }
    }
  ASSERT_NE(styles, nullptr);
  const PaletteUnit unit = PaletteUnitShown();
  // The sub-palette's button of code, in its window (inside its double frame).
  const auto rectOf = [&](int code) {
    for (int r = 0; r < styles->rows; ++r)
      for (int c = 0; c < styles->columns; ++c)
        if (styles->codeAt(r, c) == code) {
          const Zone z = GetPaletteCellRect(*styles, r, c, unit);
          return QRect(QPoint(z.left + 2, z.top + 2), QPoint(z.right + 1, z.bottom + 1));
        }
    return QRect();
  };
  QImage open;
  QTest::mousePress(PaletteClient(), Qt::LeftButton, {}, group);
  Scripted({[group] { QTest::mouseMove(PaletteClient(), group + QPoint(1, 0)); },
            [&] {
              if (SubPaletteWindowHandle() != nullptr)
                open = SubPaletteWindowHandle()->widget->client()->grab().toImage();
              // Released off the sub-palette: nothing is sent.
              QTest::mouseRelease(PaletteClient(), Qt::LeftButton, {}, group + QPoint(0, 20 * unit.height));
            }},
           Pump);
  Pump();
  ASSERT_FALSE(open.isNull());

  const QRect bold = rectOf(0x6004);
  const Zone zone{0, 0, bold.width(), bold.height(), 0, 0};
  // Drawn as on the screen, then copied where its pixels can be read.
  std::unique_ptr<BitmapPort> drawn(NewBitmapPort(zone, ScreenTextScale(), kScreenDepth));
  DrawLabelledButton(*drawn, "B", PaletteFont("Times", InitPaletteFonts(0).glyphSize, true, false),
                     zone);
  std::unique_ptr<BitmapPort> port(NewBitmapPort(zone, ScreenTextScale(), kRgbDepth));
  port->restorePix(0, 0, *drawn);
  const uint8_t* rows = nullptr;
  int stride = 0;
  port->getRows(rows, stride, true);
  ASSERT_NE(rows, nullptr);
  const QImage expected =
      QImage(rows, port->width, port->height, stride, QImage::Format_RGB32).copy();
  const QImage shown = open.copy(bold);
  // Ink in one where the other has paper (the anti-aliased edges may blend differently).
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const int a = qGray(shown.pixel(x, y)), b = qGray(expected.pixel(x, y));
      differing += (a < 100 && b > 200) || (b < 100 && a > 200);
    }
  EXPECT_EQ(differing, 0);
  std::vector<QImage> seen;
  for (const int code : {0x6000, 0x6001, 0x6003, 0x6004, 0x6005, 0x6006, 0x6007, 0x600B}) {
    const QRect rect = rectOf(code);
    ASSERT_FALSE(rect.isNull()) << code;
    const QImage image = open.copy(rect);
    for (const QImage& other : seen) EXPECT_NE(image, other) << code;
    seen.push_back(image);
  }
}

TEST_F(PaletteWindowTest, AButtonReleasedElsewhereSendsNothing) {
  const ObjHandle equation = ChildAt(Rows({"'y='x+'x"})[0], 0);
  SelectSumOf(equation);
  PressPalette(Cell(9, 1), {Cell(9, 4), Cell(2, 4)});
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x"}));
  // A label is no button.
  PressPalette(Cell(0, 1), {Cell(0, 1)});
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"?", "y=x+x"}));
}

TEST_F(PaletteWindowTest, TheSmallPalettesTemplateGroupInsertsASquareRoot) {
  ChooseMenu(kNotebookMenu, kMenuSmallPalette);
  Pump();
  ASSERT_EQ(PaletteKindShown(), PaletteKind::kSmall);
  EXPECT_TRUE(Checked(kMenuSmallPalette));
  EXPECT_FALSE(Checked(kMenuFullPalette));
  EXPECT_EQ(gCurSettings->palette, 2);
  // The template group (rows 1-3, column 8) opens with its chosen cell, the subscript, over the
  // button; the square root is two cells to its right.
  const PaletteUnit unit = PaletteUnitShown();
  const QPoint group = Cell(2, 8);
  const QPoint squareRoot = group + QPoint(2 * unit.width, 0);
  bool opened = false;
  PressPalette(group, {group + QPoint(unit.width, 0), squareRoot},
               [&] { opened = SubPaletteWindowHandle() != nullptr && win::IsWindowVisible(SubPaletteWindowHandle()); });
  EXPECT_TRUE(opened);
  EXPECT_EQ(SubPaletteWindowHandle(), nullptr);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"sqrt(?)"}));
  // Released outside the sub-palette: nothing.
  PressPalette(group, {group + QPoint(0, 6 * unit.height)});
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"sqrt(?)"}));
}

// The button goes up on the square root of the template group and the pointer moves on at once,
// over the notebook, before the program looks at the release: the cell where the button went up
// sends its code.
TEST_F(PaletteWindowTest, AGroupsCellIsTakenWhereTheButtonWentUp) {
  ChooseMenu(kNotebookMenu, kMenuSmallPalette);
  Pump();
  ASSERT_EQ(PaletteKindShown(), PaletteKind::kSmall);
  const PaletteUnit unit = PaletteUnitShown();
  const QPoint group = Cell(2, 8);
  const QPoint squareRoot = group + QPoint(2 * unit.width, 0);
  QTest::mousePress(PaletteClient(), Qt::LeftButton, {}, group);
  Scripted({[&] { QTest::mouseMove(PaletteClient(), group + QPoint(unit.width, 0)); },
            [&] { QTest::mouseMove(PaletteClient(), squareRoot); },
            [&] {
              QTest::mouseRelease(PaletteClient(), Qt::LeftButton, {}, squareRoot);
              test::MovePointer(Client(), QPoint(5, 5));
            }},
           Pump);
  Pump();
  EXPECT_EQ(SubPaletteWindowHandle(), nullptr);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"sqrt(?)"}));
}

// The Full Palette's root button shows the square root, its group's chosen cell: a click on it
// (the group opened and released where it was pressed) inserts the square root, from the first
// click on, also through the X server under a window manager.
TEST_F(PaletteWindowTest, AClickOnTheSquareRootButtonInsertsASquareRoot) {
  const QPoint roots = Cell(2, 11);
  if (UnderWindowManager()) {
    RunTool("xdotool", {"windowactivate", "--sync", QString::number(MainFrame()->widget->winId())});
    Settle();
    const QPoint at = PaletteClient()->mapToGlobal(roots);
    RunTool("xdotool", {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                        "click", "1"});
    Settle();
  } else {
    PressPalette(roots, {roots});
  }
  EXPECT_EQ(SubPaletteWindowHandle(), nullptr);
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"sqrt(?)"}));
}

// The main window maximised covers the screen's corner where the palette first stands: the
// palette then opens inside the screen and below the main window's menus.
TEST_F(PaletteWindowTest, OverAMaximisedMainWindowThePaletteOpensClearOfItsMenus) {
  QWidget* frame = MainFrame()->widget;
  frame->showMaximized();
  // Qt marks the frame maximised at once; the window manager resizes it when it gets round to it.
  // The palette's place is chosen from where the frame stands, so wait until it spans the screen.
  const QRect screenArea = frame->screen()->availableGeometry();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        Pump();
        const QRect now = frame->frameGeometry();
        return frame->isMaximized() && now.top() <= screenArea.top() &&
               now.width() >= screenArea.width();
      },
      10000))
      << frame->frameGeometry().x() << "," << frame->frameGeometry().y();
  Settle();
  ChooseMenu(kNotebookMenu, kMenuFullPalette);  // put away: it opens next as the first time
  Pump();
  ASSERT_EQ(PaletteWindowHandle(), nullptr);
  ChooseMenu(kNotebookMenu, kMenuFullPalette);
  Settle();
  ASSERT_NE(PaletteWindowHandle(), nullptr);
  const QRect palette = PaletteWindowHandle()->widget->frameGeometry();
  const QRect screen = PaletteWindowHandle()->widget->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(palette))
      << palette.x() << "," << palette.y() << " " << palette.width() << "x" << palette.height();
  win::POINT notebookArea{0, 0};
  win::ClientToScreen(MdiClient(), &notebookArea);
  EXPECT_GE(palette.top(), notebookArea.y);
  frame->showNormal();
  Settle();
}

TEST_F(PaletteWindowTest, ANameDeclaredInTheNotebookIsTypedFromItsNamePage) {
  // Notebook > Insert New > Name Declaration, and the name typed: a variable v.
  ChooseMenu(kNotebookMenu, kMenuNameDeclaration);
  Pump();
  TypeText("v");
  Pump();
  const ObjHandle equation = ChildAt(Rows({"'y='x"})[0], 0);
  const Zone x = Abs(ChildAt(equation, 1));
  const int y = (x.top + x.bottom) / 2;
  Drag(ClientPoint({x.left + 1, y}), {ClientPoint({x.right - 1, y})});
  PressName("v");
  std::vector<std::string> texts = StatementTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "y=v");
  // A declaration put in front of it without the pages being told (as Undo brings one back)
  // renumbers the names: the page opened shows them as they are, and v still types v.
  NewDeclarationByName("w", kKindVariable, gCurDoc->root);
  const ObjHandle second = ChildAt(Rows({"'z='x"})[0], 0);
  const Zone x2 = Abs(ChildAt(second, 1));
  Drag(ClientPoint({x2.left + 1, (x2.top + x2.bottom) / 2}), {ClientPoint({x2.right - 1, (x2.top + x2.bottom) / 2})});
  PressName("v");
  texts = StatementTexts();
  EXPECT_EQ(texts.back(), "z=v");
}

TEST_F(PaletteWindowTest, ChoosingThePaletteShownPutsItAwayAndTheNotebookRemembers) {
  gCurDoc->modified = 0;
  ChooseMenu(kNotebookMenu, kMenuFullPalette);
  Pump();
  ExpectPutAway();
  EXPECT_EQ(SavedPalettePlace(), Zone{});  // put away from the menu, it opens next as the first time
  ChooseMenu(kNotebookMenu, kMenuFullPalette);
  Pump();
  EXPECT_EQ(PaletteKindShown(), PaletteKind::kFull);
  EXPECT_EQ(gCurSettings->palette, 1);
}

TEST_F(PaletteWindowTest, APaletteTheUserClosedComesBackWhereItWas) {
  QWidget* window = PaletteWindowHandle()->widget;
  window->move(300, 220);
  Pump();
  const Zone before = [] {
    win::RECT rect;
    win::GetWindowRect(PaletteWindowHandle(), &rect);
    return Zone{rect.left, rect.top, rect.right, rect.bottom, 0, 0};
  }();
  gCurDoc->modified = 0;
  window->close();  // the close box
  Pump();
  ExpectPutAway();
  // The settings applied again meanwhile (an option switched) keep the place.
  ChooseMenu(2, kMenuRippleChanges);
  Pump();
  ChooseMenu(kNotebookMenu, kMenuFullPalette);
  Pump();
  ASSERT_NE(PaletteWindowHandle(), nullptr);
  win::RECT after;
  win::GetWindowRect(PaletteWindowHandle(), &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

TEST_F(PaletteWindowTest, UnderAWindowManagerThePaletteStaysAboveAndLeavesTheKeyboardToTheNotebook) {
  if (!UnderWindowManager()) GTEST_SKIP() << "needs X with a window manager";
  QWidget* frame = MainFrame()->widget;
  QWidget* palette = PaletteWindowHandle()->widget;
  const QString frameId = QString::number(frame->winId()), paletteId = QString::number(palette->winId());
  RunTool("xdotool", {"windowactivate", "--sync", frameId});
  Settle();
  const QStringList stacking = StackingOrder();
  ASSERT_TRUE(stacking.contains(frameId) && stacking.contains(paletteId)) << stacking.join(' ').toStdString();
  EXPECT_GT(stacking.indexOf(paletteId), stacking.indexOf(frameId));
  // Keys typed on the desktop go to the notebook, before and after a real click on a button.
  RunTool("xdotool", {"type", "--delay", "50", "7"});
  Settle();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"7"}));
  const QPoint selectOut = PaletteClient()->mapToGlobal(Cell(9, 18));
  RunTool("xdotool", {"mousemove", "--sync", QString::number(selectOut.x()), QString::number(selectOut.y()), "click", "1"});
  Settle();
  RunTool("xdotool", {"type", "--delay", "50", "+"});
  Settle();
  EXPECT_EQ(StatementTexts(), (std::vector<std::string>{"7+?"}));
}

}  // namespace
}  // namespace zv::test
