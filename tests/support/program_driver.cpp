#include "tests/support/program_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "core/child_ops.h"
#include "core/containers.h"
#include "core/current_document.h"
#include "core/notebook_doc.h"
#include "core/notebook_writer.h"
#include "core/streams.h"
#include "core/text_output.h"
#include "core/view_services.h"
#include "exprtext/expr_text.h"
#include "platform/sys/url_opener.h"
#include "platform/win/key_translation.h"
#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "ports/bitmap_port.h"
#include "ports/picture_cache.h"
#include "richtext/layout.h"
#include "shell/app/application.h"
#include "shell/app/menu_commands.h"
#include "shell/app/menu_ids.h"
#include "shell/app/notebook_window.h"
#include "shell/app/palette_window.h"
#include "shell/app/shell_host.h"
#include "shell/ui/main_menu.h"
#include "shell/ui/menu_drawing.h"
#include "shell/ui/popup_tracking.h"
#include "tests/support/pointer_moves.h"
#include "view/layout/layout.h"
#include "view/palette/palette_grid.h"
#include "view/palette/sub_palette.h"

namespace zv::test {
namespace {

QWidget* Client(win::HWND window) { return window->widget->client(); }

// The Escapes a menu script that gave up presses at most, one for each menu it may have left open.
constexpr int kMaxMenuEscapes = 4;

// The position of the item with command id in menu, or -1.
int PositionOf(const Menu& menu, int id) {
  for (int i = 0; i < menu.Count(); ++i)
    if (menu.ItemAt(i)->id == id && !menu.ItemAt(i)->submenu) return i;
  return -1;
}

// The middle of the item at position of an open menu, in its window's coordinates (laid out as
// the menu opens: in columns when it would be taller than the screen).
QPoint ItemMiddle(const Menu& menu, int position) {
  win::RECT work{};
  win::GetWorkArea(&work);
  const PopupMenuLayout layout = LayoutPopupMenu(menu, nullptr, work.bottom - work.top);
  const win::RECT box = ItemBox(menu, layout, position);
  return QPoint(std::min(static_cast<int>(box.left) + 18, (box.left + box.right) / 2),
                layout.tops[static_cast<size_t>(position)] + kMenuItemHeight / 2);
}

// The program's tests type names without declaring them: each is declared as what its place
// proposes, as a user-defined name, unless a test answers the Declare Name dialog itself.
const bool kDeclareAsProposed = [] {
  TheShellHost().declareNameScript = [](int, const char*, int&) { return 2; };
  return true;
}();

// No test starts the desktop's browser: the addresses the program opens are only kept.
const bool kPagesKept = [] {
  SetUrlOpener([](const std::string& address) {
    OpenedAddresses().push_back(address);
    return true;
  });
  return true;
}();

}  // namespace

std::chrono::milliseconds& MenuPatience() {
  // A slow build under load shows a menu's answer in a second or two; a wait this long means
  // the input was lost.
  static std::chrono::milliseconds patience{30000};
  return patience;
}

std::vector<std::string>& OpenedAddresses() {
  static std::vector<std::string> addresses;
  return addresses;
}

void Pump() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents();
    PumpMessages();
  }
}

bool WaitForGraphImage(ObjHandle graph) {
  for (int k = 0; k < 100; ++k) {
    Pump();
    if (BitmapPort* image = GetCachedPict(KeyOf(graph)); image != nullptr && !image->isEmpty()) {
      Pump();
      return true;
    }
    QTest::qWait(50);
  }
  return false;
}

QWidget* NotebookClient() { return Client(FrontNotebookWidget()->pane()->window()); }

