#include <QFileInfo>
#include <QMenu>

#include "workbench/main_window.h"
#include "workbench/recent_files.h"

// Numbered for the keyboard, the first nine; "&" in a path is shown as it is. The old entries go
// later, as the one chosen may be what asks for the new list.
void TForm1::ShowRecentFiles() {
  for (QAction* old : OpenRecent1->actions()) {
    OpenRecent1->removeAction(old);
    old->deleteLater();
  }
  const QStringList paths = recent_files::Paths();
  for (int i = 0; i < paths.size(); ++i) {
    QString caption = paths[i];
    caption.replace(u'&', QStringLiteral("&&"));
    if (i < 9) caption = QStringLiteral("&%1 ").arg(i + 1) + caption;
    const QString path = paths[i];
    connect(OpenRecent1->addAction(caption), &QAction::triggered, this,
            [this, path] { guarded([this, path] { OpenRecent(path); }); });
  }
  OpenRecent1->addSeparator();
  QAction* clear = OpenRecent1->addAction(QStringLiteral("Clear"));
  clear->setObjectName(QStringLiteral("ClearRecent1"));
  clear->setEnabled(!paths.isEmpty());
  connect(clear, &QAction::triggered, this, guardedSlot(&TForm1::ClearRecentClick));
}

void TForm1::OpenRecent(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_files::Remove(path);
    ShowRecentFiles();
    dialogs.inform(this, Dialogs::Icon::Warning, QStringLiteral("Open Recent"),
                   path + QStringLiteral(" is no longer there; it is taken off the list."));
    return;
  }
  if (CloseClass()) LoadClass(path);
}

void TForm1::ClearRecentClick() {
  recent_files::Clear();
  ShowRecentFiles();
}
