#include "catalog/po_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "catalog/po_header.h"
#include "catalog/po_library.h"
#include "text/utf8.h"

namespace {
constexpr std::size_t kNoLine = 0;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsKeywordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// How many msgid keywords one line of a catalog holds. Obsolete lines ("#~") count, as the
// library lists obsolete messages too; previous texts ("#|", "#~|") and comments do not.
std::size_t MsgidKeywords(std::string_view line) {
  line = SkipBlanks(line);
  if (line.starts_with("#~")) {
    line = SkipBlanks(line.substr(2));
    if (line.starts_with('|')) return 0;
  } else if (line.starts_with('#')) {
    return 0;
  }
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i)
        if (line[i] == '\\') ++i;
      ++i;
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

// The line of each message's msgid, in the order the library lists the messages. Only needed to
// name the line of a problem found after the parse, so only made then.
std::vector<std::size_t> MsgidLines(std::string_view bytes) {
  std::vector<std::size_t> lines;
  std::size_t number = 1;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    lines.insert(lines.end(), MsgidKeywords(bytes.substr(0, end)), number);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++number;
  }
  return lines;
}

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
  ParsedCatalog(PoFile file, std::string_view bytes, std::string_view name)
      : file(std::move(file)), bytes(bytes), name(name) {}

  Result<PoCatalog> collect();

private:
  Error problemAt(std::size_t index, std::string_view text);
  Status checkDomains() const;
  Status readHeader(PoCatalog& catalog);
  Status readMessages(PoCatalog& catalog);

  PoFile file;
  std::string_view bytes;
  std::string_view name;
};

Error ParsedCatalog::problemAt(std::size_t index, std::string_view text) {
  const std::vector<std::size_t> lines = MsgidLines(bytes);
  return Problem(name, index < lines.size() ? lines[index] : kNoLine, text);
}

Status ParsedCatalog::checkDomains() const {
  for (const char* const* domain = po_file_domains(file.get()); *domain != nullptr; ++domain)
    if (std::strcmp(*domain, "messages") != 0)
      return Problem(name, kNoLine, std::string("holds messages of the domain \"") + *domain +
                                        "\"; a catalog of a game has the default domain only");
  return {};
}

bool IsHeader(po_message_t message) {
  return po_message_msgctxt(message) == nullptr && *po_message_msgid(message) == '\0' &&
         !po_message_is_obsolete(message);
}

Status ParsedCatalog::readHeader(PoCatalog& catalog) {
  const PoIterator messages(po_message_iterator(file.get(), nullptr));
  std::size_t index = 0;
  for (po_message_t message; (message = po_next_message(messages.get())) != nullptr; ++index) {
    if (!IsHeader(message)) continue;
    const char* entry = po_message_msgstr(message);
    if (const std::string charset = PoHeaderCharset(entry); !charset.empty() && !IsUtf8Name(charset))
      return problemAt(index, "the catalog's charset is " + charset +
                                  "; only UTF-8 catalogs are read (msgconv --to-code=UTF-8 converts it)");
    ReadPoHeaderFields(entry, catalog.header);
    catalog.header.comments = TakePoCommentLines(po_message_comments(message));
    return {};
  }
  return {};
}

Status ParsedCatalog::readMessages(PoCatalog& catalog) {
  const PoIterator messages(po_message_iterator(file.get(), nullptr));
  std::unordered_map<std::string_view, std::size_t> contexts;  // and the index that has it
  std::size_t index = 0;
  for (po_message_t message; (message = po_next_message(messages.get())) != nullptr; ++index) {
    if (po_message_is_obsolete(message) || IsHeader(message)) continue;
    if (po_message_msgid_plural(message) != nullptr)
      return problemAt(index, "a message with plural forms (msgid_plural); the literals of a game have none");
    const char* context = po_message_msgctxt(message);
    if (context == nullptr) return problemAt(index, "a message without msgctxt, which names its literal");
    if (const auto [known, fresh] = contexts.emplace(context, index); !fresh) {
      const std::vector<std::size_t> lines = MsgidLines(bytes);
      return problemAt(index, "msgctxt \"" + std::string(context) + "\" already names the message at line " +
                                  std::to_string(lines.at(known->second)));
    }
    CatalogMessage& read = catalog.messages.emplace_back();
    read.context = context;
    read.source = po_message_msgid(message);
    read.translation = po_message_msgstr(message);
    read.extractedComments = TakePoCommentLines(po_message_extracted_comments(message));
    for (int i = 0; po_filepos_t position = po_message_filepos(message, i); ++i) {
      std::string& reference = read.references.emplace_back(po_filepos_file(position));
      if (const std::size_t line = po_filepos_start_line(position); line != static_cast<std::size_t>(-1))
        (reference += ':') += std::to_string(line);
    }
    read.fuzzy = po_message_is_fuzzy(message) != 0;
  }
  return {};
}

Result<PoCatalog> ParsedCatalog::collect() {
  PoCatalog catalog;
  if (Status domains = checkDomains(); !domains) return domains.error();
  if (Status header = readHeader(catalog); !header) return header.error();
  // The parser lets through any bytes when the header names no charset.
  if (const std::size_t bad = FindInvalidUtf8(bytes); bad != std::string_view::npos)
    return Problem(name, LineAt(bytes, bad), "the text is not UTF-8; only UTF-8 catalogs are read");
  if (Status read = readMessages(catalog); !read) return read.error();
  return catalog;
}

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
  const int code = errno;
  if (const auto& error = call.firstError()) return Problem(name, error->line, error->text);
  if (!file) return Error{"Cannot read the catalog " + std::string(name), std::strerror(code), code};
  return file;
}
}  // namespace

Result<PoCatalog> ReadPoCatalog(std::string_view bytes, std::string_view name) {
  // Editors on Windows start UTF-8 with a byte-order mark, which gettext's parser takes for text.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (bytes.size() > kMaxPoCatalogBytes)
    return Problem(name, kNoLine, "larger than " + std::to_string(kMaxPoCatalogBytes >> 20) +
                                      " MB, more than any game's catalog; not read");
  if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos)
    return Problem(name, LineAt(bytes, zero), "a zero byte, which no PO catalog holds");
  // The parser keeps the CR of CR LF line ends in comments and references; no string can hold a
  // bare one (the writer escapes it), so dropping them changes no text and no line number.
  std::string unixLines;
  if (bytes.find("\r\n") != std::string_view::npos) {
    unixLines = WithoutCarriageReturnsBeforeLineFeeds(bytes);
    bytes = unixLines;
  }
  Result<PoFile> file = Parse(bytes, name);
  if (!file) return file.error();
  return ParsedCatalog(std::move(*file), bytes, name).collect();
}
