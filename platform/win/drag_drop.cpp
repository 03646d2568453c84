#include "platform/win/drag_drop.h"

#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include "platform/sys/clipboard.h"
#include "platform/win/window_object.h"

namespace win {
namespace {

// Stands in front of Qt's own drag handling while the drag runs: every key and pointer event goes
// to the source first. Qt drops at a button's release and cancels at Escape; the source's answer
// decides instead.
class DragWatch final : public QObject {
 public:
  explicit DragWatch(IDropSource& source) : source_(source) {}

  bool eventFilter(QObject*, QEvent* event) override {
    bool escape = false;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        NoteCursor(mouse->globalPosition().toPoint());
        buttons = mouse->buttons();
        modifiers = mouse->modifiers();
        break;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        escape = event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape;
        buttons = QGuiApplication::mouseButtons();
        modifiers = key->modifiers();
        break;
      }
      default:
        return false;
    }
    const HRESULT answer = source_.QueryContinueDrag(
        escape ? 1 : 0, static_cast<DWORD>(MouseKeyFlags(buttons, modifiers)));
    if (answer == DRAGDROP_S_CANCEL) {
      QDrag::cancel();
      return true;
    }
    // A release while the source goes on (another button still held) is not the drop.
    return answer == S_OK && event->type() == QEvent::MouseButtonRelease;
  }

 private:
  IDropSource& source_;
};

Qt::DropActions ActionsOf(DWORD effects) {
  Qt::DropActions actions;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  return actions;
}

DWORD EffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction:
      return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
      return DROPEFFECT_MOVE;
    default:
      return DROPEFFECT_NONE;
  }
}

}  // namespace

HRESULT DoDragDrop(const std::vector<zv::ClipRendering>& data, IDropSource* source, DWORD okEffects,
                   DWORD* effect) {
  DWORD chosen = DROPEFFECT_NONE;
  if (source != nullptr && !data.empty() && ActionsOf(okEffects) != Qt::IgnoreAction &&
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    // Qt deletes the drag once the target is done with it.
    auto* drag = new QDrag(QCoreApplication::instance());
    drag->setMimeData(zv::NewMimeData(data).release());
    DragWatch watch(*source);
    // Qt puts its own handling in front of every event once its drag loop runs; the watch goes in
    // front of that as the loop's first work.
    QTimer inFront;
    inFront.setSingleShot(true);
    QObject::connect(&inFront, &QTimer::timeout,
                     [&watch] { QCoreApplication::instance()->installEventFilter(&watch); });
    inFront.start(0);
    // A target that asks for no effect in particular gets a copy: nothing leaves the program.
    const Qt::DropActions allowed = ActionsOf(okEffects);
    const Qt::DropAction preferred = allowed & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction;
    chosen = EffectOf(drag->exec(allowed, preferred)) & okEffects;
  }
  if (effect != nullptr) *effect = chosen;
  return chosen != DROPEFFECT_NONE ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

}  // namespace win
