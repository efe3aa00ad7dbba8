// Times the real window on Qt's offscreen platform, each figure beside a peer measured in the
// same process: the model doing the same work without the window, or plain Qt widgets.
//   window-bench startup             shows the window and exits (timed as a process)
//   window-bench startup-peer        the same with a bare QMainWindow
//   window-bench measure LIST.class SAVE.class SCRATCH
//   window-bench game JAR SCRATCH    opens a game's jar in the window and saves it translated
//   window-bench game-analysis JAR   the model's open of the jar with and without analysis
//   window-bench game-resources JAR  the same with and without its resources
//   window-bench game-scanning JAR   the same with and without scanning its entries for text by shape
// `measure` prints one "key value" line per figure: seconds, or a fraction of the list's area.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window_driving.h"
#include "document/document.h"
#include "workbench/literal_table.h"
#include "workbench/literal_table_view.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int Repeats = 5;
constexpr int Keys = 200;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (const double value : values) sum += value;
  return sum / static_cast<double>(values.size());
}

void Print(const char* key, double value) { std::printf("%s %.9f\n", key, value); }

template <class T>
T Loaded(Result<T> opened) {
  if (!opened) throw std::runtime_error(opened.error().describe());
  return std::move(*opened);
}

// Per-key wall time of a key pressed on `target`, until `shown` has been repainted with its effect.
std::vector<double> TimeKeys(QWidget* target, PaintMeter& shown, const std::function<int(int)>& keyFor) {
  std::vector<double> times;
  for (int i = 0; i < Keys; ++i) {
    const auto start = Clock::now();
    QTest::keyClick(target, static_cast<Qt::Key>(keyFor(i)));
    shown.waitForPaint();
    times.push_back(SecondsSince(start));
  }
  return times;
}

int Letter(int i) { return Qt::Key_A + i % 26; }
int Down(int) { return Qt::Key_Down; }

class Bench {
public:
  Bench(std::string listClass, std::string saveClass, fs::path scratch)
      : listClass(std::move(listClass)), saveClass(std::move(saveClass)), scratch(std::move(scratch)) {
    Show(window);
  }

  void run() {
    measureOpen();
    measureSave();
    measureTyping();
    measureNavigation();
    dialogs.throwIfTold();
  }

private:
  void open(const std::string& path) {
    dialogs.file = QString::fromStdString(path);
    const auto start = Clock::now();
    openAction->trigger();
    listPaints.waitForPaint();
    lastOpen = SecondsSince(start);
    if (window.items().rowCount() == 0) throw std::runtime_error("nothing listed for " + path);
  }

  double modelOpen() const {
    const auto start = Clock::now();
    const std::unique_ptr<Document> document = Loaded(Document::Open(listClass));
    if (!document->parts().front().sideFile) throw std::runtime_error("the side file did not load");
    return SecondsSince(start);
  }

  // Each repeat times the window and then its peer, so that a change in the machine's load
  // weighs on both.
  void measureOpen() {
    open(listClass);
    Print("open_first", lastOpen);
    std::vector<double> windowTimes, modelTimes;
    for (int i = 0; i < Repeats; ++i) {
      open(listClass);
      windowTimes.push_back(lastOpen);
      modelTimes.push_back(modelOpen());
    }
    Print("open", Median(windowTimes));
    Print("open_model", Median(modelTimes));
  }

  // Each save works on a fresh copy, since a saved class holds its translations already.
  std::string freshCopy() {
    fs::create_directories(scratch);
    const fs::path target = scratch / fs::path(saveClass).filename();
    fs::copy_file(saveClass, target, fs::copy_options::overwrite_existing);
    fs::copy_file(SideFilePath(saveClass), SideFilePath(target.string()), fs::copy_options::overwrite_existing);
    return target.string();
  }

  double windowSave() {
    open(freshCopy());
    const auto start = Clock::now();
    saveAction->trigger();
    const double seconds = SecondsSince(start);
    if (window.modified() || window.items().unit(0).translated()) {
      throw std::runtime_error("the save did not go through");
    }
    return seconds;
  }

  double modelSave() {
    const std::string path = freshCopy();
    const std::unique_ptr<Document> document = Loaded(Document::Open(path));
    const auto start = Clock::now();
    if (const Result<SaveReport> saved = document->save(); !saved) throw std::runtime_error(saved.error().describe());
    return SecondsSince(start);
  }

  void measureSave() {
    std::vector<double> windowTimes, modelTimes;
    for (int i = 0; i < Repeats; ++i) {
      windowTimes.push_back(windowSave());
      modelTimes.push_back(modelSave());
    }
    Print("save", Median(windowTimes));
    Print("save_model", Median(modelTimes));
  }

  void selectFirstRow() {
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentIndex(list->firstLiteral());
    QCoreApplication::processEvents();
  }

  void measureTyping() {
    open(listClass);
    selectFirstRow();
    pane->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    PaintMeter panePaints(pane->viewport());
    listPaints.reset();
    const qsizetype before = pane->toPlainText().size();
    Print("type_key", Mean(TimeKeys(pane, panePaints, Letter)));
    if (pane->toPlainText().size() != before + Keys) throw std::runtime_error("the pane did not take the keys");
    Print("type_repaint", listPaints.viewports() / Keys);

    QPlainTextEdit plain;
    Show(plain);
    PaintMeter plainPaints(plain.viewport());
    Print("type_key_peer", Mean(TimeKeys(&plain, plainPaints, Letter)));
  }

