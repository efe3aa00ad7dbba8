/*
 * Finds translations that are probably wrong without running the game. FindInconsistencies first
 * compares the translations of identical texts across the whole document, then runs FindInUnit
 * over each translated literal, which checks it against the literal's kind, its side file's
 * encoding, its byte budget, the resource charset, the game's font, its format markers and its
 * length. A stable sort by class and position then groups the findings by place. Within one place,
 * a different-translation finding stays ahead of the unit's own findings, and those keep the order
 * they were checked in.
 */
#include "document/consistency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "analysis/translation_length.h"
#include "document/game_font.h"
#include "document/literal_context.h"
#include "document/resource_part.h"
#include "resource/charset.h"
#include "sidefile/side_file_format.h"
#include "text/utf8.h"

namespace {
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The printf conversion starting at `text[start]` == '%', or its length 0 when there is none.
std::size_t ConversionLength(std::u16string_view text, std::size_t start) {
  // Worked example, "%-5.2f": the flag '-', width 5, '.' and precision 2 are skipped, then 'f'
  // ends it, giving a length of 6.
  constexpr std::u16string_view flags = u"-+ #0", lengths = u"hlLqjzt", conversions = u"diouxXeEfFgGaAcspnbBhHtT";
  std::size_t i = start + 1;
  while (i < text.size() && IsDigit(text[i])) ++i;  // an argument index ("%1$s") or a width
  if (i < text.size() && text[i] == u'$') ++i;
  while (i < text.size() && flags.find(text[i]) != std::u16string_view::npos) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  // A length letter is consumed only when a conversion follows it. So "%lx" gives 3, while in "%h
  // " the 'h' is itself taken as the conversion, giving 2.
  while (i < text.size() && lengths.find(text[i]) != std::u16string_view::npos && i + 1 < text.size() &&
         conversions.find(text[i + 1]) != std::u16string_view::npos) {
    ++i;
  }
  if (i < text.size() && conversions.find(text[i]) != std::u16string_view::npos) return i + 1 - start;
  return 0;
}

// The "{0}" or "{1,number}" placeholder starting at `text[start]` == '{', or 0.
std::size_t PlaceholderLength(std::u16string_view text, std::size_t start) {
  std::size_t i = start + 1;
  while (i < text.size() && IsDigit(text[i])) ++i;
  // With no digits, as in "{}" or "{name}", there is no placeholder.
  if (i == start + 1) return 0;
  // Everything after the comma up to the first '}' counts, so "{1,number}" gives 10. When there is
  // no '}', find returns npos, which the next line rejects.
  if (i < text.size() && text[i] == u',') i = text.find(u'}', i);
  if (i == std::u16string_view::npos || i >= text.size() || text[i] != u'}') return 0;
  return i + 1 - start;
}

// lineBreaks holds only CRLF, CR or LF, so anything other than the first two is named LF.
std::string BreakName(std::u16string_view lineBreak) {
  return lineBreak == u"\r\n" ? "CRLF" : lineBreak == u"\r" ? "CR" : "LF";
}

// An empty list reads "none", as in "conversions none in the text".
std::string Listed(const std::vector<std::u16string>& markers, std::string (*name)(std::u16string_view) = nullptr) {
  std::string out;
  for (const std::u16string& marker : markers) {
    if (!out.empty()) out += ' ';
    out += name ? name(marker) : Utf16ToUtf8(marker);
  }
  return out.empty() ? "none" : out;
}

// What differs between the markers of the text and of its translation.
std::string DescribeDifference(const FormatMarkers& text, const FormatMarkers& translation) {
  // Each family of markers that differs adds one part, and the parts are joined with "; ". An
  // empty result means the markers are equal.
  std::vector<std::string> parts;
  const auto count = [&](const char* what, std::size_t a, std::size_t b) {
    if (a != b) parts.push_back(std::string(what) + " " + std::to_string(a) + " in the text, " + std::to_string(b) + " in the translation");
  };
  if (text.conversions != translation.conversions) {
    parts.push_back("conversions " + Listed(text.conversions) + " in the text, " + Listed(translation.conversions) +
                    " in the translation");
  }
  if (text.placeholders != translation.placeholders) {
    parts.push_back("placeholders " + Listed(text.placeholders) + " in the text, " + Listed(translation.placeholders) +
                    " in the translation");
  }
  if (text.lineBreaks != translation.lineBreaks) {
    parts.push_back("line breaks " + Listed(text.lineBreaks, BreakName) + " in the text, " +
                    Listed(translation.lineBreaks, BreakName) + " in the translation");
  }
  count("leading spaces", text.leadingSpaces, translation.leadingSpaces);
  count("trailing spaces", text.trailingSpaces, translation.trailingSpaces);
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
  return out;
}

// `value` to one decimal as the list shows it: Qt rounds a tie up (2.25 to 2.3), where printf
// rounds it to the even digit. At one decimal a tie is an odd number of quarters, which `value`
// times 4 gives exactly.
std::string OneDecimal(double value) {
  // 2.25 × 4 = 9 is whole and odd, so it is a tie: 2.30 is printed as "2.3". For 2.5 × 4 = 10,
  // which is even, the value is printed unchanged.
  const double quarters = value * 4;
  const bool tie = quarters == std::floor(quarters) && std::fmod(quarters, 2.0) != 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", tie ? value + 0.05 : value);
  return text;
}

// "×1.8 as long as the text", in the list's notation.
std::string LengthDetail(const Document& document, const TextUnit& unit) {
  std::string detail = "\u00D7" + OneDecimal(LengthRatio(unit.source, unit.translation)) + " as long as the text";
  if (document.measuresTexts()) detail += "; the game measures its texts, so it may wrap or cut this one";
  return detail;
}

// Names a place as the part's name and the position, such as "Menu:3".
std::string DescribePlace(const Document& document, std::size_t classIndex, std::size_t position) {
  return document.parts()[classIndex].name + ":" + std::to_string(position);
}

using Where = std::pair<std::size_t, std::size_t>;

// Only the first translated place of each text, in class-then-position order, is compared against.
// Each later place that differs from it is reported at the later place, naming the first. The
// string_view keys point into the units' sources, which stay unchanged for this const document.
void FindDifferentTranslations(const Document& document, std::vector<ConsistencyFinding>& findings) {
  // The first translated place of each text; every later one translated otherwise is a finding.
  std::map<std::u16string_view, Where> first;
  const auto& parts = document.parts();
  for (std::size_t c = 0; c < parts.size(); ++c) {
    for (std::size_t p = 0; p < parts[c].units.size(); ++p) {
      const TextUnit& unit = parts[c].units[p];
      if (!unit.translated()) continue;
      // `added` is true when this is the first translated place of the text: it becomes the
      // reference and gives no finding.
      const auto [found, added] = first.try_emplace(unit.source, Where{c, p});
      if (added) continue;
      const TextUnit& earlier = parts[found->second.first].units[found->second.second];
      if (earlier.translation == unit.translation) continue;
      findings.push_back({ConsistencyFinding::Kind::DifferentTranslations, c, p,
                          "the same text is translated \"" + Utf16ToUtf8(earlier.translation) + "\" at " +
                              DescribePlace(document, found->second.first, found->second.second)});
    }
  }
}

void FindInUnit(const Document& document, std::size_t c, std::size_t p, std::vector<ConsistencyFinding>& findings) {
  const DocumentPart& part = document.parts()[c];
  const TextUnit& unit = part.units[p];
  // A font's map grown by the letters added to its image is the font as it will be saved.
  const bool mapGrown = document.isFontMap({c, p}) && unit.translation.starts_with(unit.source);
  if (unit.kind() == Kind::Technical && !mapGrown) {
    findings.push_back({ConsistencyFinding::Kind::TechnicalTranslated, c, p,
                        "a technical literal is translated: the game may look it up by its text"});
  }
  // A side file that cannot hold a translation is saved in UTF-8: worth knowing for a tool that
  // reads only Windows-1251.
  if (part.sideFile && !part.readOnly() && part.sideFileEncoding == SideFileEncoding::Windows1251 &&
      !PreviewReadBack(unit.translation, SideFileEncoding::Windows1251).changes.empty()) {
    findings.push_back({ConsistencyFinding::Kind::SideFileCannotHold, c, p,
                        "Windows-1251 cannot hold this translation: its side file will be saved in UTF-8"});
  }
  // Told before a save that would be refused for it.
  if (const std::optional<ByteBudget> budget = ByteBudgetOf(part, p); budget && budget->taken > budget->fits) {
    findings.push_back({ConsistencyFinding::Kind::OverBudget, c, p,
                        budget->describe() + ": the translation must fit in the bytes of the text, since " +
                            part.resource.inPlaceReason});
  }
  if (part.kind == PartKind::Resource) {
    const Result<std::string> charset = document.writtenCharset(part);
    // When the charset cannot be named, `missing` stays empty, so no charset finding is made here.
    const std::u16string missing = charset ? CharactersUnfit(part, unit.translation, *charset) : std::u16string();
    if (!missing.empty()) {
      findings.push_back({ConsistencyFinding::Kind::CharsetCannotHold, c, p,
                          "the game reads this file through " + UnfitHolder(part, *charset) + ", which has no " +
                              Utf16ToUtf8(missing)});
    }
  }
  // ListCharacters formats the characters the game's font lacks for the message.
  if (const std::u16string missing = CharactersTheFontLacks(document, part, unit); !missing.empty()) {
    findings.push_back({ConsistencyFinding::Kind::FontCannotDraw, c, p, "the game's font has no " + ListCharacters(missing)});
  }
  const FormatMarkers text = FindFormatMarkers(unit.source), translation = FindFormatMarkers(unit.translation);
  // FormatMarkers compares all five fields, so a difference in spaces alone is also a finding.
  if (text != translation) {
    findings.push_back({ConsistencyFinding::Kind::MarkersDiffer, c, p, DescribeDifference(text, translation)});
  }
  // The detail gives the ratio of the translation's length to the text's.
  if (TooLong(unit.source, unit.translation)) {
    findings.push_back({ConsistencyFinding::Kind::TooLong, c, p, LengthDetail(document, unit)});
  }
}
}  // namespace

