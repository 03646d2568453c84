// The pane tree and panoramas on real windows: growing, centring, keeping the scroll position,
// closing, painting only what is exposed.
#include "ports/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/win/mdi.h"
#include "ports/fonts.h"
#include "ports/port_dc.h"
#include "tests/ports/pane_fixture.h"

namespace zv::test {
namespace {

// Opens at most one pane per test through OpenView and deletes it afterwards. A test that closes
// or deletes pane_ itself must set it to null, or TearDown would delete it a second time.
class WidgetTest : public ::testing::Test {
 protected:
  // The window classes must be registered before a test creates its first window, and once per
  // suite is enough.
  static void SetUpTestSuite() { RegisterPaneClasses(); }

  // A notebook window of the given client size with a rows panorama.
  RowsPanorama& OpenView(int clientWidth, int clientHeight) {
    view_ = new RowsPanorama;
    // The offset of 20 matters to tests that compare screen positions, such as the one that lays a
    // palette over the view.
    const Zone zone{20, 20, 20 + clientWidth, 20 + clientHeight, 0, 0};
    pane_ = view_->openWindow("View", &zone, kDocumentPane);
    return *view_;
  }
  void TearDown() override {
    delete pane_;  // the view goes with its pane
    // Messages still queued for the closed window are handled here, so that they do not run into
    // the next test.
    DrainMessages();
  }

