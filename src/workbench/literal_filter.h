#pragma once

#include <QSortFilterProxyModel>
#include <cstdint>
#include <vector>

// Narrows the list to the literals a translator is looking for. Rows come and go only when the
// filter itself changes: a literal translated under "untranslated only" stays until then, so that
// the row being edited does not vanish.
//
// Typing into the filter field must keep up over a whole game's literals. So the rows' texts are
// kept case-folded, one after another in one buffer (made when first needed; a changed row's are
// made again), and a filter that only narrows the last one (a longer text, a switch turned on)
// looks again only at the rows that one showed and at those changed since.
class LiteralFilter : public QSortFilterProxyModel {
  Q_OBJECT

public:
  struct Criteria {
    QString text;  // in the literal's text or its translation, in any case; empty: any
    bool untranslatedOnly = false;
    bool hideTechnical = false;  // and debug ones: every literal not to translate
  };

  explicit LiteralFilter(QObject* parent = nullptr);

  void setSourceModel(QAbstractItemModel* source) override;
  void setCriteria(Criteria wanted);

protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
  enum class Verdict : uint8_t { Unknown, Shown, Hidden };
  // What the filter knows of one source row.
  struct Row {
    qsizetype start = 0;  // of its text, then its translation, in `folded`
    qsizetype textLength = 0;
    qsizetype translationLength = 0;
    bool translated = false;
    bool leftAlone = false;  // technical or debug: not to translate
    bool known = false;  // the fields above hold the row as it is now
    Verdict verdict = Verdict::Unknown;  // under the criteria last set
  };

  bool narrows(const Criteria& wanted) const;
  bool passesAll() const;
  bool stillHidden(int sourceRow) const;
  Row& row(int sourceRow) const;
  Verdict judge(const Row& held) const;
  void compact();
  // Makes every row unknown, `count` of them.
  void forgetRows(int count) const;
  void forgetChanged(const QModelIndex& first, const QModelIndex& last);

  Criteria criteria;
  QString needle;  // the criteria's text, case-folded
  mutable std::vector<Row> rows;
  mutable QString folded;         // the known rows' texts
  mutable qsizetype unused = 0;  // characters of `folded` that no row holds any longer
  QList<QMetaObject::Connection> watching;
};

// Appends `text` case-folded, one character at a time (the same folding for what is searched and
// what is typed).
void AppendFolded(QString& out, QStringView text);
