// zv_test_drop_target <folder> <x> <y>: another program on the desktop that takes drops, for the
// tests of dragging out of the program. It shows a window at (x, y) and records in the folder,
// each file written whole: "shown" (the middle of its window on the screen, "x y") once the
// window is up; "moves" (how many times a drag moved over it, each accepted); and, once something
// is dropped on it, "data<n>" (the bytes of its n-th type) and then "dropped" (the types, one a
// line).
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QTest>
#include <QWidget>

namespace {

class DropTarget final : public QWidget {
 public:
  explicit DropTarget(QString folder) : folder_(std::move(folder)) {
    setAcceptDrops(true);
    setWindowTitle("drop target");
  }

  void record(const QString& name, const QByteArray& bytes) const {
    QSaveFile file(folder_ + "/" + name);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(bytes);
      file.commit();
    }
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
  void dragMoveEvent(QDragMoveEvent* event) override {
    event->acceptProposedAction();
    record("moves", QByteArray::number(++moves_));
  }
  void dropEvent(QDropEvent* event) override {
    const QStringList formats = event->mimeData()->formats();
    for (int i = 0; i < formats.size(); ++i)
      record(QString("data%1").arg(i), event->mimeData()->data(formats[i]));
    event->acceptProposedAction();
    record("dropped", formats.join('\n').toUtf8());
  }

 private:
  QString folder_;
  int moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 4) return 2;
  DropTarget target(QString::fromLocal8Bit(argv[1]));
  target.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), 200, 160);
  target.show();
  if (!QTest::qWaitForWindowExposed(&target)) return 1;
  const QPoint middle = target.mapToGlobal(target.rect().center());
  target.record("shown", QByteArray::number(middle.x()) + " " + QByteArray::number(middle.y()));
  return application.exec();
}
