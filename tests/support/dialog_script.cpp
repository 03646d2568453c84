/*
 * Acts on whichever dialog CurrentDialog returns, from inside the code that opened it. Run starts
 * a timer and calls body; while body processes events, each timeout runs at most one step, once
 * the dialog is visible, exposed and has no queued message. Steps use the click and key helpers,
 * which look the item up by id again at each call and send Qt events to its client widget. The
 * colour chooser is a Qt dialog, so it has a separate timer and one shared pending answer, which
 * must be armed before the chooser opens.
 */
#include "tests/support/dialog_script.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "platform/win/native_window.h"
#include "platform/win/window_object.h"
#include "resources/drawing_resources.h"
#include "shell/ui/dialog_toolkit.h"
#include "tests/support/pointer_moves.h"

namespace zv::test {
namespace {

QWidget* Client(win::HWND window) { return window->widget->client(); }

}  // namespace

win::HWND DialogItem(int id) { return win::GetDlgItem(CurrentDialog(), id); }

void ClickItem(int id, QPoint at) {
  QTest::mouseClick(Client(DialogItem(id)), Qt::LeftButton, {}, at);
}

// The first click has to be complete before SecondClickOfDouble sets the event clock back, since
// the two count as a double click only by their times.
void DoubleClickItem(int id, QPoint at) {
  QTest::mouseClick(Client(DialogItem(id)), Qt::LeftButton, {}, at);
  SecondClickOfDouble(Client(DialogItem(id)), at);
}

// The click gives the edit the focus, Ctrl+A selects the old text, and the first character typed
// replaces that selection.
void TypeOver(int id, const char* text) {
  ClickItem(id);
  QTest::keyClick(Client(DialogItem(id)), Qt::Key_A, Qt::ControlModifier);
  TypeKeys(id, text);
}

void TypeKeys(int id, const char* text) { QTest::keyClicks(Client(DialogItem(id)), text); }

void PressKey(int id, Qt::Key key) {
  ClickItem(id);
  QTest::keyClick(Client(DialogItem(id)), key);
}

void TypeKey(int id, Qt::Key key) { QTest::keyClick(Client(DialogItem(id)), key); }

void PressDialogKey(Qt::Key key) { QTest::keyClick(Client(CurrentDialog()), key); }

void MoveDialogBy(QPoint by) {
  win::HWND dialog = CurrentDialog();
  win::RECT rect;
  win::GetWindowRect(dialog, &rect);
  // MoveWindow takes a width and height while RECT holds edges: left 100 and right 400 moved by 20
  // give x 120 and width 300. The size stays the same.
  win::MoveWindow(dialog, rect.left + by.x(), rect.top + by.y(), rect.right - rect.left, rect.bottom - rect.top, 0);
}

bool ItemEnabled(int id) { return win::IsWindowEnabled(DialogItem(id)) != 0; }

// Compares a grab of the dialog with the resource's bits pixel by pixel and stops at the first
// mismatch. An unknown picture id gives false.
bool ShowsPictureOnFace(unsigned picture, QPoint at) {
  const BitmapResource* bitmap = FindBitmapResource(picture);
  if (bitmap == nullptr) return false;
  win::HWND dialog = CurrentDialog();
  win::UpdateWindow(dialog);
  const QImage shot = dialog->widget->grab().toImage();
  // The face colour is sampled one pixel in from the bottom-right corner, so nothing else may be
  // drawn there.
  const QRgb face = shot.pixel(shot.width() - 2, shot.height() - 2);
  int black = 0;
  for (int y = 0; y < bitmap->height; ++y)
    for (int x = 0; x < bitmap->width; ++x) {
      // One bit per pixel, highest bit first, rows widthBytes apart; a set bit is white. For x =
      // 10 this tests byte 1 of the row with mask 0x80 >> 2 = 0x20.
      const bool white = (bitmap->bits[y * bitmap->widthBytes + x / 8] & (0x80 >> (x % 8))) != 0;
      const QRgb shown = shot.pixel(at.x() + x, at.y() + y);
      if (white ? shown != face : (shown & 0xFFFFFF) != 0) return false;
      black += !white;
    }
  // An entirely white picture would match any blank face, so at least one black pixel is required.
  return black > 0;
}

bool ShowsSomething(int id) {
  win::HWND item = DialogItem(id);
  win::UpdateWindow(item);
  const QImage shot = item->widget->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

namespace {

// The answer waiting for the next colour chooser.
struct ColourAnswer {
  QTimer timer;
  QString colour;  // empty: Escape
  // Starts true, as no answer is outstanding until AnswerColourChooser arms one.
  bool answered = true;
  QString shown;   // the colour field's text when the chooser came up
};

ColourAnswer& PendingAnswer() {
  static ColourAnswer pending;
  return pending;
}

// The chooser's "#rrggbb" field, null when it has none showing.
QLineEdit* ColourField(QColorDialog* chooser) {
  QLineEdit* field = nullptr;
  // The chooser has other line edits, such as those in its spin boxes; only a visible one starting
  // with '#' counts, and the last match wins.
  for (QLineEdit* edit : chooser->findChildren<QLineEdit*>())
    if (edit->isVisible() && edit->text().startsWith('#')) field = edit;
  return field;
}

// Types the colour into the chooser's "#rrggbb" field and presses Return, or presses Escape.
void AnswerChooser(QColorDialog* chooser, const QString& colour) {
  if (colour.isEmpty()) return QTest::keyClick(chooser, Qt::Key_Escape);
  QLineEdit* field = ColourField(chooser);
  // A missing field records a failure and returns from here, leaving the chooser open.
  ASSERT_NE(field, nullptr);
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, colour);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

void AnswerColourChooser(const char* colour) {
  ColourAnswer& pending = PendingAnswer();
  // Null becomes an empty string, which AnswerChooser takes as Escape.
  pending.colour = colour != nullptr ? QString::fromLatin1(colour) : QString();
  pending.answered = false;
  pending.shown.clear();
  // Drops the handler of an earlier call; otherwise handlers would pile up and each timeout would
  // run them all.
  QObject::disconnect(&pending.timer, nullptr, nullptr, nullptr);
  QObject::connect(&pending.timer, &QTimer::timeout, [] {
    auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    // The timer keeps polling until a visible colour dialog is the active modal widget.
    if (chooser == nullptr || !chooser->isVisible()) return;
    // Stopped before any key is sent, so a later timeout cannot answer a second chooser with the
    // same colour.
    PendingAnswer().timer.stop();
    PendingAnswer().answered = true;
    // Read before AnswerChooser types over the field.
    if (QLineEdit* field = ColourField(chooser)) PendingAnswer().shown = field->text();
    AnswerChooser(chooser, PendingAnswer().colour);
  });
  pending.timer.setInterval(10);
  pending.timer.start();
}

bool ColourChooserAnswered() { return PendingAnswer().answered; }

QString ColourChooserShown() { return PendingAnswer().shown; }

void DialogScript::Run(std::vector<std::function<void()>> steps,
                       const std::function<void()>& body) {
  steps_ = std::move(steps);
  next_ = 0;
  dialogs_.clear();
  QObject::disconnect(&timer_, nullptr, nullptr, nullptr);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    win::HWND dialog = CurrentDialog();
    if (next_ >= steps_.size() || dialog == nullptr || !win::IsWindowVisible(dialog)) return;
    // Under a window manager a dialog is mapped some time after it is shown; events sent before
    // that are lost.
    const QWindow* shown = dialog->widget->windowHandle();
    if (shown == nullptr || !shown->isExposed()) return;
    // The messages of the step before are handled first.
    win::MSG queued;
    // PM_NOREMOVE leaves the message for the dialog's own loop; the step is tried again at the
    // next timeout.
    if (win::PeekMessage(&queued, nullptr, 0, 0, win::PM_NOREMOVE)) return;
    // Only a change of title adds an entry: steps in A, A, B, A record A, B, A.
    if (dialogs_.empty() || dialogs_.back() != dialog->title) dialogs_.push_back(dialog->title);
    steps_[next_++]();
  });
  timer_.setInterval(0);
  timer_.start();
  body();
  timer_.stop();
  // Steps that never got their turn, for instance because the dialog closed early, fail the test
  // here.
  EXPECT_EQ(next_, steps_.size());
}

}  // namespace zv::test
