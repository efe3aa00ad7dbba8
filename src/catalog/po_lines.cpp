#include "catalog/po_lines.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsKeywordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsOctal(char c) { return c >= '0' && c <= '7'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The byte that the escape at line[i] (just after its backslash) stands for, the way the
// library's lexer reads it: up to three octal digits, or any number of hex digits, kept to their
// low eight bits. Moves i past the escape; -1 for an escape of one letter.
int EscapedByte(std::string_view line, std::size_t& i) {
  if (IsOctal(line[i])) {
    int value = 0;
    for (int digits = 0; digits < 3 && i < line.size() && IsOctal(line[i]); ++digits, ++i)
      value = value * 8 + (line[i] - '0');
    return value & 0xFF;
  }
  if (line[i] == 'x' && i + 1 < line.size() && HexValue(line[i + 1]) >= 0) {
    int value = 0;
    for (++i; i < line.size() && HexValue(line[i]) >= 0; ++i) value = (value * 16 + HexValue(line[i])) & 0xFF;
    return value;
  }
  ++i;
  return -1;
}

// Walks the string that opens at line[i]; the index after it. `zero` tells whether an escape in
// it stands for a zero byte.
std::size_t SkipString(std::string_view line, std::size_t i, bool& zero) {
  for (++i; i < line.size() && line[i] != '"';) {
    if (line[i++] == '\\' && i < line.size()) zero |= EscapedByte(line, i) == 0;
  }
  return i + 1;
}

template <class Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
  for (std::size_t number = 1; !bytes.empty(); ++number) {
    const std::size_t end = bytes.find('\n');
    if (!visit(bytes.substr(0, end), number)) return;
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
}

std::size_t MsgidKeywords(std::string_view line) {
  line = SkipBlanks(line);
  if (line.starts_with("#~")) {
    line = SkipBlanks(line.substr(2));
    if (line.starts_with('|')) return 0;
  } else if (line.starts_with('#')) {
    return 0;
  }
  std::size_t count = 0;
  bool zero = false;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '"') {
      i = SkipString(line, i, zero);
    } else if (IsKeywordChar(line[i])) {
      const std::size_t start = i;
      while (i < line.size() && IsKeywordChar(line[i])) ++i;
      count += line.substr(start, i - start) == "msgid";
    } else {
      ++i;
    }
  }
  return count;
}

bool HasZeroEscape(std::string_view line) {
  line = SkipBlanks(line);
  bool zero = false;
  if (line.starts_with('#')) return false;
  for (std::size_t i = 0; i < line.size() && !zero;) i = line[i] == '"' ? SkipString(line, i, zero) : i + 1;
  return zero;
}
}  // namespace

std::vector<std::size_t> MsgidLines(std::string_view bytes) {
  std::vector<std::size_t> lines;
  ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
    lines.insert(lines.end(), MsgidKeywords(line), number);
    return true;
  });
  return lines;
}

std::size_t LineOfZeroEscape(std::string_view bytes) {
  std::size_t found = 0;
  ForEachLine(bytes, [&](std::string_view line, std::size_t number) {
    if (HasZeroEscape(line)) found = number;
    return found == 0;
  });
  return found;
}
