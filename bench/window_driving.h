#pragma once

// What both window drivers use to run the real window and time what it shows.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <optional>
#include <stdexcept>
#include <string>

#include "workbench/dialogs.h"

// Answers every file dialog with the bench's own file, declines everything asked, and keeps any
// message the window shows: a figure taken beside one cannot be trusted.
class BenchDialogs : public Dialogs {
public:
  std::optional<QString> file;
  QStringList messages;

  std::optional<QString> openClassFile(QWidget*) override { return file; }
  std::optional<QString> openFolder(QWidget*) override { return file; }
  std::optional<QString> saveClassFile(QWidget*) override { return file; }
  std::optional<QString> saveJarFile(QWidget*) override { return file; }
  std::optional<QString> openCatalogFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> saveCatalogFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> chooseLanguage(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<int> chooseLine(QWidget*, const QString&, const QStringList&) override { return std::nullopt; }
  std::optional<int> chooseRow(QWidget*, const QString&, const QStringList&, const QList<QStringList>&) override {
    return std::nullopt;
  }
  Answer ask(QWidget*, const QString&, const QString&) override { return Answer::No; }
  void inform(QWidget*, Icon, const QString& caption, const QString& text) override {
    messages << caption + QStringLiteral(": ") + text;
  }

  void throwIfTold() const {
    if (!messages.isEmpty()) throw std::runtime_error(messages.join(u'\n').toStdString());
  }
};

// Counts a widget's paint events and the area they cover.
class PaintMeter : public QObject {
public:
  explicit PaintMeter(QWidget* widget, int timeoutMs = 5000) : widget(widget), timeoutMs(timeoutMs) {
    widget->installEventFilter(this);
  }

  int paints = 0;
  double area = 0;

  double viewports() const { return area / (widget->width() * widget->height()); }
  void reset() { paints = 0, area = 0; }

  // Runs events until the widget has been painted again.
  void waitForPaint() {
    const int before = paints;
    QElapsedTimer timeout;
    timeout.start();
    while (paints == before) {
      if (timeout.elapsed() > timeoutMs) throw std::runtime_error("a widget was never repainted");
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget && event->type() == QEvent::Paint) {
      ++paints;
      for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) area += rect.width() * rect.height();
    }
    return false;
  }

private:
  QWidget* widget;
  int timeoutMs;
};

inline void Show(QWidget& window) {
  window.resize(800, 600);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitForWindowActive(&window)) {
    throw std::runtime_error("the window was never shown");
  }
}

template <class T>
T* Child(QObject& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (!child) throw std::runtime_error(std::string("the window has no ") + name);
  return child;
}
