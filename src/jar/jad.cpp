/*
 * Reads and rewrites a JAD, a text file of "Name: value" lines, and finds the JAD that goes with a
 * jar. Lines are kept with their own endings, so a rewrite returns every untouched line byte for
 * byte. RewriteJad drops signature and certificate attributes, puts the new jar size and file name
 * in place, and appends those two when absent. FindJad tries the same-named .jad, then any file in
 * the folder whose extension is .jad in any case, first by stem and then by the jar URL it names.
 */
#include "jar/jad.h"

#include <algorithm>
#include <cctype>

#include "io/whole_file.h"
#include "resource/lines.h"

namespace {

constexpr std::string_view kJarSize = "MIDlet-Jar-Size";
constexpr std::string_view kJarUrl = "MIDlet-Jar-URL";
constexpr std::string_view kJarSignature = "MIDlet-Jar-RSA-SHA1";
constexpr std::string_view kCertificatePrefix = "MIDlet-Certificate-";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Line {
  std::string_view text;  // without its line end
  std::string_view end;   // "\r\n", "\n", "\r" or nothing on the last line
};

std::vector<Line> JadLines(std::string_view jad) {
  std::vector<Line> lines;
  for (const TextLine& line : SplitLines(jad)) {
    lines.push_back({jad.substr(line.offset, line.length), jad.substr(line.offset + line.length, line.endLength)});
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // Only spaces and tabs count as blanks; an all-blank text gives an empty view.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The attribute's name, without a byte-order mark that may open the file.
std::string_view NameOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  // A line without a colon has an empty name, so it matches no attribute name.
  if (colon == std::string_view::npos) return {};
  std::string_view name = line.substr(0, colon);
  if (name.starts_with(kBom)) name.remove_prefix(kBom.size());
  return Trimmed(name);
}

// Used on lines whose name matched, so the colon is there.
std::string_view ValueOf(std::string_view line) { return Trimmed(line.substr(line.find(':') + 1)); }

// The line with its value replaced; the name and the blanks after the colon stay as written.
std::string WithValue(std::string_view line, std::string_view value) {
  const std::size_t colon = line.find(':');
  // Keeps everything up to the first non-blank after the colon; with no value npos becomes the
  // line's size. "MIDlet-Jar-Size: 1234" with "5678" gives "MIDlet-Jar-Size: 5678", blanks after
  // the old value gone.
  const std::size_t valueStart = std::min(line.find_first_not_of(" \t", colon + 1), line.size());
  return std::string(line.substr(0, valueStart)).append(value);
}

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsJadSignature(std::string_view name) { return name == kJarSignature || name.starts_with(kCertificatePrefix); }

std::string_view FirstLineEnd(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  // A file with no line end at all, one line or empty, gets "\n".
  return "\n";
}

bool HasJadExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // ".JAD" and ".Jad" match as well.
  return extension == ".jad";
}

}  // namespace

std::optional<std::string> JadAttribute(std::span<const uint8_t> jad, std::string_view name) {
  for (const Line& line : JadLines(AsText(jad))) {
    // Names compare exactly, case included; the first matching line wins.
    if (NameOf(line.text) == name) return std::string(ValueOf(line.text));
  }
  return std::nullopt;
}

bool JadNamesJar(std::span<const uint8_t> jad, std::string_view jarFileName) {
  const std::optional<std::string> url = JadAttribute(jad, kJarUrl);
  if (!url) return false;
  std::string_view path = *url;
  // Query and fragment go first, then all before the last slash: "dl/Game.jar?v=2" gives
  // "Game.jar".
  path = path.substr(0, path.find_first_of("?#"));
  const std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return !jarFileName.empty() && path == jarFileName;
}

RewrittenJad RewriteJad(std::span<const uint8_t> jad, uint64_t jarSize, std::string_view jarFileName) {
  const std::vector<Line> lines = JadLines(AsText(jad));
  const std::string size = std::to_string(jarSize);
  RewrittenJad out;
  std::string text;
  bool sawSize = false, sawUrl = false;
  std::string dropped;
  for (const Line& line : lines) {
    const std::string_view name = NameOf(line.text);
    if (IsJadSignature(name)) {
      // Each dropped name is listed as found, a repeated one as often as it occurs.
      dropped += (dropped.empty() ? "" : ", ") + std::string(name);
      continue;
    }
    if (name == kJarSize) {
      text += WithValue(line.text, size);
      sawSize = true;
    } else if (name == kJarUrl) {
      text += WithValue(line.text, jarFileName);
      sawUrl = true;
    } else {
      text += line.text;
    }
    text += line.end;
  }
  const std::string_view lineEnd = FirstLineEnd(lines);
  // When the last line has no end, one is added so an appended attribute starts a line of its own.
  if ((!sawSize || !sawUrl) && !text.empty() && text.back() != '\n' && text.back() != '\r') text += lineEnd;
  if (!sawUrl) text.append(kJarUrl).append(": ").append(jarFileName).append(lineEnd);
  if (!sawSize) text.append(kJarSize).append(": ").append(size).append(lineEnd);
  if (!dropped.empty()) {
    out.notices.push_back("The JAD's signature no longer matches the translated jar, so " + dropped +
                          " were removed from it.");
  }
  out.bytes.assign(text.begin(), text.end());
  return out;
}

std::optional<std::filesystem::path> FindJad(const std::filesystem::path& jarPath) {
  std::filesystem::path beside = jarPath;
  beside.replace_extension(".jad");
  std::error_code error;
  // The error_code overloads make an unreadable path count as not found rather than throw.
  if (std::filesystem::is_regular_file(beside, error)) return beside;

  std::vector<std::filesystem::path> candidates;
  // On an error the iterator is at its end, so the loop yields nothing.
  for (const auto& item : std::filesystem::directory_iterator(jarPath.parent_path().empty() ? "." : jarPath.parent_path(), error)) {
    if (HasJadExtension(item.path()) && item.is_regular_file(error)) candidates.push_back(item.path());
  }
  // Sorted so the same folder always picks the same JAD.
  std::sort(candidates.begin(), candidates.end());
  // `Game.JAD` beside `Game.jar` first, then any JAD that names the jar.
  for (const auto& candidate : candidates) {
    // The stem compares exactly, so "Game.JAD" beside "Game.jar" is found here after the lowercase
    // try above missed it.
    if (candidate.stem() == jarPath.stem()) return candidate;
  }
  const std::string jarName = jarPath.filename().string();
  for (const auto& candidate : candidates) {
    // A candidate that cannot be read or exceeds the limit is skipped, not reported.
    const Result<std::vector<uint8_t>> bytes = ReadWholeFile(candidate.string(), kMaxJadSize);
    if (bytes && JadNamesJar(*bytes, jarName)) return candidate;
  }
  return std::nullopt;
}
