#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "workbench/main_window.h"

namespace {
// One local class, jar or folder: the window shows one document at a time.
QString DroppedPath(const QMimeData* dropped) {
  if (!dropped || !dropped->hasUrls() || dropped->urls().size() != 1) return {};
  const QUrl url = dropped->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}
}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedPath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedPath(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenClassFile(path);
}