  void measureNavigation() {
    open(listClass);
    selectFirstRow();
    listPaints.reset();
    Print("nav_key", Mean(TimeKeys(list, listPaints, Down)));
    if (list->table()->filterRow(list->currentIndex()) != Keys) throw std::runtime_error("the list did not move with the keys");
    Print("nav_repaint", listPaints.viewports() / Keys);

    QStringList texts;
    for (int row = 0; row < window.items().rowCount(); ++row) texts << ToWidgetText(window.items().unit(row).source);
    QStringListModel model(texts);
    QListView plain;
    plain.setModel(&model);
    plain.setUniformItemSizes(true);
    Show(plain);
    plain.setCurrentIndex(model.index(0, 0));
    PaintMeter plainPaints(plain.viewport());
    QCoreApplication::processEvents();
    plainPaints.reset();
    Print("nav_key_peer", Mean(TimeKeys(&plain, plainPaints, Down)));
    Print("nav_repaint_peer", plainPaints.viewports() / Keys);
  }

  std::string listClass;
  std::string saveClass;
  fs::path scratch;
  BenchDialogs dialogs;
  TForm1 window{dialogs};
  QAction* openAction = Child<QAction>(window, "Open2");
  QAction* saveAction = Child<QAction>(window, "Save1");
  LiteralTableView* list = Child<LiteralTableView>(window, "ListBox1");
  QPlainTextEdit* pane = Child<QPlainTextEdit>(window, "Memo2");
  PaintMeter listPaints{list->viewport()};
  double lastOpen = 0;
};

int Startup(QMainWindow& window) {
  Show(window);
  return 0;
}

// Gives 1,000 literals spread over 100 classes (the first 10 of each of the first 100 classes that
// have as many) a translation, as typed.
int TranslateSpread(StringListModel& model) {
  std::vector<int> starts;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row, 0).data(StringListModel::ClassStartRole).toBool()) starts.push_back(row);
  }
  starts.push_back(model.rowCount());
  std::vector<Edit> edits;
  for (std::size_t i = 0; i + 1 < starts.size() && edits.size() < 1000; ++i) {
    if (starts[i + 1] - starts[i] < 10) continue;
    for (int row = starts[i]; row < starts[i] + 10; ++row) {
      edits.push_back(Edit::Translation(model.placeOf(row), FromWidgetText(QStringLiteral("перевод %1").arg(row))));
    }
  }
  model.apply(edits);
  return static_cast<int>(edits.size());
}

// A game's jar in the window: opened until the list is shown, then saved with 1,000 literals of
// 100 classes translated. Works on a fresh copy in `scratch`, so that no side file of an earlier
// run is read.
int Game(const fs::path& jar, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path game = scratch / jar.filename();
  fs::copy_file(jar, game);
  BenchDialogs dialogs;
  TForm1 window(dialogs);
  Show(window);
  auto* list = Child<LiteralTableView>(window, "ListBox1");
  PaintMeter listPaints{list->viewport()};
  auto start = Clock::now();
  window.OpenClassFile(QString::fromStdString(game.string()));
  listPaints.waitForPaint();
  Print("open_jar", SecondsSince(start));
  auto* model = window.findChild<StringListModel*>();
  if (!model || TranslateSpread(*model) != 1000) throw std::runtime_error("the game has too few literals");
  start = Clock::now();
  Child<QAction>(window, "Save1")->trigger();
  Print("save_jar", SecondsSince(start));
  dialogs.throwIfTold();
  if (window.modified()) throw std::runtime_error("the save did not go through");
  return 0;
}

// What a step of opening adds to opening a game (usage analysis and literal classification, or
// finding and opening its resources): the model opens it with and without the step, alternately,
// so that a change in the machine's load weighs on both.
int CompareOpens(const std::string& jar, bool OpenOptions::*step, const char* withKey, const char* withoutKey) {
  std::vector<double> with, without;
  for (int i = 0; i < Repeats; ++i) {
    for (const bool taken : {true, false}) {
      OpenOptions options;
      options.*step = taken;
      const auto start = Clock::now();
      const std::unique_ptr<Document> document = Loaded(Document::Open(jar, options));
      (taken ? with : without).push_back(SecondsSince(start));
    }
  }
  Print(withKey, Median(with));
  Print(withoutKey, Median(without));
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a display's vsync, Qt delays each repaint by an idle time; that delay is not our cost.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  try {
    if (args == QStringList{QStringLiteral("startup")}) {
      BenchDialogs dialogs;
      TForm1 window(dialogs);
      return Startup(window);
    }
    if (args == QStringList{QStringLiteral("startup-peer")}) {
      QMainWindow window;
      return Startup(window);
    }
    if (args.size() == 3 && args[0] == QStringLiteral("game")) return Game(args[1].toStdString(), args[2].toStdString());
    if (args.size() == 2 && args[0] == QStringLiteral("game-analysis")) return CompareOpens(args[1].toStdString(), &OpenOptions::analyse, "open_jar_analysed", "open_jar_plain");
    if (args.size() == 2 && args[0] == QStringLiteral("game-resources")) return CompareOpens(args[1].toStdString(), &OpenOptions::resources, "open_jar_resources", "open_jar_no_resources");
    if (args.size() == 2 && args[0] == QStringLiteral("game-scanning")) return CompareOpens(args[1].toStdString(), &OpenOptions::scanShapes, "open_jar_scanned", "open_jar_not_scanned");
    if (args.size() == 4 && args[0] == QStringLiteral("measure")) {
      Bench(args[1].toStdString(), args[2].toStdString(), args[3].toStdString()).run();
      return 0;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window-bench: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "usage: window-bench startup | startup-peer | measure LIST.class SAVE.class SCRATCH | game JAR SCRATCH | game-analysis JAR | game-resources JAR | game-scanning JAR\n");
  return 2;
}