  // Owned by the fixture; null when the test opened no pane or has already got rid of it.
  PaneWidget* pane_ = nullptr;
  RowsPanorama* view_ = nullptr;
};

// Counts the calls the panes make. The installed pointer refers to a local object of the test, so
// it has to be uninstalled before that object goes out of scope.
class RecordingPanes : public PaneServices {
 public:
  void RequestQuit() override { ++quits; }
  void MenusChanged() override { ++menuChanges; }
  int quits = 0;
  int menuChanges = 0;
};

// An edge follows the parent's right edge only when its flag is set. Growing by 10 with both flags
// moves 10..30 to 20..40 at the same width of 20; with the right flag alone 40..60 becomes 40..70,
// which is 30 wide.
TEST_F(WidgetTest, GrowingMovesOrWidensChildrenByTheirEdgeFlags) {
  WindowWidget parent;
  parent.attach(RootPane(), Zone{0, 0, 100, 100, 0, 0}, {0, 0});
  auto* moving = new WindowWidget;  // owned by the parent
  auto* widening = new WindowWidget;
  moving->attach(&parent, Zone{10, 10, 30, 30, 0, 0}, {0, 0});
  widening->attach(&parent, Zone{40, 10, 60, 30, 0, 0}, {0, 0});
  moving->edges = kLeftEdgeFollows | kRightEdgeFollows;
  widening->edges = kRightEdgeFollows;
  const int movingOrigin = moving->originX;
  parent.growBy(10, 0);
  EXPECT_EQ(moving->placeZone.left, 20);
  EXPECT_EQ(moving->placeZone.right, 40);
  EXPECT_EQ(moving->width, 20);
  EXPECT_EQ(moving->originX, movingOrigin + 10);
  EXPECT_EQ(widening->placeZone.left, 40);
  EXPECT_EQ(widening->width, 30);
  EXPECT_EQ(widening->bounds.right, 30);
}

// A panorama of 200 x 100 in a client area of 400 x 300 leaves (400 - 200) / 2 = 100 on the left
// and (300 - 100) / 2 = 100 above, so it covers x 100..300 and y 100..200.
TEST_F(WidgetTest, ANarrowPanoramaIsCentredWithoutScrollRanges) {
  RowsPanorama& view = OpenView(400, 300);
  view.setPanorama(200, 100, nullptr, true);
  // The -1 would fail the checks for 0 if the call left the values unwritten.
  int minimum = -1, maximum = -1;
  win::GetScrollRange(view.window(), win::SB_HORZ, &minimum, &maximum);
  EXPECT_EQ(maximum, 0);
  win::GetScrollRange(view.window(), win::SB_VERT, &minimum, &maximum);
  EXPECT_EQ(maximum, 0);
  win::ShowWindow(view.window(), win::SW_SHOWNA);
  // Paints at once instead of waiting for the message loop, so that the stored pixels can be read
  // next.
  win::UpdateWindow(view.window());
  const QImage& store = Store(view.window());
  EXPECT_EQ(store.pixel(200, 110), RowsPanorama::RowRgb(0));  // the panorama starts at (100, 100)
  EXPECT_EQ(store.pixel(100, 100), RowsPanorama::RowRgb(0));
  EXPECT_EQ(store.pixel(99, 100), qRgb(255, 255, 255));       // the band left of it is erased
  EXPECT_EQ(store.pixel(200, 201), qRgb(255, 255, 255));
}

TEST_F(WidgetTest, ANewPanoramaSizeKeepsTheScrollPositionInProportion) {
  RowsPanorama& view = OpenView(300, 200);
  // Half of the 3000 pixels, so the first call should leave the bar in the middle of its range.
  const ZonePoint middle{0, 1500};
  view.setPanorama(300, 3000, &middle, false);
  const int unit = CurrentScrollUnits().vertical;
  // The position runs from 0 to total - page, so their quotient is the scrolled share. It is read
  // anew at each call because setPanorama changes the bar.
  auto share = [&] {
    const ScrollBar& bar = *view.verticalBar;
    return static_cast<double>(bar.position) / (bar.total - bar.page);
  };
  // The bar moves in whole scroll units, so the share can miss one half slightly.
  EXPECT_NEAR(share(), 0.5, 0.01);
  EXPECT_EQ(view.bounds.top, view.verticalBar->position * unit);
  // Without a point to show, the new size keeps the share: twice the height puts the top about
  // twice as far down.
  view.setPanorama(300, 6000, nullptr, false);
  EXPECT_NEAR(share(), 0.5, 0.01);
  EXPECT_EQ(view.bounds.top, view.verticalBar->position * unit);
  EXPECT_EQ(view.originY, -view.bounds.top);
}

TEST_F(WidgetTest, ScrollingDrawsOnlyTheExposedRows) {
  RowsPanorama& view = OpenView(300, 200);
  view.setPanorama(300, 20 * 5000, nullptr, false);
  win::ShowWindow(view.window(), win::SW_SHOWNA);
  view.rowsDrawn = 0;
  win::UpdateWindow(view.window());
  // Rows are 20 pixels high, so 200 pixels show 10 of them, plus one for a row cut by the edge.
  EXPECT_LE(view.rowsDrawn, 11);
  view.rowsDrawn = 0;
  view.scrollBy(3, true);
  win::UpdateWindow(view.window());
  const int scrolled = 3 * CurrentScrollUnits().vertical;
  // Scrolling exposes a strip as high as the distance scrolled. It can cut a row at its top and
  // another at its bottom, hence the 2 extra.
  EXPECT_LE(view.rowsDrawn, scrolled / 20 + 2);
  // Every pixel shows the row under it.
  const QImage& store = Store(view.window());
  for (int y = 0; y < 200; y += 7) ASSERT_EQ(store.pixel(150, y), RowsPanorama::RowRgb((y + scrolled) / 20)) << y;
}

// An enclosing drawing operation holds one window's context while text is measured for another
// port: the widths are those measured alone, and the held context keeps its font.
TEST_F(WidgetTest, TextMeasuresTheSameWhileAnotherWindowsContextIsHeld) {
  RowsPanorama& view = OpenView(300, 200);
  const std::unique_ptr<oMeasurePort> port(NewMeasurePort(16, false));
  const int fonts[] = {FontNumberForLetter('t'), FontNumberForLetter('h'), FontNumberForLetter('c')};
  std::vector<int> alone;
  std::vector<Zone> aloneBoxes;
  // The reference widths and boxes have to be taken before any context is held.
  for (int font : fonts) {
    alone.push_back(port->stringWidth("Hello World", font));
    port->measureString("Hello World", font, aloneBoxes.emplace_back());
  }
  PortDcRef held(view);
  const win::HGDIOBJ heldFont = held.dc().select(win::GetStockObject(win::ANSI_VAR_FONT));
  for (size_t i = 0; i < alone.size(); ++i) {
    EXPECT_EQ(port->stringWidth("Hello World", fonts[i]), alone[i]) << i;
    Zone box;
    port->measureString("Hello World", fonts[i], box);
    EXPECT_EQ(box, aloneBoxes[i]) << i;
  }
  // Selecting a font returns the one it replaces, so this shows that the stock font stayed
  // selected during the measuring, and it also puts the earlier font back.
  EXPECT_EQ(held.dc().select(heldFont), win::GetStockObject(win::ANSI_VAR_FONT));
}

TEST_F(WidgetTest, ClosingAskWhetherItMayAndTheLastDocumentPaneQuits) {
  RecordingPanes panes;
  InstallPaneServices(&panes);
  RowsPanorama& view = OpenView(100, 100);
  EXPECT_EQ(panes.menuChanges, 1);
  const win::HWND window = view.window();
  // A view that refuses keeps everything in place: close returns false, and the window still
  // exists and still leads to its pane.
  view.closable = false;
  EXPECT_FALSE(pane_->close());
  EXPECT_TRUE(win::IsWindow(window));
  EXPECT_EQ(PaneOfWindow(window), pane_);
  view.closable = true;
  const int open = OpenPaneCount();
  EXPECT_TRUE(pane_->close());
  // A successful close has destroyed the pane, so TearDown must not delete it again.
  pane_ = nullptr;
  EXPECT_FALSE(win::IsWindow(window));
  EXPECT_EQ(OpenPaneCount(), open - 1);
  // The quit request is due only when no pane is left, so the expected count depends on how many
  // are still open.
  EXPECT_EQ(panes.quits, OpenPaneCount() == 0 ? 1 : 0);
  InstallPaneServices(nullptr);
}

// The pane passes a click on to its child in panorama coordinates: after scrolling by 10 units, y
// 6 in the window is 6 plus 10 vertical units in the view.
TEST_F(WidgetTest, ClicksReachTheChildInItsScrolledCoordinates) {
  struct ClickView : RowsPanorama {
    void click(ZonePoint point) override { clicked = point; }
    ZonePoint clicked{-1, -1};
  };
  auto* view = new ClickView;
  const Zone zone{0, 0, 200, 200, 0, 0};
  pane_ = view->openWindow("Click", &zone, kDocumentPane);
  view->setPanorama(200, 4000, nullptr, false);
  view->scrollBy(10, true);
  pane_->click(ZonePoint{5, 6});
  EXPECT_EQ(view->clicked, (ZonePoint{5, 6 + 10 * CurrentScrollUnits().vertical}));
  EXPECT_EQ(view->fromClient({5, 6}), view->clicked);
}

TEST_F(WidgetTest, PixelsCanBeSavedOnlyWhereTheyShowInTheWindow) {
  RowsPanorama& view = OpenView(300, 200);
  view.setPanorama(300, 200, nullptr, false);
  EXPECT_FALSE(view.canSavePix(10, 10, 50, 50));  // not shown yet
  win::ShowWindow(view.window(), win::SW_SHOWNA);
  EXPECT_TRUE(view.canSavePix(10, 10, 50, 50));
  // The area is given as left, top, width and height: 280 + 50 = 330 lies beyond the width of 300.
  EXPECT_FALSE(view.canSavePix(280, 10, 50, 50));  // beyond the bounds
  // A floating palette over the area hides it.
  struct Palette : WindowWidget {};
  auto* palette = new Palette;
  const Zone paletteZone{40, 40, 100, 100, 0, 0};  // on screen, over the view's (20, 20) .. (70, 70)
  PaneWidget* tool = CreatePalettePane(*palette, "Palette", &paletteZone, kToolPane);
  win::ShowWindow(tool->window(), win::SW_SHOWNA);
  EXPECT_FALSE(view.canSavePix(10, 10, 50, 50));
  // This area starts at about x 170 on screen, to the right of the palette, which ends at 100.
  EXPECT_TRUE(view.canSavePix(150, 120, 50, 50));
  delete tool;
  EXPECT_TRUE(view.canSavePix(10, 10, 50, 50));
}

TEST_F(WidgetTest, NotebookPanesLiveInTheMdiClientWhenThereIsOne) {
  struct MdiPanes : PaneServices {
    win::HWND MdiClient() override { return client; }
    win::HWND client = nullptr;
  } panes;
  win::HWND frame = win::CreateWindowEx(0, kToolPaneClass, "Frame", win::WS_OVERLAPPEDWINDOW | win::WS_VISIBLE, 0, 0,
                                        640, 480, nullptr, nullptr, nullptr, nullptr);
  win::CLIENTCREATESTRUCT clientCreate{nullptr, 65440};
  panes.client = win::CreateWindowEx(0, win::kMdiClientClass, nullptr, win::WS_CHILD | win::WS_VISIBLE, 0, 0, 640, 480,
                                     frame, nullptr, nullptr, &clientCreate);
  // The services must be in place before the first pane opens, since opening is when the parent
  // window is chosen.
  InstallPaneServices(&panes);
  auto* first = new RowsPanorama;
  PaneWidget* firstPane = first->openWindow("First", nullptr, kDocumentPane);
  RowsPanorama& second = OpenView(200, 150);
  EXPECT_EQ(win::GetParent(second.window()), panes.client);
  EXPECT_EQ(pane_->mdiClient(), panes.client);
  win::RECT placed;
  win::GetClientRect(second.window(), &placed);
  EXPECT_EQ(placed.right, 200);
  EXPECT_EQ(reinterpret_cast<win::HWND>(win::SendMessage(panes.client, win::WM_MDIGETACTIVE, 0, 0)), second.window());
  firstPane->activate();
  EXPECT_EQ(reinterpret_cast<win::HWND>(win::SendMessage(panes.client, win::WM_MDIGETACTIVE, 0, 0)), first->window());
  delete firstPane;  // the client destroys its window and activates the other
  EXPECT_EQ(reinterpret_cast<win::HWND>(win::SendMessage(panes.client, win::WM_MDIGETACTIVE, 0, 0)), second.window());
  // The pane goes while its MDI client and the services still exist; destroying the frame at the
  // end takes the client with it.
  delete pane_;
  pane_ = nullptr;
  InstallPaneServices(nullptr);
  win::DestroyWindow(frame);
}

TEST_F(WidgetTest, PlacingTheFirstNotebookPaneMaximisesItAndItsContentFollows) {
  RowsPanorama& view = OpenView(200, 150);
  view.setPanorama(300, 4000, nullptr, false);
  // Maximising is checked for the first pane, so no other may be active at this point.
  ASSERT_EQ(ActivePane(), nullptr);
  pane_->place();
  EXPECT_TRUE(pane_->placed);
  EXPECT_TRUE(win::IsZoomed(view.window()));
  win::RECT client;
  win::GetClientRect(view.window(), &client);
  EXPECT_GT(client.right, 200);
  DrainMessages();  // the WM_SIZE of the new size grows the pane
  EXPECT_EQ(view.width, client.right - client.left);
  EXPECT_EQ(pane_->width, client.right - client.left + 1);
  pane_->becomeActive();
  EXPECT_EQ(ActivePane(), pane_);
  pane_->resignActive();
  EXPECT_EQ(ActivePane(), nullptr);
}

// The window is pushed off the palette without changing its size. From 20..420 it moves down to
// 60..460, below the wide palette; from 500..990 it moves left to 410..900, beside the tall one.
TEST_F(WidgetTest, AvoidRectKeepsANewWindowOffThePalette) {
  const win::RECT screen{0, 0, 1000, 800};
  const win::RECT palette{0, 0, 1000, 60};  // wide, along the top
  win::RECT result;
  const win::RECT wanted{100, 20, 600, 420};
  AvoidRect(screen, palette, &wanted, result, SizeLimits{300, 200, 1000, 800});
  EXPECT_EQ(result.top, 60);
  EXPECT_EQ(result.bottom, 460);
  const win::RECT tall{900, 0, 1000, 800};  // tall, on the right
  const win::RECT wide{500, 100, 990, 300};
  AvoidRect(screen, tall, &wide, result, SizeLimits{300, 200, 1000, 800});
  EXPECT_EQ(result.right, 900);
  EXPECT_EQ(result.left, 410);
}

}  // namespace
}  // namespace zv::test
