#include "platform/sys/private_temp_file.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace zv {

PrivateTemporaryFile::PrivateTemporaryFile(const char* pattern) {
  // Qt makes sure the runtime folder is the user's own and closed to others.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  file_ = std::make_unique<QTemporaryFile>(folder + "/" + QString::fromUtf8(pattern));
  if (file_->open()) path_ = file_->fileName().toStdString();
}

PrivateTemporaryFile::~PrivateTemporaryFile() = default;

}  // namespace zv
