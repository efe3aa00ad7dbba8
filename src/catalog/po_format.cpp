#include "catalog/po_format.h"

#include <cstddef>
#include <map>
#include <optional>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// A number of up to four digits without a leading zero, as both formats take an argument's
// number; nothing for any other run of digits.
std::optional<unsigned> ArgumentNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 4 || (digits.front() == '0' && digits.size() > 1)) return std::nullopt;
  unsigned number = 0;
  for (const char digit : digits) number = number * 10 + static_cast<unsigned>(digit - '0');
  return number;
}

bool OneOf(std::string_view set, std::size_t at, std::string_view text) {
  return at < text.size() && set.find(text[at]) != std::string_view::npos;
}

// One printf conversion: its argument number (0 when it has none) and what tells its argument's
// type, the length modifier and the conversion letter.
struct Conversion {
  unsigned number = 0;
  std::string_view type;
  std::size_t end = 0;
};

// The conversion that starts at `text[start]` == '%', as gettext's C parser reads it; nothing
// for anything else, "%%" included.
std::optional<Conversion> ReadConversion(std::string_view text, std::size_t start) {
  Conversion conversion;
  std::size_t at = start + 1;
  if (const std::size_t digits = SkipDigits(text, at); digits < text.size() && text[digits] == '$') {
    const std::optional<unsigned> number = ArgumentNumber(text.substr(at, digits - at));
    if (!number || *number == 0) return std::nullopt;
    conversion.number = *number;
    at = digits + 1;
  }
  while (OneOf("-+#0", at, text)) ++at;
  at = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') at = SkipDigits(text, at + 1);
  const std::size_t typeStart = at;
  for (const std::string_view length : {"hh", "ll", "h", "l", "L", "j", "z", "t"}) {
    if (text.substr(at).starts_with(length)) {
      at += length.size();
      break;
    }
  }
  if (!OneOf("diouxXeEfFgGaAcs", at, text)) return std::nullopt;
  conversion.type = text.substr(typeStart, at + 1 - typeStart);
  conversion.end = at + 1;
  return conversion;
}

// Unnumbered conversions alone, or numbered ones that use each number 1 to the highest in one way.
bool IsCFormat(std::string_view text) {
  std::size_t unnumbered = 0;
  std::map<unsigned, std::string_view> numbered;
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
    if (text.substr(at, 2) == "%%") {
      at += 2;
      continue;
    }
    const std::optional<Conversion> conversion = ReadConversion(text, at);
    if (!conversion) return false;
    if (conversion->number == 0) {
      ++unnumbered;
    } else if (const auto [known, added] = numbered.emplace(conversion->number, conversion->type);
               !added && known->second != conversion->type) {
      return false;
    }
    at = conversion->end;
  }
  if (unnumbered > 0) return numbered.empty();
  return !numbered.empty() && numbered.rbegin()->first == numbered.size();
}

// Every brace is part of a "{0}" placeholder, there is one at least, and no apostrophe.
bool IsJavaFormat(std::string_view text) {
  if (text.find('\'') != std::string_view::npos) return false;
  std::size_t placeholders = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '}') return false;
    if (text[at] != '{') continue;
    const std::size_t digits = SkipDigits(text, at + 1);
    if (digits >= text.size() || text[digits] != '}') return false;
    if (!ArgumentNumber(text.substr(at + 1, digits - at - 1))) return false;
    ++placeholders;
    at = digits;
  }
  return placeholders > 0;
}
}  // namespace

std::vector<std::string> GettextFormats(std::string_view text) {
  std::vector<std::string> formats;
  if (IsCFormat(text)) formats.emplace_back("c-format");
  if (IsJavaFormat(text)) formats.emplace_back("java-format");
  return formats;
}
