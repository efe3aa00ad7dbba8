#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_message.h"
#include "document/document.h"

// A document's literals to a PO catalog and back, for translation tools that speak gettext.
// Each literal is a message of its own, named by "<class path>:<position>" so that identical
// texts stay apart and a catalog finds its literals again in a later export.

// The context naming item `position` of `part`: its path inside the game, or a lone class's file
// name, then the position.
std::string MessageContext(const Document& document, const DocumentPart& part, std::size_t position);

struct ExportOptions {
  bool allKinds = false;      // offer technical and debug literals too
  bool translations = false;  // fill each message's translation with the literal's current one
  // One message per distinct text of a kind, named by the kind ("text") and listing the literals'
  // contexts in "at:" comments; its translation goes to every literal of that text on import.
  bool byText = false;
};

struct CatalogExport {
  std::vector<CatalogMessage> messages;
  // The contexts of literals a catalog cannot carry exactly, left out.
  std::vector<std::string> uncarried;
};

// One message per literal to translate (text and unknown kinds unless `allKinds`), class by
// class in the document's order, with the kind and the uses as comments, "class:method"
// references and the formats gettext's tools are to check (GettextFormats). Fails only when a
// class of a game cannot be read again for its uses.
Result<CatalogExport> ExportCatalog(const Document& document, const ExportOptions& options);

// The messages of one class, as ExportCatalog makes them, each handed to `take` as it is made, for
// a catalog written as it goes; the contexts of literals a catalog cannot carry go to `uncarried`.
// An error of `take` ends it.
Status ExportClass(const Document& document, const DocumentPart& part, const ExportOptions& options,
                   const std::function<Status(CatalogMessage&&)>& take, std::vector<std::string>& uncarried);

// The messages of literals as ExportClass makes them with `byText`, merged into one per text.
class MessagesByText {
public:
  void add(CatalogMessage&& message);
  std::vector<CatalogMessage> take() { return std::move(messages); }

private:
  std::vector<CatalogMessage> messages;
  std::map<std::pair<std::string, std::string>, std::size_t> byContextAndText;
};

// Whether a message was made by text, for every literal of its text, rather than for one literal.
bool NamesAText(const CatalogMessage& message);

// The header of an exported catalog: the game's name, the time of the export, and, for one with
// the translations, the document's language with its plural forms (a template names none).
CatalogHeader ExportHeader(const Document& document, const ExportOptions& options);

// Exports the document's catalog and saves it at `path`: what was written and what was left out.
Result<CatalogExport> SaveCatalog(const Document& document, const ExportOptions& options, const std::string& path);

// The PO catalog at `path`, or why it cannot be read: the error names the file, and the line for
// a catalog that does not parse.
Result<PoCatalog> LoadCatalog(const std::string& path);

struct ImportOptions {
  // Set by a caller that keeps every side file in the encoding it has, and new ones in this one
  // (the command line): what a side file cannot hold is then told in `lossy`. Nothing for a
  // caller whose save writes such a side file in UTF-8 (the window), or that writes none.
  std::optional<SideFileEncoding> keptSideFiles;
  // Takes each translation as its side file will give it back, losing what it cannot hold.
  bool readBack = false;
  // Leaves fuzzy messages out, where they otherwise give translations that need review.
  bool skipFuzzy = false;
};

// A message that was not applied, or applied with a loss, for the user.
struct ImportNote {
  std::string context;
  std::string detail;
};

struct ImportReport {
  std::size_t applied = 0;
  std::vector<Edit> edits;  // the translations that differ from the ones there, for Document::apply
  std::size_t toReview = 0;  // of those applied, the fuzzy ones
  std::size_t skippedFuzzy = 0;
  std::size_t skippedEmpty = 0;
  std::vector<ImportNote> mismatched;  // no literal by that context, or its text is not the message's
  std::vector<ImportNote> lossy;       // characters the side file cannot hold as they are
  std::vector<ImportNote> tooLong;     // translations a class file cannot hold: nothing may be applied
  std::vector<ImportNote> leftOut;     // translations of units that cannot be written back, never applied
};

// The translations the catalog gives the literals it names, as edits: a fuzzy message's needs
// review, any other's is done. Empty messages give none (nor fuzzy ones with `skipFuzzy`), and
// neither does a message whose text is no longer the literal's. A message of a catalog made by
// text goes to every literal of its text that is not technical, which needs the document's kinds.
// Changes nothing: the caller applies the edits, or not when `lossy` or `tooLong` holds anything
// it will not accept.
ImportReport ImportCatalog(const Document& document, const PoCatalog& catalog, const ImportOptions& options);

// Refuses a catalog whose header says its translations are into another language than the
// document's; one that names no language is taken.
Status CheckCatalogLanguage(const Document& document, const PoCatalog& catalog, const std::string& catalogPath);
