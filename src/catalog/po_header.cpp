#include "catalog/po_header.h"

#include "catalog/po_library.h"

namespace {
struct Field {
  const char* name;
  std::string CatalogHeader::*value;
  // What gettext's templates hold until a translator fills it in; a field without one is left
  // out while empty, as msgfmt takes no placeholder for it.
  const char* placeholder;
};

// Placeholders that msgfmt --check knows as "the initial default value"; a header holding them is
// marked fuzzy, which is how templates come from gettext's own tools.
constexpr Field kFields[] = {
    {"Project-Id-Version", &CatalogHeader::projectIdVersion, "PACKAGE VERSION"},
    {"POT-Creation-Date", &CatalogHeader::creationDate, ""},
    {"PO-Revision-Date", &CatalogHeader::revisionDate, "YEAR-MO-DA HO:MI+ZONE"},
    {"Last-Translator", &CatalogHeader::lastTranslator, "FULL NAME <EMAIL@ADDRESS>"},
    {"Language-Team", &CatalogHeader::languageTeam, "LANGUAGE <LL@li.org>"},
    {"Language", &CatalogHeader::language, ""},
    {"Plural-Forms", &CatalogHeader::pluralForms, nullptr},
};

constexpr const char* kFixedFields =
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n";

}  // namespace

PoHeaderEntry MakePoHeader(const CatalogHeader& header) {
  PoHeaderEntry entry;
  for (const Field& field : kFields) {
    const std::string& value = header.*field.value;
    if (value.empty() && !field.placeholder) continue;
    entry.text += field.name;
    entry.text += ": ";
    if (value.empty()) {
      entry.text += field.placeholder;
      entry.hasPlaceholders |= *field.placeholder != '\0';
    } else {
      entry.text += value;
    }
    entry.text += '\n';
  }
  entry.text += kFixedFields;
  return entry;
}

void ReadPoHeaderFields(const char* entry, CatalogHeader& header) {
  for (const Field& field : kFields) {
    const PoString value(po_header_field(entry, field.name));
    if (value && (!field.placeholder || field.placeholder != std::string_view(value.get()))) header.*field.value = value.get();
  }
}

std::string PoHeaderCharset(const char* entry) {
  const PoString contentType(po_header_field(entry, "Content-Type"));
  if (!contentType) return {};
  const std::string_view text(contentType.get());
  const std::size_t at = text.find("charset=");
  if (at == std::string_view::npos) return {};
  const std::string_view rest = text.substr(at + 8);
  return std::string(rest.substr(0, rest.find_first_of(" \t;")));
}
