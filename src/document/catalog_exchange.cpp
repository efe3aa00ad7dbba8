/*
 * Turns a document's literals into PO catalog messages and reads such catalogs back as edits to
 * the document. Export gives each literal a message whose context is its class label and position,
 * or, in by-text mode, merges literals of the same kind and text into one message whose context is
 * the kind name. The literal's position then survives only as an "at: " comment. On import,
 * MessagePlaces maps each message back to its literal or literals by the same contexts. For each
 * target, ImportCatalog checks the text, the class file's length limit and what a kept side file
 * would store before recording edits and report entries.
 */
#include "document/catalog_exchange.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>

#include "catalog/po_format.h"
#include "catalog/po_reader.h"
#include "catalog/po_writer.h"
#include "document/literal_context.h"
#include "io/atomic_save.h"
#include "io/whole_file.h"
#include "sidefile/side_file_format.h"
#include "text/modified_utf8.h"
#include "text/utf8.h"

namespace {
std::string ClassLabel(const Document& document, const DocumentPart& part) {
  // A class-file document labels a part by its file name only, and other documents use the part's
  // full name.
  return document.kind() == DocumentKind::Class ? std::filesystem::path(part.name).filename().string() : part.name;
}

// "a.class:main" for each method using the literal, once each; the parser splits references at
// white space, so a name holding some gives none.
std::vector<std::string> References(const std::string& label, const ClassUses& uses, std::size_t position) {
  std::vector<std::string> references;
  // A position with no usage record gets no references rather than an out-of-range read.
  if (position >= uses.usage.literals.size()) return references;
  for (const LiteralUse& use : uses.usage.literals[position].uses) {
    std::string reference = label + ":" + use.method;
    // A method name with white space would be split into bogus references by the parser, so it is
    // dropped.
    if (reference.find_first_of(" \t\r\n") != std::string::npos) continue;
    if (std::find(references.begin(), references.end(), reference) == references.end()) {
      references.push_back(std::move(reference));
    }
  }
  return references;
}

std::vector<std::string> Comments(const DocumentPart& part, const ClassUses& uses, std::size_t position) {
  std::vector<std::string> comments = {"kind: " + std::string(KindName(KindOf(part, uses, position)))};
  for (const std::string& use : DescribeUses(uses, position)) {
    // A comment is one line of UTF-8: a name or an assembled text with a line break or a lone
    // surrogate in it is not worth a broken catalog.
    if (use.find_first_of("\r\n") == std::string::npos && !use.ends_with('\\') && FindInvalidUtf8(use) == std::string::npos) {
      comments.push_back("use: " + use);
    }
  }
  return comments;
}

std::string Now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // The time is taken in UTC, so the header always ends in "+0000", formatted as year-month-day
  // hour:minute.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

// The encoding the class's translations will be kept in, where the caller keeps side files as
// they are: its side file's, or the one for new side files.
std::optional<SideFileEncoding> KeptIn(const DocumentPart& part, const ImportOptions& options) {
  // The value is empty when the caller does not keep side files or the part cannot be translated.
  // Otherwise it is the part's existing side-file encoding, or the one for new side files if the
  // part has none.
  if (!options.keptSideFiles || part.readOnly()) return std::nullopt;
  return part.sideFile ? part.sideFileEncoding : *options.keptSideFiles;
}

// What a class file's Utf8 entry can hold, in bytes of modified UTF-8.
constexpr std::size_t MaxEncodedLength = 65535;
}  // namespace

std::string MessageContext(const Document& document, const DocumentPart& part, std::size_t position) {
  // The context is the label plus the literal's index among the part's units, for example
  // "a.class:3". MessagePlaces builds its lookup with this same function, so export and import
  // agree on it.
  return ClassLabel(document, part) + ":" + std::to_string(position);
}

Status ExportClass(const Document& document, const DocumentPart& part, const ExportOptions& options,
                   const std::function<Status(CatalogMessage&&)>& take, std::vector<std::string>& uncarried) {
  const std::string label = ClassLabel(document, part);
  const Result<ClassUses> uses = document.uses(part);
  if (!uses) return uses.error();
  for (std::size_t i = 0; i < part.units.size(); ++i) {
    // Unless allKinds is set, literals whose kind is not for translation produce no message.
    if (!options.allKinds && !ForTranslation(KindOf(part, *uses, i))) continue;
    CatalogMessage message;
    message.context = MessageContext(document, part, i);
    message.source = Utf16ToUtf8(part.units[i].source);
    if (options.translations) {
      message.translation = Utf16ToUtf8(part.units[i].translation);
      // A needs-review flag on an untranslated literal is not exported as fuzzy.
      message.fuzzy = part.units[i].needsReview && !message.translation.empty();
    }
    // Any message the PO format cannot carry is left out, and only its context is listed in
    // uncarried.
    if (!PoCatalogCanCarry(message.source) || !PoCatalogCanCarry(message.context) ||
        !PoCatalogCanCarry(message.translation)) {
      uncarried.push_back(message.context);
      continue;
    }
    message.extractedComments = Comments(part, *uses, i);
    message.references = References(label, *uses, i);
    message.formats = GettextFormats(message.source);
    if (options.byText) {
      // The position becomes an "at: " comment placed right after the kind comment, and the
      // context becomes the kind name. Literals of the same kind and text then share a context and
      // merge in MessagesByText.
      message.extractedComments.insert(message.extractedComments.begin() + 1, "at: " + message.context);
      message.context = KindName(KindOf(part, *uses, i));
    }
    // The first failure returned by take stops the export of this class and is passed back.
    if (Status taken = take(std::move(message)); !taken) return taken;
  }
  return {};
}

