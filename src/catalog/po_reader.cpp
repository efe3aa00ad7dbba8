/*
 * Reads a PO catalog with gettext's parser and turns it into a PoCatalog, refusing the whole file
 * at its first problem. ReadPoCatalog removes a byte-order mark, bounds the size, refuses zero
 * bytes and drops CRs before LFs. Parse hands those bytes to the library through a MemoryFile and
 * keeps only the first error it reports. ParsedCatalog::collect then checks the domains, the
 * header's charset, UTF-8 and zero escapes before it reads the header and the messages. A message
 * is named by its index in the library's iteration order, which MsgidLines turns into the source
 * line used in error texts.
 */
#include "catalog/po_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "catalog/po_header.h"
#include "catalog/po_library.h"
#include "catalog/po_lines.h"
#include "text/utf8.h"

namespace {
// Lines count from 1, so 0 never names a real line: Problem then leaves out the ":line" part, and
// LineOfZeroEscape returns 0 for none.
constexpr std::size_t kNoLine = 0;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEscapedBytes = "escapes in a string make bytes that are not UTF-8";

std::size_t LineAt(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

Error Problem(std::string_view name, std::size_t line, std::string_view text) {
  std::string message(name);
  if (line != kNoLine) (message += ':') += std::to_string(line);
  message += ": ";
  message += text;
  return Error{message, {}};
}

// Only the charset's characters are lowered, against lowercase literals, and the lengths must
// match: "UTF-8" and "Utf8" pass, "UTF_8" and "utf-8 " do not.
bool IsUtf8Name(std::string_view charset) {
  const auto equal = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == y; });
  };
  return equal(charset, "utf-8") || equal(charset, "utf8");
}

// The messages of a parsed catalog, each with its place in the library's list.
class ParsedCatalog {
public:
  // `bytes` and `name` are views, so their text must outlive collect(); in ReadPoCatalog `bytes`
  // may point into the local copy without CRs.
  ParsedCatalog(PoFile file, std::string_view bytes, std::string_view name)
      : file(std::move(file)), bytes(bytes), name(name) {}

  Result<PoCatalog> collect();

private:
  std::size_t lineOf(std::size_t index) const;
  Error problemAt(std::size_t index, std::string_view text) const;
  Status checkDomains() const;
  std::optional<std::size_t> findHeader() const;
  po_message_t messageAt(std::size_t index) const;
  Status checkCharset(std::size_t headerIndex) const;
  Status readHeader(std::size_t headerIndex, CatalogHeader& header) const;
  Status readMessages(PoCatalog& catalog);

  PoFile file;
  std::string_view bytes;
  std::string_view name;
};

// Rescans the whole text on each call; only problemAt calls it, when a problem is reported. An
// index past the msgid lines found gives kNoLine.
std::size_t ParsedCatalog::lineOf(std::size_t index) const {
  const std::vector<std::size_t> lines = MsgidLines(bytes);
  return index < lines.size() ? lines[index] : kNoLine;
}

Error ParsedCatalog::problemAt(std::size_t index, std::string_view text) const {
  return Problem(name, lineOf(index), text);
}

// The library's list of domains ends with a null pointer; any name other than "messages" ends the
// read, with no line to point to.
Status ParsedCatalog::checkDomains() const {
  for (const char* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain)
    if (std::strcmp(*domain, "messages") != 0)
      return Problem(name, kNoLine, std::string("holds messages of the domain \"") + *domain +
                                        "\"; a catalog of a game has the default domain only");
  return {};
}

// A message with a context and an empty msgid is not the header and is read as an ordinary
// message.
bool IsHeader(po_message_t message) {
  return po_message_msgctxt(message) == nullptr && *po_message_msgid(message) == '\0' &&
         !po_message_is_obsolete(message);
}

std::optional<std::size_t> ParsedCatalog::findHeader() const {
  const PoIterator messages(po_message_iterator(file.get(), nullptr));
  std::size_t index = 0;
  for (po_message_t message; (message = po_next_message(messages.get())) != nullptr; ++index)
    if (IsHeader(message)) return index;
  return std::nullopt;
}

// Starts a new iteration from the first message on each call; `index` is expected to come from
// findHeader on the same file.
po_message_t ParsedCatalog::messageAt(std::size_t index) const {
  const PoIterator messages(po_message_iterator(file.get(), nullptr));
  po_message_t message = po_next_message(messages.get());
  while (index-- > 0) message = po_next_message(messages.get());
  return message;
}

// An empty result, no charset named, passes here; the raw bytes are checked for UTF-8 later in
// collect. A header naming "ISO-8859-1" is refused with the msgconv hint.
Status ParsedCatalog::checkCharset(std::size_t headerIndex) const {
  const std::string charset = PoHeaderCharset(po_message_msgstr(messageAt(headerIndex)));
  if (charset.empty() || IsUtf8Name(charset)) return {};
  return problemAt(headerIndex, "the catalog's charset is " + charset +
                                    "; only UTF-8 catalogs are read (msgconv --to-code=UTF-8 converts it)");
}

Status ParsedCatalog::readHeader(std::size_t headerIndex, CatalogHeader& header) const {
  const po_message_t message = messageAt(headerIndex);
  const char* entry = po_message_msgstr(message);
  // Escapes in the header's msgstr can make bytes that are not UTF-8 even though the file's own
  // bytes passed.
  if (FindInvalidUtf8(entry) != std::string_view::npos) return problemAt(headerIndex, kEscapedBytes);
  ReadPoHeaderFields(entry, header);
  header.comments = TakePoCommentLines(po_message_comments(message));
  return {};
}

