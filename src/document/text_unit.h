#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "analysis/kind.h"

// Whether a translator is to translate texts of this kind: not a technical one, which a translation
// may break, nor a debug one, which no player sees.
constexpr bool ForTranslation(Kind kind) { return kind != Kind::Technical && kind != Kind::Debug; }

// One text of a document that a translator works on: a literal of one of its classes.
struct TextUnit {
  std::u16string source;       // the exact text, as the game holds it
  std::u16string translation;  // empty while untranslated
  Kind kindFound = Kind::Unknown;
  std::optional<Kind> kindGiven;  // the user's, in place of the one found
  int32_t utf8Index = 0;    // the class's Utf8 entry that holds `source`
  int32_t stringIndex = 0;  // the class's String entry a translation is given to
  // A translation a translator has yet to confirm: carried from another text, taken from a
  // similar one, or fuzzy in a catalog. Never set while untranslated.
  bool needsReview = false;

  Kind kind() const { return kindGiven.value_or(kindFound); }
  bool translated() const { return !translation.empty(); }
  bool done() const { return translated() && !needsReview; }
};

// A unit of a document: its class's index in the document and its position in that class.
struct UnitPlace {
  std::size_t part = 0;
  std::size_t position = 0;

  auto operator<=>(const UnitPlace&) const = default;
};

// Whether a translation needs review, as an edit sets it.
enum class Review : uint8_t { Done, Needed };

// One change to one unit: a new translation (empty: untranslated, which also ends its review), a
// kind given, where nothing gives it back the kind found, or its review state.
struct Edit {
  UnitPlace place;
  std::variant<std::u16string, std::optional<Kind>, Review> change;

  static Edit Translation(UnitPlace place, std::u16string text) { return {place, std::move(text)}; }
  static Edit KindGiven(UnitPlace place, std::optional<Kind> kind) { return {place, kind}; }
  static Edit ReviewState(UnitPlace place, Review review) { return {place, review}; }
};
