/*
 * Builds the Open and Save icons. Each uses the desktop theme's icon by name and falls back on one
 * painted in code. Drawn renders a drawing routine into transparent pixmaps at three sizes, and
 * the two Draw routines paint on a 16-unit grid that Drawn scales to each size.
 */
#include "workbench/tool_icons.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace {
QIcon Drawn(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  // Every size is drawn from the same 16-by-16 figure: the painter scales it by 1 at 16, by 1.5 at
  // 24 and by 2 at 32.
  for (int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void DrawFolder(QPainter& painter) {
  painter.setPen(QPen(QColor(120, 90, 20), 1));
  painter.setBrush(QColor(240, 200, 90));
  painter.drawPolygon(QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
  painter.setBrush(QColor(250, 222, 130));
  painter.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {14.5, 13.5}, {1.5, 13.5}}));
}

void DrawDisk(QPainter& painter) {
  painter.setPen(QPen(QColor(30, 50, 110), 1));
  painter.setBrush(QColor(70, 110, 200));
  painter.drawRect(QRectF(1.5, 1.5, 13, 13));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(4.5, 1.5, 7, 5));
  painter.setBrush(QColor(200, 210, 230));
  painter.drawRect(QRectF(3.5, 9.5, 9, 5));
}
}  // namespace

QIcon OpenIcon() { return QIcon::fromTheme(QStringLiteral("document-open"), Drawn(DrawFolder)); }

QIcon SaveIcon() { return QIcon::fromTheme(QStringLiteral("document-save"), Drawn(DrawDisk)); }