// A context that is a kind name marks a by-text message, whereas class:position contexts are
// looked up literal by literal.
bool NamesAText(const CatalogMessage& message) { return KindNamed(message.context).has_value(); }

void MessagesByText::add(CatalogMessage&& message) {
  // The index stored for a new context and text is where that message will sit in messages.
  const auto [found, first] = byContextAndText.try_emplace({message.context, message.source}, messages.size());
  if (first) {
    messages.push_back(std::move(message));
    return;
  }
  CatalogMessage& merged = messages[found->second];
  // Its own comments say where it is; the first literal's say what the text is.
  for (const std::string& comment : message.extractedComments) {
    // Later duplicates contribute only their "at: " comments, so the kind and use comments stay
    // those of the first literal.
    if (comment.starts_with("at: ")) merged.extractedComments.push_back(comment);
  }
  for (std::string& reference : message.references) {
    if (std::find(merged.references.begin(), merged.references.end(), reference) == merged.references.end()) {
      merged.references.push_back(std::move(reference));
    }
  }
  // The first non-empty translation wins, and it brings its fuzzy flag with it.
  if (merged.translation.empty() && !message.translation.empty()) {
    merged.translation = std::move(message.translation);
    merged.fuzzy = message.fuzzy;
  }
}

Result<CatalogExport> ExportCatalog(const Document& document, const ExportOptions& options) {
  CatalogExport exported;
  MessagesByText byText;
  // Keeping a message never fails, so ExportClass can only fail on its own errors.
  const auto keep = [&](CatalogMessage&& message) -> Status {
    if (options.byText) byText.add(std::move(message));
    else exported.messages.push_back(std::move(message));
    return {};
  };
  for (const DocumentPart& part : document.parts()) {
    if (Status done = ExportClass(document, part, options, keep, exported.uncarried); !done) return done.error();
  }
  if (options.byText) exported.messages = byText.take();
  return exported;
}

Result<CatalogExport> SaveCatalog(const Document& document, const ExportOptions& options, const std::string& path) {
  Result<CatalogExport> exported = ExportCatalog(document, options);
  // The export's error is returned as it is, and nothing is written.
  if (!exported) return exported;
  const Result<std::string> written = WritePoCatalog(exported->messages, ExportHeader(document, options));
  if (!written) return written.error();
  const Result<SaveMode> saved = SaveFile(path, {reinterpret_cast<const uint8_t*>(written->data()), written->size()});
  if (!saved) return saved.error();
  return exported;
}

Result<PoCatalog> LoadCatalog(const std::string& path) {
  // Reading is capped at kMaxPoCatalogBytes, so an oversized file fails before parsing.
  const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPoCatalogBytes);
  if (!bytes) return bytes.error();
  return ReadPoCatalog(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
}

Status CheckCatalogLanguage(const Document& document, const PoCatalog& catalog, const std::string& catalogPath) {
  if (MaySameLanguage(catalog.header.language, document.language())) return {};
  return Error{catalogPath + " holds translations into " + catalog.header.language + ", and this game is translated into " +
                   document.language() + ".",
               {}, EINVAL};
}

CatalogHeader ExportHeader(const Document& document, const ExportOptions& options) {
  CatalogHeader header;
  header.projectIdVersion = std::filesystem::path(document.path()).stem().string();
  header.creationDate = Now();
  // A template is for any language: msginit or the translator's editor names one.
  if (!options.translations) return header;
  header.language = document.language();
  header.pluralForms = PluralForms(document.language());
  return header;
}

namespace {
// Where each message of a catalog goes: the literal its context names, or, for a message made by
// text, every literal of that text that is not technical.
class MessagePlaces {
public:
  explicit MessagePlaces(const Document& document) : document(document) {
    const std::vector<DocumentPart>& parts = document.parts();
    for (std::size_t c = 0; c < parts.size(); ++c) {
      for (std::size_t i = 0; i < parts[c].units.size(); ++i) {
        // If two literals ever shared a context, emplace would keep the first.
        byContext.emplace(MessageContext(document, parts[c], i), UnitPlace{c, i});
      }
    }
  }

