#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/kind.h"
#include "classfile/string_items.h"
#include "workbench/literal_copies.h"

class Document;
struct DocumentClass;

// A literal, by its class's index in the document and its position there, and its translation.
struct LiteralTranslation {
  std::size_t part;
  std::size_t position;
  std::u16string translation;
};

// A kind the user gives a literal, by its class's index and its position; nothing gives it back
// the kind found.
struct LiteralKindOverride {
  std::size_t part;
  std::size_t position;
  std::optional<Kind> kind;
};

// "also in 3 places": how many other literals of the document have a literal's text.
QString AlsoIn(int others);

// The literals of the open document as the list shows them: every class's literals, class by
// class. The document owns the items; the model shows them and edits their translations.
class StringListModel : public QAbstractListModel {
  Q_OBJECT

public:
  // Besides Qt::DisplayRole, the literal's text:
  static constexpr int SourceTextRole = Qt::UserRole + 1;
  static constexpr int TranslationRole = Qt::UserRole + 2;  // editable; empty while untranslated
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

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = TranslationRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Shows `shown` (nothing when null), which must outlive the model's use of it.
  void setDocument(Document* shown);
  const StringItem& item(int row) const;
  Kind kind(int row) const;
  // The row of the literal at `position` in the document's class `part`; invalid when there is none.
  QModelIndex indexOf(std::size_t part, std::size_t position) const;
  const DocumentClass& classOf(int row) const;
  // Every literal with the text of item `position` of class `part`, that one included; empty when
  // the text is found once.
  std::span<const LiteralPlace> copiesOf(std::size_t part, std::size_t position) const;
  // Every row may have changed, as after a save.
  void allChanged();
  // Sets many translations and tells the views once; literals that are not there are passed over.
  void setTranslations(const std::vector<LiteralTranslation>& translations);
  // Gives many literals their kinds and tells the views once, as setTranslations does.
  void setKindOverrides(const std::vector<LiteralKindOverride>& overrides);

private:
  struct Place {
    std::size_t part;
    std::size_t position;
  };
  Place place(int row) const;
  Kind kindAt(const Place& at) const;
  QString uses(const Place& at) const;
  QString toolTip(const Place& at) const;
  StringItem& itemAt(int row);
  // Tells the views that the rows from `first` to `last` changed in `roles`, when any did.
  void rowsChanged(int first, int last, const QList<int>& roles);

  Document* document = nullptr;
  std::vector<int> starts;  // the first row of each class
  LiteralCopies copies;
  int rows = 0;
};
