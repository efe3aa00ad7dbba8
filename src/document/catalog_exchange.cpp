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
  return document.kind() == DocumentKind::Class ? std::filesystem::path(part.name).filename().string() : part.name;
}

// "a.class:main" for each method using the literal, once each; the parser splits references at
// white space, so a name holding some gives none.
std::vector<std::string> References(const std::string& label, const ClassUses& uses, std::size_t position) {
  std::vector<std::string> references;
  if (position >= uses.usage.literals.size()) return references;
  for (const LiteralUse& use : uses.usage.literals[position].uses) {
    std::string reference = label + ":" + use.method;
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
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

// The encoding the class's translations will be kept in, where the caller keeps side files as
// they are: its side file's, or the one for new side files.
std::optional<SideFileEncoding> KeptIn(const DocumentPart& part, const ImportOptions& options) {
  if (!options.keptSideFiles || part.readOnly()) return std::nullopt;
  return part.sideFile ? part.sideFileEncoding : *options.keptSideFiles;
}

// What a class file's Utf8 entry can hold, in bytes of modified UTF-8.
constexpr std::size_t MaxEncodedLength = 65535;
}  // namespace

std::string MessageContext(const Document& document, const DocumentPart& part, std::size_t position) {
  return ClassLabel(document, part) + ":" + std::to_string(position);
}

Status ExportClass(const Document& document, const DocumentPart& part, const ExportOptions& options,
                   const std::function<Status(CatalogMessage&&)>& take, std::vector<std::string>& uncarried) {
  const std::string label = ClassLabel(document, part);
  const Result<ClassUses> uses = document.uses(part);
  if (!uses) return uses.error();
  for (std::size_t i = 0; i < part.units.size(); ++i) {
    if (!options.allKinds && !ForTranslation(KindOf(part, *uses, i))) continue;
    CatalogMessage message;
    message.context = MessageContext(document, part, i);
    message.source = Utf16ToUtf8(part.units[i].source);
    if (options.translations) message.translation = Utf16ToUtf8(part.units[i].translation);
    if (!PoCatalogCanCarry(message.source) || !PoCatalogCanCarry(message.context) ||
        !PoCatalogCanCarry(message.translation)) {
      uncarried.push_back(message.context);
      continue;
    }
    message.extractedComments = Comments(part, *uses, i);
    message.references = References(label, *uses, i);
    message.formats = GettextFormats(message.source);
    if (Status taken = take(std::move(message)); !taken) return taken;
  }
  return {};
}

Result<CatalogExport> ExportCatalog(const Document& document, const ExportOptions& options) {
  CatalogExport exported;
  const auto keep = [&exported](CatalogMessage&& message) -> Status {
    exported.messages.push_back(std::move(message));
    return {};
  };
  for (const DocumentPart& part : document.parts()) {
    if (Status done = ExportClass(document, part, options, keep, exported.uncarried); !done) return done.error();
  }
  return exported;
}

Result<CatalogExport> SaveCatalog(const Document& document, const ExportOptions& options, const std::string& path) {
  Result<CatalogExport> exported = ExportCatalog(document, options);
  if (!exported) return exported;
  const Result<std::string> written = WritePoCatalog(exported->messages, ExportHeader(document));
  if (!written) return written.error();
  const Result<SaveMode> saved = SaveFile(path, {reinterpret_cast<const uint8_t*>(written->data()), written->size()});
  if (!saved) return saved.error();
  return exported;
}

Result<PoCatalog> LoadCatalog(const std::string& path) {
  const Result<std::vector<uint8_t>> bytes = ReadWholeFile(path, kMaxPoCatalogBytes);
  if (!bytes) return bytes.error();
  return ReadPoCatalog(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
}

CatalogHeader ExportHeader(const Document& document) {
  CatalogHeader header;
  header.projectIdVersion = std::filesystem::path(document.path()).stem().string();
  header.creationDate = Now();
  return header;
}

ImportReport ImportCatalog(const Document& document, const PoCatalog& catalog, const ImportOptions& options) {
  std::map<std::string, UnitPlace> places;
  const std::vector<DocumentPart>& parts = document.parts();
  for (std::size_t c = 0; c < parts.size(); ++c) {
    for (std::size_t i = 0; i < parts[c].units.size(); ++i) places.emplace(MessageContext(document, parts[c], i), UnitPlace{c, i});
  }
  ImportReport report;
  for (const CatalogMessage& message : catalog.messages) {
    if (message.translation.empty()) {
      ++report.skippedEmpty;
      continue;
    }
    if (message.fuzzy) {
      ++report.skippedFuzzy;
      continue;
    }
    const auto found = places.find(message.context);
    if (found == places.end()) {
      report.mismatched.push_back({message.context, "names no literal of " + document.path()});
      continue;
    }
    const TextUnit& unit = *document.unit(found->second);
    const std::optional<std::u16string> source = Utf8ToUtf16(message.source);
    std::optional<std::u16string> translation = Utf8ToUtf16(message.translation);
    if (!source || *source != unit.source || !translation) {
      report.mismatched.push_back({message.context, "the literal's text is now \"" + Utf16ToUtf8(unit.source) + "\""});
      continue;
    }
    if (const std::size_t length = EncodeModifiedUtf8(*translation).size(); length > MaxEncodedLength) {
      report.tooLong.push_back({message.context, "the translation takes " + std::to_string(length) +
                                                     " bytes in a class file, which holds at most 65535"});
      continue;
    }
    if (const std::optional<SideFileEncoding> encoding = KeptIn(parts[found->second.part], options)) {
      ReadBack back = PreviewReadBack(*translation, *encoding);
      if (!back.changes.empty()) {
        report.lossy.push_back({message.context, "the side file keeps \"" + Utf16ToUtf8(back.text) + "\" of \"" +
                                                     message.translation + "\""});
        if (options.readBack) translation = std::move(back.text);
      }
    }
    if (unit.translation != *translation) report.edits.push_back(Edit::Translation(found->second, std::move(*translation)));
    ++report.applied;
  }
  return report;
}
