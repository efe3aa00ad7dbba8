#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog_message.h"

// The header entry's fields, in the order gettext's own tools write them.

struct PoHeaderEntry {
  std::string text;            // "Project-Id-Version: ...\n..."
  bool hasPlaceholders = false;  // a field was left empty and holds gettext's placeholder
};

PoHeaderEntry MakePoHeader(const CatalogHeader& header);

// The fields of a header entry that was read; a placeholder reads as empty. Comments are not
// touched.
void ReadPoHeaderFields(const char* entry, CatalogHeader& header);

// The charset named in the header's Content-Type, or empty when it names none.
std::string PoHeaderCharset(const char* entry);
