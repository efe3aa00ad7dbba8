/*
 * Canonicalises a language tag, or returns it unchanged when that fails.
 */
#include "memory/memory_entry.h"

#include "text/language_tag.h"

std::string NormalLanguageTag(std::string_view tag) { return CanonicalLanguageTag(tag).value_or(std::string(tag)); }
