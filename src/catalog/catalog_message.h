#pragma once

#include <string>
#include <vector>

// One literal offered for translation: what a PO catalog holds per message, and nothing of
// classes or side files.
struct CatalogMessage {
  // Names the literal, unique within a catalog and stable between exports
  // ("com/x/B.class:12": the class's path inside the game and the literal's position).
  std::string context;
  std::string source;       // the literal's exact text, UTF-8
  std::string translation;  // empty while untranslated
  std::vector<std::string> extractedComments;  // one line each ("kind: text")
  std::vector<std::string> references;         // where it is used ("a.class:run"), no white space
  bool fuzzy = false;  // the translation is a guess to review; never set without a translation
  // The formats whose placeholders gettext's tools check in the translation, by their flag names
  // ("c-format"), in the order po_format_list() gives them.
  std::vector<std::string> formats;

  bool operator==(const CatalogMessage&) const = default;
};

// The catalog's header entry. Fields left empty are written with gettext's placeholders and the
// header marked fuzzy, as in a template that no translator has taken up yet.
struct CatalogHeader {
  std::string projectIdVersion;  // "Project-Id-Version", the game's name and version
  std::string creationDate;      // "POT-Creation-Date", "2026-12-13 11:59+0000"
  std::string revisionDate;      // "PO-Revision-Date"
  std::string lastTranslator;    // "Last-Translator", "Name <mail>"
  std::string languageTeam;      // "Language-Team"
  std::string language;          // "Language", "ru"
  std::string pluralForms;       // "Plural-Forms", "nplurals=2; plural=(n != 1);"
  std::vector<std::string> comments;  // the "# " lines above the header, one line each

  bool operator==(const CatalogHeader&) const = default;
};

struct PoCatalog {
  CatalogHeader header;
  std::vector<CatalogMessage> messages;  // in the order of the file
};
