/*
 * Reads underscores as hyphens, has ICU parse and canonicalize the tag, and refuses a parse
 * failure, an empty input or a result whose language is "und".
 */
#include "text/language_tag.h"

#include <unicode/locid.h>

#include <algorithm>

std::optional<std::string> CanonicalLanguageTag(std::string_view given) {
  std::string tag(given);
  std::replace(tag.begin(), tag.end(), '_', '-');
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (U_FAILURE(status) || tag.empty()) return std::nullopt;
  locale.canonicalize(status);
  std::string canonical = locale.toLanguageTag<std::string>(status);
  if (U_FAILURE(status) || canonical == "und" || canonical.starts_with("und-")) return std::nullopt;
  return canonical;
}