void WheelNotch(int delta) {
  QWidget* client = NotebookClient();
  const QPoint at(100, 100);
  QWheelEvent wheel(QPointF(at), QPointF(client->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(client, &wheel);
  Pump();
}

void TypeText(const char* text) {
  QWidget* client = NotebookClient();
  for (const char* c = text; *c; ++c) {
    const QChar ch = QLatin1Char(*c);
    const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, client, key, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, client, key, QString(), Qt::NoModifier);
    Pump();
  }
}

void PressKey(int qtKey, int modifiers) {
  QTest::keyClick(NotebookClient(), static_cast<Qt::Key>(qtKey), Qt::KeyboardModifiers(modifiers));
  Pump();
}

bool ChooseMenu(int menuPosition, int id) {
  const Menu& menu = *FrameMenuBar()->ItemAt(menuPosition - 1)->submenu;
  const Menu* holding = &menu;
  int opener = -1;
  int position = PositionOf(menu, id);
  for (int i = 0; i < menu.Count() && position < 0; ++i) {
    if (!menu.ItemAt(i)->submenu) continue;
    position = PositionOf(*menu.ItemAt(i)->submenu, id);
    if (position >= 0) {
      holding = menu.ItemAt(i)->submenu.get();
      opener = i;
    }
  }
  if (position < 0) {
    ADD_FAILURE() << "no menu item " << id;
    return false;
  }
  // The menu's loop runs once the click reaches the menu bar; until then the script waits, as a
  // chain of timers. The chain is this call's alone and ends when the call returns: a chain
  // whose menu never opened would otherwise click an item of the next menu that opens. Each of
  // its waits (for the menu, for the submenu under the pointer, for the menu to close after the
  // click) is bounded: one that runs out fails the test and leaves the menus with Escape, so
  // that a menu loop waiting for input that never came ends rather than waits for ever.
  struct Script {
    bool reached = false;  // the menu holding the item was open
    bool greyed = false;
    bool failed = false;             // a wait ran out
    win::HWND menuWindow = nullptr;  // the menu whose item opens the submenu
    win::HWND left = nullptr;        // the menu the item was clicked in (or left from)
    std::chrono::steady_clock::time_point deadline;
    int escapes = 0;
  };
  static int current = 0;
  const int mine = ++current;
  const auto script = std::make_shared<Script>();
  const auto waitFrom = [script] {
    script->deadline = std::chrono::steady_clock::now() + MenuPatience();
  };
  const auto timeUp = [script] { return std::chrono::steady_clock::now() > script->deadline; };
  static std::function<void()> escapeAll;
  escapeAll = [mine, script] {
    if (mine != current) return;
    win::HWND open = PopupMenuWindow();
    if (open == nullptr || script->escapes >= kMaxMenuEscapes) return;
    // One Escape at a time: each closes the deepest menu once the menu's loop takes it.
    if (!win::KeyPressQueued(win::VK_ESCAPE)) {
      ++script->escapes;
      QTest::keyClick(Client(open), Qt::Key_Escape);
    }
    QTimer::singleShot(5, escapeAll);
  };
  const auto giveUp = [menuPosition, id, script](const char* waitedFor) {
    script->failed = true;
    ADD_FAILURE() << "menu " << menuPosition << ", item " << id << ": " << waitedFor << " within "
                  << MenuPatience().count() << " ms; the menus are left with Escape";
    escapeAll();
  };
  static std::function<void()> whenClosed;
  whenClosed = [mine, script, timeUp, giveUp] {
    if (mine != current || PopupMenuWindow() != script->left) return;
    if (timeUp())
      return giveUp("the menu did not close after the script clicked its item or pressed Escape");
    QTimer::singleShot(5, whenClosed);
  };
  // Clicks the item in the open popup, or leaves every open menu when the item is greyed.
  auto clickOrLeave = [script, waitFrom](win::HWND popup, const Menu& items, int at, int depth) {
    script->reached = true;
    script->left = popup;
    waitFrom();
    QTimer::singleShot(5, whenClosed);
    if (items.ItemAt(at)->flags & (kMenuGrayed | kMenuDisabled)) {
      script->greyed = true;
      QTest::keyClick(Client(popup), Qt::Key_Escape);
      if (depth > 1)
        if (win::HWND outer = PopupMenuWindow(); outer != nullptr && outer != popup)
          QTest::keyClick(Client(outer), Qt::Key_Escape);
      return;
    }
    const QPoint item = ItemMiddle(items, at);
    MovePointer(Client(popup), item);
    QTest::mouseClick(Client(popup), Qt::LeftButton, {}, item);
  };
  static std::function<void()> whenOpen;
  static std::function<void()> whenSubmenuOpen;
  whenSubmenuOpen = [holding, position, mine, script, clickOrLeave, timeUp, giveUp] {
    if (mine != current) return;
    win::HWND submenu = PopupMenuWindow();
    if (submenu == nullptr || submenu == script->menuWindow) {
      if (timeUp()) return giveUp("the submenu holding the item did not open under the pointer");
      QTimer::singleShot(5, whenSubmenuOpen);
      return;
    }
    clickOrLeave(submenu, *holding, position, 2);
  };
  whenOpen = [&menu, holding, position, opener, mine, script, clickOrLeave, waitFrom, timeUp,
              giveUp] {
    if (mine != current) return;
    win::HWND popup = PopupMenuWindow();
    if (popup == nullptr) {
      if (timeUp()) return giveUp("the menu did not open");
      QTimer::singleShot(5, whenOpen);
      return;
    }
    if (opener >= 0) {
      script->menuWindow = popup;
      MovePointer(Client(popup), ItemMiddle(menu, opener));
      waitFrom();
      QTimer::singleShot(5, whenSubmenuOpen);
      return;
    }
    clickOrLeave(popup, *holding, position, 1);
  };
  waitFrom();
  QTimer::singleShot(0, whenOpen);
  const win::POINT title = MenuTitlePoint(menuPosition);
  QTest::mouseClick(Client(MenuBarWindow()), Qt::LeftButton, {}, QPoint(title.x, title.y));
  PumpMessages();
  Pump();
  if (mine == current) ++current;
  if (script->failed) return false;
  if (!script->reached) {
    ADD_FAILURE() << "menu " << menuPosition << " did not open to choose item " << id;
    return false;
  }
  return !script->greyed;
}

bool SaveAsThroughMenu(const std::string& path) {
  TheShellHost().fileDialogScript = [path](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  bool chosen = ChooseMenu(kFileMenu, kMenuSaveAs);
  TheShellHost().fileDialogScript = nullptr;
  Pump();
  return chosen;
}

void RestOnMenuItem(int menuPosition, int id, std::function<bool()> seen) {
  const Menu& menu = *FrameMenuBar()->ItemAt(menuPosition - 1)->submenu;
  const int position = PositionOf(menu, id);
  ASSERT_GE(position, 0) << id;
  static std::function<void()> whenOpen;
  whenOpen = [&menu, position, seen] {
    win::HWND popup = PopupMenuWindow();
    if (popup == nullptr) {
      QTimer::singleShot(5, whenOpen);
      return;
    }
    test::MovePointer(Client(popup), ItemMiddle(menu, position));
    // The menu's own loop takes the move first, however long that takes under load.
    static std::function<void()> whenMoved;
    static int tries = 0;
    tries = 0;
    whenMoved = [popup, seen] {
      if (!seen() && ++tries < 100) {
        QTimer::singleShot(10, whenMoved);
        return;
      }
      QTest::keyClick(Client(popup), Qt::Key_Escape);
    };
    QTimer::singleShot(10, whenMoved);
  };
  QTimer::singleShot(0, whenOpen);
  const win::POINT title = MenuTitlePoint(menuPosition);
  QTest::mouseClick(Client(MenuBarWindow()), Qt::LeftButton, {}, QPoint(title.x, title.y));
  PumpMessages();
  Pump();
}

void ChooseWhenPopupOpens(const Menu& menu, int id, std::function<void()> seen) {
  static std::function<void()> whenOpen;
  whenOpen = [&menu, id, seen] {
    win::HWND popup = PopupMenuWindow();
    if (popup == nullptr) {
      QTimer::singleShot(5, whenOpen);
      return;
    }
    if (seen) {
      win::UpdateWindow(popup);
      seen();
    }
    if (id == 0) {
      QTest::keyClick(Client(popup), Qt::Key_Escape);
      return;
    }
    const int position = PositionOf(menu, id);
    ASSERT_GE(position, 0) << id;
    const QPoint item = ItemMiddle(menu, position);
    test::MovePointer(Client(popup), item);
    QTest::mouseClick(Client(popup), Qt::LeftButton, {}, item);
  };
  QTimer::singleShot(0, whenOpen);
}

QPixmap FrameWithPopup() {
  QWidget* frame = MainFrame()->widget;
  const QPixmap window = frame->grab();
  win::HWND popup = PopupMenuWindow();
  if (popup == nullptr) return window;
  // As large as both: a menu moved to stay on the screen may reach past the window.
  const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
  const QRect menu(popup->widget->mapToGlobal(QPoint(0, 0)) - origin, popup->widget->size());
  const QRect both = QRect(QPoint(0, 0), window.size()).united(menu);
  QPixmap picture(both.size());
  picture.fill(Qt::darkGray);
  QPainter painter(&picture);
  painter.drawPixmap(-both.topLeft(), window);
  painter.drawPixmap(menu.topLeft() - both.topLeft(), popup->widget->grab());
  return picture;
}

void SelectStatement() {
  for (int k = 0; k < 8; ++k) {
    const SelEntry& entry = gCurDoc->selection.entries[0];
    if (entry.obj && ParentOf(entry.obj) == gCurDoc->root) return;
    DoMenuCommand(kMenuSelectOut);
  }
}

std::vector<ObjHandle> CommentRows() {
  std::vector<ObjHandle> comments;
  const ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    const ObjHandle prop = ChildAt(root, i);
    if (TypeOf(prop) == 'Q' && (Hdr(prop).flags & kObjCollapsed) == 0) comments.push_back(prop);
  }
  return comments;
}

std::vector<std::string> StatementTexts() {
  std::vector<std::string> texts;
  ObjHandle root = gCurDoc->root;
  for (int i = FirstProp(root); i < ChildCount(root); ++i) {
    ObjHandle prop = ChildAt(root, i);
    if (TypeOf(prop) != 'A' && TypeOf(prop) != 'C') continue;
    std::string text;
    for (char c : Print(ChildAt(prop, 0)))
      if (c != '\'') text += c;
    texts.push_back(text);
  }
  return texts;
}

std::string NotebookText() {
  oOMemoryStream buffer(kTextBufferSize);
  WriteNotebookText(buffer, nullptr, *gCurDoc);
  return buffer.text();
}

QRect ClientBoxOf(ObjHandle obj) {
  GetAbsBox(obj);
  const Zone box = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QRect(QPoint(box.left + widget->originX, box.top + widget->originY),
               QPoint(box.right + widget->originX, box.bottom + widget->originY));
}

QPoint MiddleOf(ObjHandle obj) {
  GetAbsBox(obj);
  const Zone box = Layout().drawBox;
  const NotebookWidget* widget = FrontNotebookWidget();
  return QPoint((box.left + box.right) / 2 + widget->originX, (box.top + box.bottom) / 2 + widget->originY);
}

void ExpectNoStalePixels() {
  Pump();
  NotebookWidget* widget = FrontNotebookWidget();
  const win::HWND window = widget->pane()->window();
  win::UpdateWindow(window);
  const QImage shown = window->store->image.copy();
  // The fresh paint draws every paragraph directly, so a stale paragraph image shows too.
  richtext::Layout().imageCaching = false;
  View().ResizeAll(gCurDoc);
  widget->layOut();
  win::UpdateWindow(window);
  richtext::Layout().imageCaching = true;
  const QImage& fresh = window->store->image;
  ASSERT_EQ(shown.size(), fresh.size());
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
  EXPECT_EQ(differing, 0) << "pixels that a fresh paint draws differently";
}

void ProgramFilesTest::SetUp() {
  const std::string name = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
  folder_ = std::filesystem::temp_directory_path() / ("zv_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder_);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  TheShellHost().messageBoxScript = [](const char* text, unsigned) {
    ADD_FAILURE() << "message box: " << text;
    return static_cast<int>(IDCANCEL);
  };
}

void ProgramFilesTest::TearDown() {
  TheShellHost().fileDialogScript = nullptr;
  TheShellHost().messageBoxScript = nullptr;
  std::filesystem::remove_all(folder_);
}

void DragThrough(QWidget* widget, QPoint from, const std::vector<QPoint>& through, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
  std::vector<std::function<void()>> steps;
  for (QPoint at : through) steps.push_back([widget, at] { QTest::mouseMove(widget, at); });
  bool released = false;
  steps.push_back([widget, at = through.back(), &released, modifiers] {
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, at);
    released = true;
  });
  size_t next = 0;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (next < steps.size()) steps[next++]();
  });
  timer.start();
  for (int i = 0; i < 500 && !released; ++i) {
    Pump();
    QTest::qWait(10);
  }
  timer.stop();
  Pump();
  EXPECT_TRUE(released);
}

