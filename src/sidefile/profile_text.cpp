#include "sidefile/profile_text.h"

#include <algorithm>

namespace {
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Names of sections and keys compare without regard to ASCII case.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The name inside "[...]", up to the last "]"; nothing when the line is no section header.
std::optional<std::string_view> SectionName(std::string_view text) {
  const std::string_view line = Trim(text);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; nothing for comments and lines without "=".
std::optional<std::string_view> KeyName(std::string_view text) {
  const std::string_view line = Trim(text);
  if (line.empty() || line.front() == ';') return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(0, equals));
}

void StartLine(std::string& out) {
  if (!out.empty() && out.back() != '\n') out += kLineEnd;
}

void AppendEntry(std::string& out, const std::pair<std::string, std::string>& entry) {
  out += entry.first;
  out += '=';
  out += entry.second;
  out += kLineEnd;
}
}  // namespace

ProfileText::ProfileText(std::string_view content, std::string_view section) : contentSize(content.size()) {
  lines.reserve(static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t textEnd = std::min(content.find('\n', start), content.size());
    const std::size_t end = std::min(textEnd + 1, content.size());
    std::string_view text = content.substr(start, textEnd - start);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({content.substr(start, end - start), text});
    start = end;
  }
  indexSection(section);
}

void ProfileText::indexSection(std::string_view section) {
  sectionName = section;
  const std::string wanted = Folded(section);
  positionLines.assign(lines.size(), std::nullopt);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].text);
    if (!name) {
      if (!header) continue;
      if (const auto key = KeyName(lines[i].text)) {
        addKey(*key, i);
        lastKeyLine = i;
      }
      continue;
    }
    if (header) break;  // only the first section of that name counts
    if (Folded(*name) == wanted) {
      header = i;
      lastKeyLine = i;
    }
  }
}

std::optional<std::size_t> ProfileText::position(std::string_view key) const {
  if (key.empty() || key.size() > 9 || (key.size() > 1 && key.front() == '0')) return std::nullopt;
  std::size_t number = 0;
  for (const char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  if (number >= positionLines.size()) return std::nullopt;
  return number;
}

void ProfileText::addKey(std::string_view key, std::size_t line) {
  if (const auto number = position(key)) {
    if (!positionLines[*number]) positionLines[*number] = line;
  } else {
    otherKeyLines.try_emplace(Folded(key), line);
  }
}

std::optional<std::size_t> ProfileText::findKey(std::string_view key) const {
  key = Trim(key);
  if (const auto number = position(key)) return positionLines[*number];
  const auto found = otherKeyLines.find(Folded(key));
  if (found == otherKeyLines.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string_view> ProfileText::value(std::string_view key) const {
  const auto line = findKey(key);
  if (!line) return std::nullopt;
  const std::string_view text = lines[*line].text;
  return text.substr(text.find('=') + 1);
}

std::string ProfileText::withValues(std::span<const std::pair<std::string, std::string>> entries) const {
  std::vector<const std::string*> replacements(lines.size(), nullptr);
  std::vector<const std::pair<std::string, std::string>*> missing;
  std::size_t newBytes = 0;
  for (const auto& entry : entries) {
    newBytes += entry.first.size() + entry.second.size() + 3;
    if (const auto line = findKey(entry.first)) {
      replacements[*line] = &entry.second;
    } else {
      missing.push_back(&entry);
    }
  }

  std::string out;
  out.reserve(contentSize + newBytes + sectionName.size() + 8);
  const auto appendMissing = [&] {
    if (missing.empty()) return;
    StartLine(out);
    for (const auto* entry : missing) AppendEntry(out, *entry);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    if (replacements[i]) {
      out += text.substr(0, text.find('=') + 1);
      out += *replacements[i];
      out += kLineEnd;
    } else {
      out += lines[i].raw;
    }
    if (header && i == lastKeyLine) appendMissing();
  }
  if (!header) {
    StartLine(out);
    out += '[';
    out += sectionName;
    out += ']';
    out += kLineEnd;
    appendMissing();
  }
  return out;
}
