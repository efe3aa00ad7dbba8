#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_message.h"
#include "document/document.h"

// A document's literals to a PO catalog and back, for translation tools that speak gettext.
// Each literal is a message of its own, named by "<class path>:<position>" so that identical
// texts stay apart and a catalog finds its literals again in a later export.

// The context naming item `position` of `part`: its path inside the game, or a lone class's file
// name, then the position.
std::string MessageContext(const Document& document, const DocumentClass& part, std::size_t position);

struct ExportOptions {
  bool technical = false;     // offer technical literals too
  bool translations = false;  // fill each message's translation with the literal's current one
};

struct CatalogExport {
  std::vector<CatalogMessage> messages;
  // The contexts of literals a catalog cannot carry exactly, left out.
  std::vector<std::string> uncarried;
};

// One message per literal to translate (text and unknown kinds unless `technical`), class by
// class in the document's order, with the kind and the uses as comments and "class:method"
// references. Fails only when a class of a game cannot be read again for its uses.
Result<CatalogExport> ExportCatalog(const Document& document, const ExportOptions& options);

// The messages of one class, as ExportCatalog makes them, each handed to `take` as it is made, for
// a catalog written as it goes; the contexts of literals a catalog cannot carry go to `uncarried`.
// An error of `take` ends it.
Status ExportClass(const Document& document, const DocumentClass& part, const ExportOptions& options,
                   const std::function<Status(CatalogMessage&&)>& take, std::vector<std::string>& uncarried);

// The header of an exported catalog: the game's name and the time of the export.
CatalogHeader ExportHeader(const Document& document);

// Exports the document's catalog and saves it at `path`: what was written and what was left out.
Result<CatalogExport> SaveCatalog(const Document& document, const ExportOptions& options, const std::string& path);

// The PO catalog at `path`, or why it cannot be read: the error names the file, and the line for
// a catalog that does not parse.
Result<PoCatalog> LoadCatalog(const std::string& path);

struct ImportOptions {
  // Whether the translations are to be kept in side files; only then is it told what a side file
  // cannot hold. Not when they go straight into the classes.
  bool sideFiles = true;
  // The encoding of side files still to be written; the ones already there keep theirs. Nothing
  // leaves it to the save, which writes a new side file in UTF-8 where Windows-1251 would lose a
  // character.
  std::optional<SideFileEncoding> newSideFiles = SideFileEncoding::Windows1251;
};

// A message that was not applied, or applied with a loss, for the user.
struct ImportNote {
  std::string context;
  std::string detail;
};

// A translation the import changed: the literal's class (its index in the document), its position
// and what it had before.
struct ImportedTranslation {
  std::size_t part;
  std::size_t position;
  std::u16string previous;
};

struct ImportReport {
  std::size_t applied = 0;
  std::vector<ImportedTranslation> changed;  // the applied ones that differ from what was there
  std::size_t skippedFuzzy = 0;
  std::size_t skippedEmpty = 0;
  // Not applied: no literal by that context, its text is not the message's, or the translation is
  // longer than a class file holds.
  std::vector<ImportNote> mismatched;
  std::size_t unfit = 0;  // how many of `mismatched` are translations too long for a class file
  std::vector<ImportNote> lossy;       // characters the side file cannot hold as they are
};

// Sets the translations of the literals the catalog names to the catalog's, and fixes the
// encoding of every side file still to be written to `options.newSideFiles`, if any, where a
// translation goes into it. Fuzzy and empty
// messages change nothing; neither does a message whose text is no longer the literal's.
// Writes nothing: the caller saves, or not when `lossy` holds anything it will not accept.
ImportReport ImportCatalog(Document& document, const PoCatalog& catalog, const ImportOptions& options);
