/*
 * Reads and rewrites the translatable texts of a manifest or JAD. FindTextAttributes walks the
 * lines from SplitLines and joins a manifest's continuation lines. It keeps the first MIDlet-Name,
 * MIDlet-Description or MIDlet-<n> of each name, with the span of its text. ReadDescriptorTexts
 * and RepeatedTextAttributes read from that list. RewriteDescriptor checks every translation
 * first, then copies the input, replacing only the lines of changed attributes and wrapping a
 * manifest's at 72 bytes with WrapManifestLine.
 */
#include "resource/descriptor.h"

#include <algorithm>

#include "resource/lines.h"
#include "text/utf8.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kManifestLineBytes = 72;

// An attribute with its continuation lines joined, and where its text lies in the joined line.
struct Attribute {
  // Index into the SplitLines result of the attribute's first line; lineCount covers its
  // continuation lines too.
  std::size_t firstLine = 0;
  std::size_t lineCount = 1;
  std::string joined;  // without line ends and continuation spaces
  std::string name;
  std::size_t textStart = 0;
  std::size_t textEnd = 0;
};

// "MIDlet-" then one or more digits not starting with 0: "MIDlet-1" and "MIDlet-12" pass, while
// "MIDlet-01", "MIDlet-" and "MIDlet-Name" do not.
bool IsMidletEntry(std::string_view name) {
  constexpr std::string_view prefix = "MIDlet-";
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name[prefix.size()] == '0') return false;
  return std::all_of(name.begin() + prefix.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsTextAttribute(std::string_view name) {
  return name == "MIDlet-Name" || name == "MIDlet-Description" || IsMidletEntry(name);
}

// Where the text lies: the whole value, or a MIDlet-<n>'s first field, without the blanks around it.
void PlaceText(Attribute& attribute, std::size_t colon) {
  const std::string_view line = attribute.joined;
  // The text begins after the blanks that follow the colon; for an empty value this is the line's
  // end.
  attribute.textStart = SkipBlanks(line, colon + 1);
  // A label ends at the first comma: "MIDlet-1: Game, /i.png, Main" gives "Game". With no comma,
  // find gives npos and the whole line is taken.
  std::string_view value = line.substr(0, IsMidletEntry(attribute.name) ? line.find(',') : line.size());
  // Kept at or after textStart, so an empty value gives textStart == textEnd.
  attribute.textEnd = std::max(attribute.textStart, LengthWithoutTrailingBlanks(value));
}

// The text attributes of the descriptor: a manifest's main section, which ends at its first empty
// line, or every line of a JAD. Of an attribute given again only the first is a text; `repeated`,
// when given, gets the names given again, each once.
std::vector<Attribute> FindTextAttributes(std::string_view bytes, const std::vector<TextLine>& lines,
                                          DescriptorFormat format, std::vector<std::string>* repeated = nullptr) {
  std::vector<Attribute> attributes;
  for (std::size_t i = 0; i < lines.size();) {
    Attribute attribute;
    attribute.firstLine = i;
    attribute.joined = std::string(bytes.substr(lines[i].offset, lines[i].length));
    if (format == DescriptorFormat::Manifest) {
      // The main section ends at the first empty line; later sections are never read.
      if (attribute.joined.empty()) break;
      for (std::size_t next = i + 1; next < lines.size() && lines[next].length > 0 && bytes[lines[next].offset] == ' ';
           ++next, ++attribute.lineCount) {
        // A continuation line's leading space is dropped and the rest appended.
        attribute.joined.append(bytes.substr(lines[next].offset + 1, lines[next].length - 1));
      }
    }
    // Advanced before any skip, so continuation lines are never read as attributes of their own.
    i += attribute.lineCount;
    const std::size_t colon = attribute.joined.find(':');
    if (colon == std::string::npos) continue;
    std::string_view name = std::string_view(attribute.joined).substr(0, colon);
    // A byte order mark can only precede the first line.
    if (attribute.firstLine == 0 && name.starts_with(kBom)) name.remove_prefix(kBom.size());
    name = name.substr(SkipBlanks(name, 0));
    attribute.name = std::string(name.substr(0, LengthWithoutTrailingBlanks(name)));
    if (!IsTextAttribute(attribute.name)) continue;
    const auto named = [&](const Attribute& other) { return other.name == attribute.name; };
    // Only the first of a name is kept; later ones stay untouched in a rewrite.
    if (std::any_of(attributes.begin(), attributes.end(), named)) {
      if (repeated && std::find(repeated->begin(), repeated->end(), attribute.name) == repeated->end()) {
        repeated->push_back(attribute.name);
      }
      continue;
    }
    PlaceText(attribute, colon);
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

Status CheckUtf8Descriptor(std::string_view bytes) {
  const std::size_t invalid = FindInvalidUtf8(bytes);
  if (invalid == std::string_view::npos) return {};
  return Error{"The descriptor is not valid UTF-8", "byte " + std::to_string(invalid) + " is not"};
}

Result<std::string> TranslationBytes(const std::string& attribute, const std::u16string& translation) {
  std::string bytes = Utf16ToUtf8(translation);
  // Utf16ToUtf8 of an unpaired surrogate does not give valid UTF-8, which is caught here.
  if (CheckUtf8(bytes) == Utf8Check::Invalid) return Error{"The translation of " + attribute + " holds a lone surrogate", {}};
  const std::string quoted = "The translation \"" + bytes + "\" of " + attribute;
  if (translation.find_first_of(u"\r\n") != std::u16string::npos) {
    return Error{quoted + " holds a line break, which a descriptor's line cannot hold", {}};
  }
  // Only a MIDlet-<n>'s label is followed by comma-separated fields.
  if (IsMidletEntry(attribute) && translation.find(u',') != std::u16string::npos) {
    return Error{quoted + " holds a comma, which would move the icon and class fields after it", {}};
  }
  return bytes;
}

// A manifest's line cut into lines of at most 72 bytes, each after the first opened by a space,
// never inside a character.
std::string WrapManifestLine(std::string_view line, std::string_view innerEnd, std::string_view lastEnd) {
  std::string out;
  // The first line gets all 72 bytes; each later one gives one byte to its leading space, so 71.
  std::size_t room = kManifestLineBytes;
  while (line.size() > room) {
    // Backs over UTF-8 continuation bytes (10xxxxxx) so the cut falls at the start of a character.
    // Example: a 100-byte ASCII line becomes 72 bytes, then a space and 28.
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut)).append(innerEnd).append(" ");
    line.remove_prefix(cut);
    room = kManifestLineBytes - 1;
  }
  return out.append(line).append(lastEnd);
}

// The end of the first line that has one, so wrapped pieces follow the file's own convention; CRLF
// when no line has an end.
std::string_view FirstLineEnd(std::string_view bytes, const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines) {
    if (line.endLength > 0) return bytes.substr(line.offset + line.length, line.endLength);
  }
  return "\r\n";
}

}  // namespace