// `index` counts every message, obsolete ones and the header too, so that it matches the order of
// MsgidLines and gives the right line.
Status ParsedCatalog::readMessages(PoCatalog& catalog) {
  const PoIterator messages(po_message_iterator(file.get(), nullptr));
  std::size_t index = 0;
  for (po_message_t message; (message = po_next_message(messages.get())) != nullptr; ++index) {
    if (po_message_is_obsolete(message) || IsHeader(message)) continue;
    if (po_message_msgid_plural(message) != nullptr)
      return problemAt(index, "a message with plural forms (msgid_plural); the literals of a game have none");
    const char* context = po_message_msgctxt(message);
    if (context == nullptr) return problemAt(index, "a message without msgctxt, which names its literal");
    // A context may name many texts (a catalog by text names the kind); the library refuses a
    // context and text given twice.
    CatalogMessage& read = catalog.messages.emplace_back();
    read.context = context;
    read.source = po_message_msgid(message);
    read.translation = po_message_msgstr(message);
    // The file's bytes are UTF-8 by now, but escapes ("\xff") can still make bytes that are not.
    for (const std::string* text : {&read.context, &read.source, &read.translation})
      if (FindInvalidUtf8(*text) != std::string_view::npos) return problemAt(index, kEscapedBytes);
    read.extractedComments = TakePoCommentLines(po_message_extracted_comments(message));
    // Reference positions are read until the library returns null.
    for (int i = 0; po_filepos_t position = po_message_filepos(message, i); ++i) {
      std::string& reference = read.references.emplace_back(po_filepos_file(position));
      if (const std::size_t line = po_filepos_start_line(position); line != static_cast<std::size_t>(-1))
        (reference += ':') += std::to_string(line);
    }
    // gettext's writer keeps the mark only on a translation: an untranslated message is just that.
    read.fuzzy = po_message_is_fuzzy(message) != 0 && !read.translation.empty();
    for (const char* const* format = po_format_list(); *format != nullptr; ++format)
      if (po_message_is_format(message, *format)) read.formats.emplace_back(*format);
  }
  return {};
}

// Every check runs before anything is read. The charset comes before the UTF-8 scan so that a
// declared non-UTF-8 charset gets its own message, and zero escapes are refused because the
// library would cut those strings short.
Result<PoCatalog> ParsedCatalog::collect() {
  if (Status domains = checkDomains(); !domains) return domains.error();
  const std::optional<std::size_t> header = findHeader();
  if (header)
    if (Status charset = checkCharset(*header); !charset) return charset.error();
  // The parser lets through any bytes when the header names no charset.
  if (const std::size_t bad = FindInvalidUtf8(bytes); bad != std::string_view::npos)
    return Problem(name, LineAt(bytes, bad), "the text is not UTF-8; only UTF-8 catalogs are read");
  if (const std::size_t line = LineOfZeroEscape(bytes))
    return Problem(name, line, "an escape in a string stands for a zero byte, which no text may hold");
  PoCatalog catalog;
  if (header)
    if (Status read = readHeader(*header, catalog.header); !read) return read.error();
  if (Status read = readMessages(catalog); !read) return read.error();
  return catalog;
}

// A CR is dropped only when an LF follows it; a lone CR, or one at the very end, is kept:
// "a\r\nb\r" becomes "a\nb\r".
std::string WithoutCarriageReturnsBeforeLineFeeds(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n') text += bytes[i];
  return text;
}

Result<PoFile> Parse(std::string_view bytes, std::string_view name) {
  Result<MemoryFile> input = MemoryFile::Create();
  if (!input) return input.error();
  if (Status written = input->write(bytes); !written) return written.error();
  const std::string path = input->path();
  // One error is enough to refuse the catalog: the parse is cut short rather than left to report
  // every line of a large wrong file.
  PoLibraryCall call([&input] { input->truncate(); });
  PoFile file(po_file_read(path.c_str(), call.handler()));
  // Kept at once, before any other call can change errno, for the case where the file is null and
  // no error was reported.
  const int code = errno;
  // An error reported by the parser comes first, with its line; only a null file without one falls
  // back to the system error.
  if (const auto& error = call.firstError()) return Problem(name, error->line, error->text);
  if (!file) return Error{"Cannot read the catalog " + std::string(name), std::strerror(code), code};
  return file;
}
}  // namespace

Result<PoCatalog> ReadPoCatalog(std::string_view bytes, std::string_view name) {
  // Editors on Windows start UTF-8 with a byte-order mark, which gettext's parser takes for text.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  // Checked after the byte-order mark is removed; the shift gives whole megabytes (256 for the
  // current bound).
  if (bytes.size() > kMaxPoCatalogBytes)
    return Problem(name, kNoLine, "larger than " + std::to_string(kMaxPoCatalogBytes >> 20) +
                                      " MB, more than any game's catalog; not read");
  // Checked on the raw bytes, before any copy or parse.
  if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
    return Problem(name, LineAt(bytes, zero), "a zero byte, which no PO catalog holds");
  // The parser keeps the CR of CR LF line ends in comments and references. A CR right before a line
  // break can only end a line (inside a string it would leave the string open), so dropping those
  // changes no text and no line number.
  std::string unixLines;
  // The copy is made only when a CR LF is present, so most files are read as given.
  if (bytes.find("\r\n") != std::string_view::npos) {
    unixLines = WithoutCarriageReturnsBeforeLineFeeds(bytes);
    bytes = unixLines;
  }
  // The CR-less text is both parsed and scanned for lines, so parser errors and MsgidLines count
  // the same lines.
  Result<PoFile> file = Parse(bytes, name);
  if (!file) return file.error();
  return ParsedCatalog(std::move(*file), bytes, name).collect();
}
