/*
 * Reads and rewrites one INI section inside borrowed text without keeping a per-line index. lineAt
 * splits the content at CR LF, LF or a lone CR. The constructor makes one pass to find the first
 * header whose name matches and the offset of that section's last key line. scanSection walks from
 * the header to the next header and passes each key line to forEachKey, value and withValues.
 * withValues copies untouched byte ranges straight from the content, replaces the lines it sets,
 * and adds missing keys after the last key line, after the header of an empty section, or in a new
 * section at the end.
 */
#include "sidefile/profile_text.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  // Empty or all-blank input gives an empty view, which keeps npos out of the substr arithmetic
  // below.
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
  // The last ']' closes the name, so "[a]b]" gives "a]b", and any text after it is ignored.
  return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; nothing for comments and lines without "=".
std::optional<std::string_view> KeyName(std::string_view text) {
  const std::string_view line = Trim(text);
  if (line.empty() || line.front() == ';') return std::nullopt;
  // '=' is searched in the untrimmed text and the key is trimmed afterwards, so " k = v" gives
  // "k". A line "=v" gives an empty key, not nothing.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(0, equals));
}

bool EndsLine(char c) { return c == '\n' || c == '\r'; }

void StartLine(std::string& out) {
  // Keeps appended lines from joining a final line that lacks its line end; an empty out needs
  // nothing.
  if (!out.empty() && !EndsLine(out.back())) out += kLineEnd;
}

void AppendEntry(std::string& out, const std::pair<std::string, std::string>& entry) {
  out += entry.first;
  out += '=';
  out += entry.second;
  out += kLineEnd;
}
}  // namespace

struct ProfileText::Line {
  std::size_t start;
  std::size_t end;  // after the line end, if the line has one
  std::string_view text;  // without the line end
};

ProfileText::Line ProfileText::lineAt(std::size_t start) const {
  // Not find_first_of, which looks up every byte in the set: side files are read and written whole.
  const auto stop = std::find_if(content.begin() + static_cast<std::ptrdiff_t>(start), content.end(),
                                 [](char c) { return c == '\r' || c == '\n'; });
  const auto textEnd = static_cast<std::size_t>(stop - content.begin());
  std::size_t end = textEnd;
  // CR LF is one line end of two bytes, and a lone CR or LF takes one. For "a\r\nb" from 0, text
  // is "a" and end is 3. A last line without a line end gets end equal to content.size().
  if (end < content.size()) end += content.compare(end, 2, kLineEnd) == 0 ? 2 : 1;
  return {start, end, content.substr(start, textEnd - start)};
}

ProfileText::ProfileText(std::string_view content, std::string_view section) : content(content), sectionName(section) {
  const std::string wanted = Folded(section);
  std::size_t number = 1;
  for (std::size_t start = 0; start < content.size(); ++number) {
    const Line line = lineAt(start);
    start = line.end;
    const auto name = SectionName(line.text);
    if (!name) {
      // Only key lines after the wanted header move lastKeyStart; comments and lines before the
      // header do not count.
      if (header && KeyName(line.text)) lastKeyStart = line.start;
      continue;
    }
    // Later headers with the same name are never reached, so only the first section counts.
    if (header) break;  // the section ends at the next header
    if (Folded(*name) == wanted) {
      header = Header{line.start, number};
      lastKeyStart = line.start;
    }
  }
}

void ProfileText::scanSection(const std::function<void(const Key&, const Line&)>& visit) const {
  if (!header) return;
  std::size_t number = header->line + 1;
  // Skips the header line itself, and numbering carries on from the header's line number.
  for (std::size_t start = lineAt(header->start).end; start < content.size(); ++number) {
    const Line line = lineAt(start);
    start = line.end;
    if (SectionName(line.text)) return;
    if (const auto name = KeyName(line.text)) {
      // The value is the untrimmed text after the first '=', so blanks around it are kept.
      visit({number, *name, line.text.substr(line.text.find('=') + 1)}, line);
    }
  }
}

void ProfileText::forEachKey(const std::function<void(const Key&)>& visit) const {
  scanSection([&visit](const Key& key, const Line&) { visit(key); });
}

std::optional<std::string_view> ProfileText::value(std::string_view key) const {
  const std::string wanted = Folded(Trim(key));
  std::optional<std::string_view> found;
  scanSection([&](const Key& line, const Line&) {
    // Later lines with the same name are passed over, so the first one wins.
    if (!found && Folded(line.name) == wanted) found = line.value;
  });
  return found;
}

std::string ProfileText::withValues(std::span<const std::pair<std::string, std::string>> entries,
                                    const Rewrite& rewrite) const {
  std::unordered_map<std::string, std::size_t> wanted;
  wanted.reserve(entries.size());
  std::size_t newBytes = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // try_emplace keeps the first index for a name, so a later entry with the same folded name is
    // never written.
    wanted.try_emplace(Folded(Trim(entries[i].first)), i);
    // Three bytes: '=' and CR LF.
    newBytes += entries[i].first.size() + entries[i].second.size() + 3;
  }

  std::string out;
  // Leaves room for the brackets and line ends of a new section header.
  out.reserve(content.size() + newBytes + sectionName.size() + 8);
  std::vector<bool> placed(entries.size(), false);
  const auto appendMissing = [&] {
    bool started = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Skips entries already set in place, and repeated names that lose to an earlier index.
      if (placed[i] || wanted.at(Folded(Trim(entries[i].first))) != i) continue;
      if (!started) StartLine(out);
      started = true;
      AppendEntry(out, entries[i]);
    }
  };
  const auto setLine = [&](const Line& line, std::string_view value) {
    // Keeps the key's own spelling and blanks up to and including the first '='; only the value
    // and the line end are replaced.
    out += line.text.substr(0, line.text.find('=') + 1);
    out += value;
    out += kLineEnd;
  };

  std::size_t copied = 0;  // the content up to here is in `out`
  scanSection([&](const Key& key, const Line& line) {
    const auto entry = wanted.find(Folded(key.name));
    std::optional<std::string> rewritten;
    // A name's second line in the section finds placed already set, so it goes to rewrite or is
    // copied as it is.
    if (entry != wanted.end() && !placed[entry->second]) {
      placed[entry->second] = true;
      out += content.substr(copied, line.start - copied);
      setLine(line, entries[entry->second].second);
    } else if (rewrite && (rewritten = rewrite(key))) {
      out += content.substr(copied, line.start - copied);
      setLine(line, *rewritten);
    } else {
      out += content.substr(copied, line.end - copied);
    }
    copied = line.end;
    // Missing keys go right after the last key line, ahead of any comments or blank lines that
    // follow it.
    if (line.start == lastKeyStart) appendMissing();
  });
  // The section has a header but no key lines, so missing keys go straight after the header.
  if (header && lastKeyStart == header->start) {
    const Line headerLine = lineAt(header->start);
    out += content.substr(copied, headerLine.end - copied);
    copied = headerLine.end;
    appendMissing();
  }
  out += content.substr(copied);
  // Content "x=1" without the section becomes "x=1\r\n[name]\r\n" followed by the entries.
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