Result<std::vector<DescriptorText>> ReadDescriptorTexts(std::string_view bytes, DescriptorFormat format) {
  if (Status valid = CheckUtf8Descriptor(bytes); !valid) return valid.error();
  std::vector<DescriptorText> texts;
  for (const Attribute& attribute : FindTextAttributes(bytes, SplitLines(bytes), format)) {
    if (attribute.textEnd == attribute.textStart) continue;
    const std::string_view text = std::string_view(attribute.joined).substr(attribute.textStart,
                                                                             attribute.textEnd - attribute.textStart);
    texts.push_back({attribute.name, *Utf8ToUtf16(text)});
  }
  return texts;
}

Result<std::string> RewriteDescriptor(std::string_view bytes, DescriptorFormat format,
                                      const std::map<std::string, std::u16string>& translations) {
  if (Status valid = CheckUtf8Descriptor(bytes); !valid) return valid.error();
  const std::vector<TextLine> lines = SplitLines(bytes);
  const std::vector<Attribute> attributes = FindTextAttributes(bytes, lines, format);
  std::map<std::string, std::string> replacements;
  // Every translation is checked before any output, so a failure writes nothing.
  for (const auto& [name, translation] : translations) {
    const bool present = std::any_of(attributes.begin(), attributes.end(),
                                     [&wanted = name](const Attribute& attribute) { return attribute.name == wanted; });
    if (!present) return Error{"The descriptor has no text " + name + " to translate", {}};
    Result<std::string> replacement = TranslationBytes(name, translation);
    if (!replacement) return replacement.error();
    replacements[name] = std::move(*replacement);
  }
  std::string out;
  std::size_t done = 0;
  // Attributes come in line order, so `done` only moves forward and the bytes between changed
  // attributes are copied verbatim.
  for (const Attribute& attribute : attributes) {
    const auto replacement = replacements.find(attribute.name);
    if (replacement == replacements.end()) continue;
    std::string line = attribute.joined;
    // A text put where there was none gets the blank that a manifest's parser needs after the colon.
    const bool bareColon = attribute.textStart == attribute.textEnd && line[attribute.textStart - 1] == ':';
    line.replace(attribute.textStart, attribute.textEnd - attribute.textStart,
                 (bareColon ? " " : "") + replacement->second);
    // A translation equal to the old text leaves the lines, their wrapping included, byte for
    // byte.
    if (line == attribute.joined) continue;
    const TextLine& first = lines[attribute.firstLine];
    const TextLine& last = lines[attribute.firstLine + attribute.lineCount - 1];
    const std::string_view lastEnd = bytes.substr(last.offset + last.length, last.endLength);
    out.append(bytes.substr(done, first.offset - done));
    if (format == DescriptorFormat::Jad) {
      out.append(line).append(lastEnd);
    } else {
      const std::string_view innerEnd =
          first.endLength > 0 ? bytes.substr(first.offset + first.length, first.endLength) : FirstLineEnd(bytes, lines);
      out += WrapManifestLine(line, innerEnd, lastEnd);
    }
    // Copying resumes after the last line's end, so the old continuation lines are replaced by the
    // new wrapping.
    done = last.offset + last.length + last.endLength;
  }
  return out.append(bytes.substr(done));
}

std::vector<std::string> RepeatedTextAttributes(std::string_view bytes, DescriptorFormat format) {
  std::vector<std::string> repeated;
  FindTextAttributes(bytes, SplitLines(bytes), format, &repeated);
  return repeated;
}
