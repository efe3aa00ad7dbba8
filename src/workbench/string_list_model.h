#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <map>
#include <span>

#include "document/document.h"
#include "workbench/literal_copies.h"

// "also in 3 places": how many other literals of the document have a literal's text.
QString AlsoIn(int others);
// "The game's font has no Д, Ж, Я", given the characters listed.
QString FontWarning(const QString& lacking);
// A literal's kind as the window names it: "text", "technical", ...
QString KindWord(Kind kind);
// A literal's state in the table: "untranslated", "needs review" or "done".
QString StateWord(bool translated, bool toReview);

// The literals of the open document as the list shows them: every class's literals, class by
// class. The document owns the units; the model shows them, and passes edits on to the document.
class StringListModel : public QAbstractListModel {
  Q_OBJECT

public:
  // Besides Qt::DisplayRole, the literal's text:
  static constexpr int SourceTextRole = Qt::UserRole + 1;
  static constexpr int TranslationRole = Qt::UserRole + 2;  // empty while untranslated
  static constexpr int TranslatedRole = Qt::UserRole + 3;   // true for a non-empty translation
  static constexpr int PositionRole = Qt::UserRole + 4;     // the literal's position in its class: its side-file key
  static constexpr int ClassNameRole = Qt::UserRole + 5;    // the class's path inside the game
  static constexpr int ClassStartRole = Qt::UserRole + 6;   // true for the first literal of a class
  static constexpr int SideFileEncodingRole = Qt::UserRole + 7;  // its class's side file's, as an int
  static constexpr int KindRole = Qt::UserRole + 8;  // what the literal is to a translator: a Kind, as an int
  // Where the code uses it: "class.method → owner.name", one per use, comma-separated.
  static constexpr int UsesRole = Qt::UserRole + 9;
  static constexpr int ClassIndexRole = Qt::UserRole + 10;  // its class's index in the document
  // The translation's length over the text's, as a double; 0 while untranslated.
  static constexpr int LengthRatioRole = Qt::UserRole + 11;
  // True for a translation so much longer than its text that it may not fit on the game's screen.
  static constexpr int TooLongRole = Qt::UserRole + 12;
  // The kind the user gave the literal, as an int, or an invalid QVariant while the kind found stands.
  static constexpr int KindOverrideRole = Qt::UserRole + 13;
  // How many other literals of the document have the same text.
  static constexpr int CopiesRole = Qt::UserRole + 14;
  // Why the literal cannot be translated (a resource the save could not write back); empty when it can.
  static constexpr int ReadOnlyReasonRole = Qt::UserRole + 15;
  // The characters of the translation the game's own font lacks, listed ("Д, Ж"); empty for none.
  static constexpr int FontLacksRole = Qt::UserRole + 16;
  // True for a translation the translator has yet to confirm.
  static constexpr int NeedsReviewRole = Qt::UserRole + 17;
  // Where a translation must fit in the bytes of its text: "23 of 30 bytes"; empty elsewhere.
  static constexpr int ByteBudgetRole = Qt::UserRole + 18;

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Shows `shown` (nothing when null), which must outlive the model's use of it.
  void setDocument(Document* shown);
  const Document* shownDocument() const { return document; }
  // The first row of each part of the document, in order.
  std::span<const int> partStarts() const { return starts; }
  const TextUnit& unit(int row) const;
  Kind kind(int row) const;
  // The place in the document of the literal at `row`.
  UnitPlace placeOf(int row) const;
  // The row of the literal at `position` in the document's class `part`; invalid when there is none.
  QModelIndex indexOf(std::size_t part, std::size_t position) const;
  // Every literal with the text of item `position` of class `part`, that one included; empty when
  // the text is found once.
  std::span<const LiteralPlace> copiesOf(std::size_t part, std::size_t position) const;
  // Every row may have changed, as after a save.
  void allChanged();
  // Passes the edits to the document and tells the views once; returns the edits that undo them.
  std::vector<Edit> apply(std::span<const Edit> edits);

private:
  QString uses(const UnitPlace& at) const;
  QString toolTip(const UnitPlace& at) const;
  // Where the class's code uses its literals, worked out once per class the first time it is
  // asked for: a game's classes are read again from the jar for it.
  const Result<ClassUses>& classUses(std::size_t part) const;

  Document* document = nullptr;
  std::vector<int> starts;  // the first row of each class
  LiteralCopies copies;
  int rows = 0;
  mutable std::map<std::size_t, Result<ClassUses>> usesFound;
};
