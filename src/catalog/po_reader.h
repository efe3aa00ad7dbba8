#pragma once

#include <cstddef>
#include <string_view>

#include "base/result.h"
#include "catalog/catalog_message.h"

// The largest catalog read, far above any game's (the JDK's java.base, some 100,000 literals,
// makes about 30 MB): a bound on the memory a wrong file can take, checked on the file's size
// before it is read.
constexpr std::size_t kMaxPoCatalogBytes = std::size_t{256} << 20;

// Reads a UTF-8 PO catalog with gettext's own parser. `name` stands for the file in messages
// ("game.po:17: syntax error"). The whole catalog, or nothing: syntax errors, a charset other
// than UTF-8, bytes that are not UTF-8, a zero byte, plural forms, a message without context, two
// messages with one context and text, and messages of another domain end the read with the first problem
// and its line. Obsolete (#~) messages are left out; an empty translation is an untranslated
// message.
Result<PoCatalog> ReadPoCatalog(std::string_view bytes, std::string_view name);