FormatMarkers FindFormatMarkers(std::u16string_view text) {
  FormatMarkers markers;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    // "%%" is consumed as two characters, so in "%%d" the 'd' never starts a conversion.
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') {
      length = 2;
    } else if (text[i] == u'%' && (length = ConversionLength(text, i)) > 0) {
      markers.conversions.emplace_back(text.substr(i, length));
    } else if (text[i] == u'{' && (length = PlaceholderLength(text, i)) > 0) {
      markers.placeholders.emplace_back(text.substr(i, length));
    } else if (text[i] == u'\r' || text[i] == u'\n') {
      // CR LF is one marker, so "a\r\nb" holds a single "\r\n" rather than two breaks.
      length = text.substr(i, 2) == u"\r\n" ? 2 : 1;
      markers.lineBreaks.emplace_back(text.substr(i, length));
    } else {
      length = 1;
    }
    // Every branch sets a length of at least 1, so the scan always moves forward.
    i += length;
  }
  // A text of spaces only counts them all as leading and none as trailing: "   " gives 3 and 0,
  // and an empty text gives 0 and 0.
  const std::size_t lead = text.find_first_not_of(u' ');
  markers.leadingSpaces = lead == std::u16string_view::npos ? text.size() : lead;
  const std::size_t last = text.find_last_not_of(u' ');
  markers.trailingSpaces = last == std::u16string_view::npos ? 0 : text.size() - last - 1;
  return markers;
}

std::vector<ConsistencyFinding> FindInconsistencies(const Document& document) {
  std::vector<ConsistencyFinding> findings;
  FindDifferentTranslations(document, findings);
  const auto& parts = document.parts();
  for (std::size_t c = 0; c < parts.size(); ++c) {
    for (std::size_t p = 0; p < parts[c].units.size(); ++p) {
      // Untranslated literals are skipped, so they give no per-unit finding.
      if (parts[c].units[p].translated()) FindInUnit(document, c, p, findings);
    }
  }
  // Stability keeps FindDifferentTranslations' findings ahead of the per-unit ones at the same
  // place.
  std::stable_sort(findings.begin(), findings.end(), [](const ConsistencyFinding& a, const ConsistencyFinding& b) {
    return std::pair(a.classIndex, a.position) < std::pair(b.classIndex, b.position);
  });
  return findings;
}
