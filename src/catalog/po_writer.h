#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "catalog/catalog_message.h"

// Whether a PO catalog can carry `text` exactly: well-formed UTF-8 without U+0000 (gettext's
// strings end at a zero byte) or U+0004 (its tools take it for the context separator and refuse
// the catalog). A literal that fails this cannot be offered in a catalog.
bool PoCatalogCanCarry(std::string_view text);

// The bytes of a UTF-8 PO catalog: the header, then one message per entry in the given order,
// each with its context, so identical texts stay apart. With no translations it is a template
// (POT). Nothing is written when a message cannot be carried exactly or two share a context; the
// error names the message.
Result<std::string> WritePoCatalog(std::span<const CatalogMessage> messages, const CatalogHeader& header);