  // Nothing when the message names no literal: a context unknown, or a text no literal has.
  std::vector<UnitPlace> of(const CatalogMessage& message, const std::u16string& source) {
    if (NamesAText(message)) return ofText(source);
    const auto found = byContext.find(message.context);
    if (found == byContext.end()) return {};
    return {found->second};
  }

private:
  std::vector<UnitPlace> ofText(const std::u16string& source) {
    // The by-text index is built once, on the first by-text message, and it leaves out technical
    // literals.
    if (byText.empty()) {
      const std::vector<DocumentPart>& parts = document.parts();
      for (std::size_t c = 0; c < parts.size(); ++c) {
        for (std::size_t i = 0; i < parts[c].units.size(); ++i) {
          if (parts[c].units[i].kind() != Kind::Technical) byText[parts[c].units[i].source].push_back({c, i});
        }
      }
    }
    const auto found = byText.find(source);
    return found == byText.end() ? std::vector<UnitPlace>() : found->second;
  }

  const Document& document;
  std::map<std::string, UnitPlace> byContext;
  std::map<std::u16string, std::vector<UnitPlace>> byText;
};

// The translation a message gives a literal, or why it gives none.
std::optional<std::u16string> TranslationFor(const CatalogMessage& message, const ImportOptions& options,
                                             const DocumentPart& part, ImportReport& report) {
  // A translation that is not valid UTF-8 is reported as mismatched.
  std::optional<std::u16string> translation = Utf8ToUtf16(message.translation);
  if (!translation) {
    report.mismatched.push_back({message.context, "the translation is not UTF-8"});
    return std::nullopt;
  }
  // The limit applies to the modified UTF-8 the class file stores, not to the UTF-8 length in the
  // catalog.
  if (const std::size_t length = EncodeModifiedUtf8(*translation).size(); length > MaxEncodedLength) {
    report.tooLong.push_back({message.context, "the translation takes " + std::to_string(length) +
                                                   " bytes in a class file, which holds at most 65535"});
    return std::nullopt;
  }
  if (const std::optional<SideFileEncoding> encoding = KeptIn(part, options)) {
    // When the side file would store the translation differently, the change is reported as lossy.
    // With readBack set, the stored form is imported instead of the catalog's text.
    ReadBack back = PreviewReadBack(*translation, *encoding);
    if (!back.changes.empty()) {
      report.lossy.push_back({message.context, "the side file keeps \"" + Utf16ToUtf8(back.text) + "\" of \"" +
                                                   message.translation + "\""});
      if (options.readBack) translation = std::move(back.text);
    }
  }
  return translation;
}
}  // namespace

ImportReport ImportCatalog(const Document& document, const PoCatalog& catalog, const ImportOptions& options) {
  MessagePlaces places(document);
  ImportReport report;
  for (const CatalogMessage& message : catalog.messages) {
    if (message.translation.empty()) {
      ++report.skippedEmpty;
      continue;
    }
    if (message.fuzzy && options.skipFuzzy) {
      ++report.skippedFuzzy;
      continue;
    }
    const std::optional<std::u16string> source = Utf8ToUtf16(message.source);
    // An invalid UTF-8 source is looked up as an empty text, and each place found is then reported
    // as mismatched below.
    const std::vector<UnitPlace> targets = places.of(message, source.value_or(std::u16string()));
    if (targets.empty()) {
      report.mismatched.push_back({message.context, "names no literal of " + document.path()});
      continue;
    }
    for (const UnitPlace place : targets) {
      const TextUnit& unit = *document.unit(place);
      // Comparing against the literal's current text catches a game that changed after the catalog
      // was exported.
      if (!source || *source != unit.source) {
        report.mismatched.push_back({message.context, "the literal's text is now \"" + Utf16ToUtf8(unit.source) + "\""});
        continue;
      }
      const DocumentPart& part = document.parts()[place.part];
      // Side files cannot keep what a part without one is given; a game cannot take a text it cannot rewrite.
      if (part.readOnly() && (options.keptSideFiles || !part.resource.readOnlyReason.empty())) {
        report.leftOut.push_back({message.context, "its texts cannot be translated" +
                                                       (part.resource.readOnlyReason.empty() ? std::string(" here")
                                                                                            : ": " + part.resource.readOnlyReason)});
        continue;
      }
      std::optional<std::u16string> translation = TranslationFor(message, options, part, report);
      if (!translation) continue;
      // Edits are made only where the translation or review state actually differs, yet applied
      // counts every accepted target, even one needing no edit.
      if (unit.translation != *translation) report.edits.push_back(Edit::Translation(place, std::move(*translation)));
      if (message.fuzzy != unit.needsReview) {
        report.edits.push_back(Edit::ReviewState(place, message.fuzzy ? Review::Needed : Review::Done));
      }
      ++report.applied;
      if (message.fuzzy) ++report.toReview;
    }
  }
  return report;
}
