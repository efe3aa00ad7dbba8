// Times typing into the window's filter over a large document, beside a peer in the same process:
// a QSortFilterProxyModel with a fixed-string filter over a QStringListModel of the same texts,
// shown in a QListView of the same size.
//   filter-bench GAME
// GAME is a class, a folder of classes or a jar. Prints one "key value" line per figure, in seconds
// a key: from the key press until the list has been laid out and painted again (wall time; and
// the process's processor time, which a busy machine inflates less).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "window_driving.h"
#include "workbench/literal_table.h"
#include "workbench/literal_table_view.h"
#include "workbench/main_window.h"
#include "workbench/string_list_model.h"
#include "workbench/widget_text.h"

namespace {
using Clock = std::chrono::steady_clock;

// Words as a translator looks for them, in either script and any case: each narrows the list
// key by key from every literal to a few.
const QStringList Words{QStringLiteral("level 12"), QStringLiteral("нажмите"), QStringLiteral("ПРОДОЛЖ"),
                        QStringLiteral("score"), QStringLiteral("press 5 to")};
constexpr int Rounds = 2;

struct KeyTime {
  double wall;
  double processor;
};

// A field and the list it filters, either ours or the peer's, and how many texts it shows.
struct FilteredList {
  QLineEdit* edit;
  QAbstractItemView* list;
  std::function<int()> shown;
};

class Typist {
public:
  explicit Typist(FilteredList target) : target(target), paints(target.list->viewport(), 10000) {}

  // Types `word` key by key into an empty field and returns each key's time. The list is asked
  // for a paint after each key, so that a key that changes nothing in view is timed too.
  std::vector<KeyTime> type(const QString& word) {
    clear();
    std::vector<KeyTime> times;
    for (const QChar c : word) {
      const auto start = Clock::now();
      const std::clock_t processor = std::clock();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target.edit, &press);
      QCoreApplication::processEvents();
      target.list->viewport()->update();
      paints.waitForPaint();
      times.push_back({std::chrono::duration<double>(Clock::now() - start).count(),
                       static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC});
    }
    if (target.edit->text() != word) throw std::runtime_error("the field did not take the keys");
    return times;
  }

  int shown() const { return target.shown(); }

private:
  void clear() {
    target.edit->clear();
    target.list->viewport()->update();
    paints.waitForPaint();
  }

  FilteredList target;
  PaintMeter paints;
};

// The peer: Qt's own filter over the same texts, with nothing of ours in between.
class PeerWindow : public QWidget {
public:
  explicit PeerWindow(const QStringList& texts) : texts(texts) {
    filter.setSourceModel(&this->texts);
    filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
    list->setModel(&filter);
    list->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit);
    layout->addWidget(list);
    QObject::connect(edit, &QLineEdit::textChanged, &filter, &QSortFilterProxyModel::setFilterFixedString);
  }

  FilteredList parts() {
    return {edit, list, [this] { return filter.rowCount(); }};
  }

private:
  QStringListModel texts;
  QSortFilterProxyModel filter;
  QLineEdit* edit = new QLineEdit(this);
  QListView* list = new QListView(this);
};

// What the filter must show for `word`: the literals whose text or translation holds it in any case.
int Expected(const StringListModel& model, const QString& word) {
  int count = 0;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row);
    if (index.data(StringListModel::SourceTextRole).toString().contains(word, Qt::CaseInsensitive) ||
        index.data(StringListModel::TranslationRole).toString().contains(word, Qt::CaseInsensitive)) {
      ++count;
    }
  }
  return count;
}

void Print(const std::string& key, double value) { std::printf("%s %.9f\n", key.c_str(), value); }

// KEY (mean wall time), KEY_worst and KEY_cpu (mean processor time).
void PrintTimes(const std::string& key, const std::vector<KeyTime>& times) {
  double wall = 0, processor = 0, worst = 0;
  for (const KeyTime& time : times) {
    wall += time.wall;
    processor += time.processor;
    worst = std::max(worst, time.wall);
  }
  const auto count = static_cast<double>(times.size());
  Print(key, wall / count);
  Print(key + "_worst", worst);
  Print(key + "_cpu", processor / count);
}

int Run(const QString& game) {
  BenchDialogs dialogs;
  TForm1 window(dialogs);
  Show(window);
  auto* table = Child<LiteralTableView>(window, "ListBox1");
  PaintMeter opened(table->viewport(), 10000);
  window.OpenClassFile(game);
  opened.waitForPaint();
  const StringListModel& model = window.items();
  dialogs.throwIfTold();
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row) texts << ToWidgetText(model.unit(row).source);

  PeerWindow peer(texts);
  Show(peer);
  // The table's literals, not its headers.
  Typist ours({Child<QLineEdit>(window, "FilterEdit"), table, [table] { return table->table()->sourceModel()->rowCount(); }});
  Typist theirs(peer.parts());
  std::vector<KeyTime> ourTimes, peerTimes;
  for (int round = 0; round < Rounds; ++round) {
    for (const QString& word : Words) {
      const std::vector<KeyTime> our = ours.type(word);
      ourTimes.insert(ourTimes.end(), our.begin(), our.end());
      if (ours.shown() != Expected(model, word)) {
        throw std::runtime_error("the filter shows " + std::to_string(ours.shown()) + " literals for \"" +
                                 word.toStdString() + "\", not " + std::to_string(Expected(model, word)));
      }
      const std::vector<KeyTime> peers = theirs.type(word);
      peerTimes.insert(peerTimes.end(), peers.begin(), peers.end());
    }
  }
  Print("filter_literals", model.rowCount());
  PrintTimes("filter_key", ourTimes);
  PrintTimes("filter_key_peer", peerTimes);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a display's vsync, Qt delays each repaint by an idle time; that delay is not our cost.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: filter-bench GAME\n");
    return 2;
  }
  try {
    return Run(args[0]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "filter-bench: %s\n", error.what());
    return 1;
  }
}