// Presses the palette's button that sends the code and releases it there: in the Full Palette
// itself, or on the group button whose sub-palette holds it, moving onto it where the sub-palette
// opens (its chosen cell over the group button).
void PressPaletteButton(int code) {
  ASSERT_EQ(PaletteKindShown(), PaletteKind::kFull);
  const PaletteGrid& full = FullPaletteLayout();
  const PaletteUnit unit = PaletteUnitShown();
  QWidget* palette = PaletteWindowHandle()->widget->client();
  auto middle = [](const Zone& z) { return QPoint((z.left + z.right) / 2, (z.top + z.bottom) / 2); };
  for (int r = 0; r < full.rows; ++r)
    for (int c = 0; c < full.columns; ++c) {
      const Zone button = GetPaletteCellRect(full, r, c, unit);
      if (full.codeAt(r, c) == code) return DragThrough(palette, middle(button), {middle(button)});
      if ((full.codeAt(r, c) >> 8) != kPaletteGroupClass) continue;
      const PaletteGrid* sub = SubPalette(full.codeAt(r, c));
      for (int sr = 0; sub != nullptr && sr < sub->rows; ++sr)
        for (int sc = 0; sc < sub->columns; ++sc) {
          if (sub->codeAt(sr, sc) != code) continue;
          const Zone chosen = GetPaletteCellRect(*sub, sub->chosenRow, sub->chosenColumn, unit);
          const QPoint target = middle(GetPaletteCellRect(*sub, sr, sc, unit)) +
                                QPoint(button.left - chosen.left, button.top - chosen.top);
          return DragThrough(palette, middle(button), {middle(button) + QPoint(1, 0), target});
        }
    }
  ADD_FAILURE() << "no palette button sends " << code;
}

void PutBlackSquareOnClipboard(int side) {
  QImage square(side, side, QImage::Format_RGB32);
  square.fill(Qt::black);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(square.save(&buffer, "PNG"));
  auto* data = new QMimeData;
  data->setData("image/png", bytes);
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace zv::test
